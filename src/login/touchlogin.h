#pragma once

// The logic of the touch login dialog: the waiter check by password or card, the
// departments this terminal and this waiter may work for, and setting the login values.
//
// States of one dialog:
//   Waiting  --checkWaiter(found)-->  Identified  --confirm(ok)-->  LoggedIn
//   Waiting  --checkWaiter(not found)--> Waiting (field emptied, "Kart Onaylanmadı...")
//   Identified --checkWaiter(other password)--> Identified / Waiting
// A preset department confirms at once unless the choice was opened by hand
// ("Departman Seç"); the dialog asks confirmsAtOnce() after a successful check.

#include "session.h"
#include "waiters.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;

struct Department
{
    QString code; // DEPART.KODU
    QString name; // DEPART.ADI
};

// The codes of a department list setting or a DEPKODU value: separated by commas,
// semicolons or blanks.
QStringList DepartmentCodes(const QString &list);

class TouchLogin
{
public:
    TouchLogin(Gateway &g, Session &s);

    // On showing: language from the terminal setting, department/waiter/group cleared,
    // the terminal's department list and automatic department read.
    void begin();

    // All bar departments (TUR 'B', ISLEMTURU > 0) joined with ",", overridden by the
    // computer-name setting; the automatic department likewise.
    QString terminalDepartmentList() const { return terminalList_; }
    QString automaticDepartment() const { return automatic_; }

    // Runs the waiter check with a typed or read password; true when found.
    bool checkWaiter(const QString &typed);
    const QList<Department> &departments() const { return departments_; }
    QString presetDepartment() const { return preset_; }
    QString message() const { return message_; }
    bool confirmsAtOnce() const { return !preset_.isEmpty() && !session_.manualDepartmentChoice; }
    std::optional<Waiter> waiter() const { return waiter_; }

    enum class Outcome { FocusDepartment, FocusPassword, Refused, LoggedIn };
    // "&Tamam" with the password field and the chosen department code.
    Outcome confirm(const QString &typed, const QString &department);

    // Card reader: start characters and length of a card number.
    QString cardStart() const { return cardStart_; }
    int cardLength() const { return cardLength_; }

private:
    void setLoginValues(const Waiter &w, const Department &d);

    Gateway &g_;
    Session &session_;
    QString terminalList_;
    QString automatic_;
    QList<Department> departments_;
    QString preset_;
    QString message_;
    std::optional<Waiter> waiter_;
    QString cardStart_ = QStringLiteral("XY");
    int cardLength_ = 12;
    QString defaultBranch_;
};

inline const char *kCardRefused = "Kart Onaylanmadı...";
inline const char *kCardAccepted = "Kartınız Onaylandı. Departman Seçiniz....";
inline const char *kBadDepartment = "Bu terminalde geçersiz departman...";

} // namespace zadu
