#pragma once

// "&Kapat" on the main screen (BtnOdemeAlClick): decides whether the payment dialog
// opens for the current check and what it starts with.

#include <QString>
#include <functional>

namespace zadu {

class TFDM;
class Rights;

struct CloseButtonDecision
{
    bool openDialog = false;
    // Hotel mode (integration mode "0"). Until the room payment dialog exists, the
    // caller opens the payment dialog for it as well.
    bool hotelMode = false;
    QString preloadCardNo; // KARTNO of the check's account
    QString preloadRoom;   // hotel mode: the stay's room
};

// Runs the checks of the close button on dm's check. printCheck prints the check as
// the main screen's check button does (used when the cashier agrees to print first).
CloseButtonDecision BtnOdemeAlClick(TFDM &dm, Rights &rights, const std::function<void()> &printCheck);

} // namespace zadu
