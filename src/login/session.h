#pragma once

// The login state of one running terminal: set by the touch login (and the suite user
// login), read and, where the rules say so, changed by almost every other part of the
// program. It is the only copy: the check code, the payment and the screens all hold a
// reference to the terminal's one Session. One Session lives as long as the terminal
// window; tests make their own.
//
// Who writes what: the touch login sets the department, the waiter, the cashier and the
// rights; the department settings set department (spaces removed), tableMode and
// printAndLeave; the check code sets waiter to the waiter of the current check (and
// clears it while it asks for a waiter card). waiterName belongs to waiter: whoever
// changes waiter outside the check code sets waiterName too; after a check changed it
// the main window looks the name up (TFMain::syncSessionWaiter).

#include <QString>
#include <functional>

namespace zadu {

class Gateway;

struct Session
{
    // Touch login (waiter or cashier).
    QString department;       // DEPART.KODU
    QString departmentName;   // DEPART.ADI
    QString waiter;           // GARSON.GKODU, the current waiter; a check may pick another
    QString waiterName;
    QString cashier;          // GARSON.GKODU of the person who logged in
    QString waiterGroup = QStringLiteral("0"); // GARSON.GGRUPID as text; "0" before login
    QString userName;         // GARSON.GADI, also the suite user name
    QString waiterAuthority;  // GARSON.GYETKI, compared as text
    int happyHourMode = 0;    // ("Urun", dept + " Nolu Departmanda Happy Hour Uygula")

    // Rights of the screens (USER / USERD): the subject is a group or user code.
    QString rightsSubject;
    int rightsLevel = 7;

    // Suite user login.
    QString suiteUser;
    QString suitePassword; // as typed, in memory only: a database switch checks it again
    QString suiteGroup;
    QString suiteUserName;
    int suiteUserId = 0;
    QString suiteTask;
    QString defaultBranch;

    QString language = QStringLiteral("tr");
    bool notTurkish() const { return language != QLatin1String("tr"); }
    bool manualDepartmentChoice = false;
    // Per department (the department settings): false = fast mode, one personal check
    // per waiter and user; printAndLeave = the check is printed and left at the table.
    bool tableMode = true;
    bool printAndLeave = false;

    bool loggedIn() const { return !department.isEmpty() && !waiter.isEmpty(); }

    // The main menu bar is shown when the authority is above "5" as text: "10" < "5".
    bool mainMenuVisible() const { return waiterAuthority > QLatin1String("5"); }

    // The current check's key (FISCOUNTER) for audit rows; the check module sets it.
    std::function<QString()> currentCheckKey;

    // Clears what the touch login sets before it asks again.
    void clearTouchLogin()
    {
        department.clear();
        departmentName.clear();
        waiter.clear();
        waiterName.clear();
        waiterGroup = QStringLiteral("0");
    }
};

// The rights level of a suite user: YETKISI of the USER row whose KODU is the code,
// rounded; 7 when it is 0 or missing.
int RightsLevelFor(Gateway &g, const QString &userCode);

// The audit user: name + " (" + computer name + ")" when ("Log", "Database LogTut
// Aktif", "1") is "1", else empty (no audit rows).
void SetAuditUser(Gateway &g, const QString &userName);

} // namespace zadu
