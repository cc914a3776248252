#pragma once

// "&Kapat" on the main screen (BtnOdemeAlClick): decides whether the payment dialog
// opens for the current check and what it starts with.

#include <QString>
#include <functional>

namespace zadu {

class Gateway;
class TFDM;
class Rights;

struct CloseButtonDecision
{
    bool openDialog = false;
    // Hotel mode (integration mode "0"): the caller opens the room payment dialog.
    bool hotelMode = false;
    QString preloadCardNo; // KARTNO of the check's account
    QString preloadRoom;   // hotel mode: the stay's room
};

// The integration mode ("Entegrasyon", "Otel/Restoran/Uye (0/1/2)"), per department when
// "Entegrasyon Departmana Gore" is "1": "0" hotel, "1" restaurant, "2" members.
QString integrationMode(Gateway &db, const QString &department);

// A check without product lines is closed at 0: after the cashier agrees (Refuse, the
// plain close button), or at once (Close, the check a split left behind with every line
// moved to its sub-checks, once it carries its note). Either way a check without lines
// that holds a prepayment is never closed: the staff are told to correct the prepayment
// first, so the money taken is not closed against a total of 0 and lost.
enum class EmptyCheck { Refuse, Close };

// Runs the checks of the close button on dm's check. printCheck prints the check as
// the main screen's check button does (used when the cashier agrees to print first).
CloseButtonDecision BtnOdemeAlClick(TFDM &dm, Rights &rights,
                                    const std::function<void()> &printCheck,
                                    EmptyCheck empty = EmptyCheck::Refuse);

} // namespace zadu
