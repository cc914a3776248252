#pragma once

// The login values of one running terminal: set by the touch login (and the suite user
// login), read by almost every other part of the program. One Session lives as long
// as the terminal window; tests make their own.

#include <QString>
#include <functional>

namespace zadu {

class Gateway;

struct Session
{
    // Touch login (waiter or cashier).
    QString departmentCode;   // DEPART.KODU
    QString departmentName;   // DEPART.ADI
    QString waiterCode;       // GARSON.GKODU; a check may pick another waiter later
    QString waiterName;
    QString cashierCode;      // GARSON.GKODU of the person who logged in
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

    QString programLanguage = QStringLiteral("tr");
    bool notTurkish() const { return programLanguage != QLatin1String("tr"); }
    bool manualDepartmentChoice = false;
    bool tableMode = true;

    bool loggedIn() const { return !departmentCode.isEmpty() && !waiterCode.isEmpty(); }

    // The main menu bar is shown when the authority is above "5" as text: "10" < "5".
    bool mainMenuVisible() const { return waiterAuthority > QLatin1String("5"); }

    // The current check's key (FISCOUNTER) for audit rows; the check module sets it.
    std::function<QString()> currentCheckKey;

    // Clears what the touch login sets before it asks again.
    void clearTouchLogin()
    {
        departmentCode.clear();
        departmentName.clear();
        waiterCode.clear();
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
