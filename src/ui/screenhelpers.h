#pragma once

// Small helpers the dialogs share.

#include <QString>
#include <QStringList>
#include <functional>

class QPushButton;
class QWidget;

namespace zadu {

class Gateway;

// How a handler's stopped operation (OperationStopped) reaches the staff.
enum class StopShown {
    ErrorBox,
    InfoBox,
    PosMessage, // the check screens' large red message window
};
// How a handler's failed statement (SqlFailure) reaches the staff.
enum class SqlShown {
    ErrorBox,
    Reported, // Gateway::ReportError: the error log and a box, as "Error Handling" says
    PassedOn, // not caught here: a caller further out handles it
};

// Runs a handler of a dialog at its event boundary: a stopped operation or a failed
// statement is shown to the staff instead of leaving the event loop. True when fn
// ran to its end, false when it was stopped or failed (and the staff were told).
bool runShowingErrors(Gateway &g, const std::function<void()> &fn,
                      StopShown stop = StopShown::ErrorBox, SqlShown sql = SqlShown::ErrorBox);

// The push button among w's children whose caption is caption; null when there is none.
QPushButton *buttonByCaption(const QWidget *w, const QString &caption);

// A text report in a window of its own (fixed-width font, read-only, "&Kapat"), shown
// until it is closed: the first line is its caption.
void showTextReport(QWidget *parent, const QStringList &lines, int width, int height);

} // namespace zadu
