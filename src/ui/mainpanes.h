#pragma once

// What the panes of the main window share: the window's collaborators (connection,
// login, rights, the current check, the screen settings, the table map) and the sizes
// of the main screen's buttons.
//
// The window owns everything a MainContext refers to and outlives its panes; a pane
// keeps the context by reference and never stores a copy of what it reads through it.
// refreshCheck is set by the window before any pane is built and redraws every pane
// that shows the current check.

#include "touchstyle.h"

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace zadu {

class Gateway;
class MainScreenLogic;
class Rights;
class TableMap;
class TFDM;
struct Session;
struct Session;

struct MainContext
{
    Gateway &db;
    Session &session;
    Rights &rights;
    TFDM &dm;
    MainScreenLogic &logic;
    TableMap &map;
    std::function<void()> refreshCheck;

    // Runs fn: an operation stopped by a rule is shown to the staff in red, a failed
    // statement is reported as a database error; neither leaves the handler.
    void guarded(const std::function<void()> &fn) const;
};

// The window's collaborators as a pane sees them, under the names the window itself
// uses, and the two things every pane's handler does: run guarded, redraw the check.
class PaneContext
{
protected:
    explicit PaneContext(const MainContext &ctx)
        : ctx_(ctx)
        , db_(ctx.db)
        , session_(ctx.session)
        , rights_(ctx.rights)
        , dm_(ctx.dm)
        , logic_(ctx.logic)
        , map_(ctx.map)
    {
    }
    void guarded(const std::function<void()> &fn) const { ctx_.guarded(fn); }
    void refreshCheck() const { ctx_.refreshCheck(); }

    const MainContext &ctx_;
    Gateway &db_;
    Session &session_;
    Rights &rights_;
    TFDM &dm_;
    MainScreenLogic &logic_;
    TableMap &map_;
};

namespace mainpane {

// The left column holds many rows above the line grid; its buttons are a little lower
// (still over 1 cm) so that the grid keeps most of the height at 1024 × 768.
constexpr int kLeftTouch = kTouchCompact;
// The main screen's buttons wrap their captions in this font.
constexpr int kMainPt = 13;

QLabel *valueLabel(QWidget *parent, const char *name, int pt = 13);
QLabel *caption(const QString &text, QWidget *parent);
QString money(double v);

} // namespace mainpane

} // namespace zadu
