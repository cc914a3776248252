#pragma once

// Small helpers the dialogs share.

#include <QString>
#include <functional>

class QPushButton;
class QWidget;

namespace zadu {

class Gateway;

// Runs a handler of a dialog: a stopped operation or a failed statement is shown to the
// staff as an error box instead of leaving the event loop.
void runShowingErrors(Gateway &g, const std::function<void()> &fn);

// The push button among w's children whose caption is caption; null when there is none.
QPushButton *buttonByCaption(const QWidget *w, const QString &caption);

} // namespace zadu
