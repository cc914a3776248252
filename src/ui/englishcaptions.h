#pragma once

// The English caption set of the main screen, used when ("DIL", "English Active") is
// "1": the Turkish captions of its buttons, labels and tabs are replaced by their
// English ones once, as the screen is first shown. Captions that the screen sets
// again later (the send button of print-and-leave mode, the waiter and cashier lines
// with their names) follow the screen's own settings from then on.

#include <QHash>
#include <QString>

class QWidget;

namespace zadu {

class Gateway;

// Turkish caption -> English caption.
const QHash<QString, QString> &mainScreenEnglishCaptions();

// Replaces every caption of root and its children found in the set. Returns how many
// were replaced.
int ApplyEnglishCaptions(QWidget *root);

// ApplyEnglishCaptions when the setting asks for it. True when it did.
bool ApplyEnglishCaptionsIfActive(Gateway &g, QWidget *mainScreen);

} // namespace zadu
