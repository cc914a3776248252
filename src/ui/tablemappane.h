#pragma once

// The "Masa" page of the main window: the hall tabs over the table map, and below it
// the department strip, "CASH ADİSYON" and "Masa Yerleştir".
//
// The pane draws the map of the current hall (draw) and keeps which hall that is; the
// window decides when the page is shown. Filling the hall tabs (setHalls) does not draw;
// choosing a tab afterwards does. A department button works only while no check is
// current; it makes that department the login's and asks the window to apply it.
//
// The map's table signals (a table or the empty map touched) are the window's to
// connect, through map().

#include "check/tablemap.h"
#include "mainpanes.h"

#include <QList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QHBoxLayout;
class QPushButton;
class QScrollArea;
class QTabBar;

namespace zadu {

class TFMasaMap;
struct ScreenSettings;

class TableMapPane : public QWidget, private PaneContext
{
    Q_OBJECT
public:
    TableMapPane(const MainContext &ctx, QWidget *parent = nullptr);

    std::function<void()> showTables; // redraws the table page (MasaGoster)
    std::function<void()> openCashCheck; // "CASH ADİSYON"
    std::function<void()> departmentChosen; // a department button was touched

    TFMasaMap *map() const { return mapWidget_; }
    QTabBar *hallTabs() const { return hallTabs_; }
    QList<QPushButton *> departmentButtons() const { return deptButtons_; }

    void applySettings(const ScreenSettings &s);
    // The halls of the department; the first is current.
    void setHalls(const QStringList &halls);
    void fillDepartmentStrip();
    // Draws the current hall's tables.
    void draw();

private:
    MapGeometry mapGeometry() const;
    void loadPictureFiles();

    QTabBar *hallTabs_ = nullptr;
    QScrollArea *mapScroll_ = nullptr;
    TFMasaMap *mapWidget_ = nullptr;
    QWidget *deptStrip_ = nullptr;
    QHBoxLayout *deptStripLayout_ = nullptr;
    QList<QPushButton *> deptButtons_;
    QPushButton *cashButton_ = nullptr;
    QCheckBox *placement_ = nullptr;
    QString currentHall_;
    bool fillingHalls_ = false;
};

} // namespace zadu
