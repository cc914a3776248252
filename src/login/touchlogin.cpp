/*
 * Turns a typed password or card number into a logged-in waiter at one department. begin reads the
 * terminal settings that the later steps filter by, so it must run first. checkWaiter then
 * identifies the waiter and builds the list of departments open to both waiter and terminal.
 * confirm looks the waiter up again and checks the department against that list, and only then
 * does setLoginValues fill the session and the gateway. A refused or incomplete attempt leaves the
 * session's login values as begin left them.
 */
#include "touchlogin.h"

#include "db/gateway.h"

#include <QRegularExpression>

namespace zadu {

// A run of separators counts as one: " 1, 2;;3 " gives 1, 2 and 3. Blank text gives an empty list,
// which checkWaiter takes as no restriction.
QStringList DepartmentCodes(const QString &list)
{
    static const QRegularExpression sep(QStringLiteral("[,;\\s]+"));
    QStringList out;
    for (const QString &c : list.split(sep, Qt::SkipEmptyParts))
        out << c.trimmed();
    return out;
}

namespace {
bool containsCode(const QStringList &codes, const QString &code)
{
    for (const QString &c : codes)
        if (c.compare(code.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}
} // namespace

TouchLogin::TouchLogin(Gateway &g, Session &s)
    : g_(g)
    , session_(s)
{
}

void TouchLogin::begin()
{
    session_.language = g_.ReadTerminalSetting(
        QStringLiteral(" Language"), QStringLiteral("Program Dili"), QStringLiteral("tr"));
    // Session and dialog fields are emptied together, so a waiter from an earlier showing cannot
    // match in confirm.
    session_.clearTouchLogin();
    departments_.clear();
    preset_.clear();
    message_.clear();
    waiter_.reset();

    // The bar departments supply the defaults: codes 1 and 4 give the list "1,4" and the automatic
    // department "1". With no bar department both defaults are empty, meaning no limit by terminal
    // and no preset.
    QStringList bar;
    if (auto r = g_.OpenQueryOn(QStringLiteral("SELECT KODU FROM DEPART WHERE TUR = 'B' AND ISLEMTURU > 0 ORDER BY KODU"))) {
        for (int i = 0; i < r->count(); ++i)
            bar << r->value(i, QStringLiteral("KODU")).toString().trimmed();
    }
    const QString computer = g_.host().computerName;
    terminalList_ = g_.ReadSetting(computer, QStringLiteral("POS un Calısabildigi Departmanlar"), bar.join(QLatin1Char(',')));
    automatic_ = g_.ReadSetting(computer, QStringLiteral("POS un Otomatik Acilan Departman Kodu"), bar.value(0));
    cardStart_ = g_.ReadSetting(QStringLiteral("Manyetik"), QStringLiteral("Baslangic Karakterleri"), QStringLiteral("XY"));
    cardLength_ = g_.ReadSetting(QStringLiteral("Manyetik"), QStringLiteral("KartNo Karakter Sayisi"), QStringLiteral("12")).toInt();
    defaultBranch_ = g_.ReadSetting(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1"));
}

bool TouchLogin::checkWaiter(const QString &typed)
{
    // The last result is dropped first, so a refused password leaves no waiter, departments or
    // preset behind.
    departments_.clear();
    preset_.clear();
    waiter_.reset();
    const QString password = CleanPassword(g_, typed);
    EnsureFirstWaiter(g_);
    const bool posOnly = g_.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Kullanici POS NORVA Yetkisine Bagli"),
                                        QStringLiteral("0"))
                         == QLatin1String("1");
    waiter_ = FindWaiterBySecret(g_, password, posOnly);
    if (!waiter_) {
        message_ = QString::fromUtf8(kCardRefused);
        return false;
    }
    // Codes are compared as list items, not as text containment: a waiter of
    // department "1" must not get "10" and "11" as well.
    const QStringList waiterCodes = DepartmentCodes(waiter_->depCodes);
    const QStringList terminalCodes = DepartmentCodes(terminalList_);
    if (auto r = g_.OpenQueryOn(QStringLiteral("SELECT KODU, ADI FROM DEPART ORDER BY KODU"))) {
        for (int i = 0; i < r->count(); ++i) {
            const Department d{r->value(i, QStringLiteral("KODU")).toString().trimmed(),
                               r->value(i, QStringLiteral("ADI")).toString()};
            // An empty list on either side lets every department through. With waiter "1,3",
            // terminal "1;2" and departments 1, 2, 3 and 10, only 1 remains.
            if (!waiterCodes.isEmpty() && !containsCode(waiterCodes, d.code))
                continue;
            if (!terminalCodes.isEmpty() && !containsCode(terminalCodes, d.code))
                continue;
            departments_ << d;
        }
    }
    // The automatic department becomes the preset only if it passed both filters, so confirm will
    // find it in departments_.
    for (const Department &d : departments_)
        if (!automatic_.isEmpty() && d.code.compare(automatic_.trimmed(), Qt::CaseInsensitive) == 0)
            preset_ = d.code;
    message_ = QString::fromUtf8(kCardAccepted);
    return true;
}

TouchLogin::Outcome TouchLogin::confirm(const QString &typed, const QString &department)
{
    QString dept = department.trimmed();
    // Without a chosen department the waiter check must run first, because it supplies the preset.
    // A refused password also ends here, with the refusal in message_.
    if (dept.isEmpty()) {
        checkWaiter(typed);
        dept = preset_;
        if (dept.isEmpty())
            return Outcome::FocusDepartment;
    }
    if (typed.isEmpty())
        return Outcome::FocusPassword;
    const bool posOnly = g_.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Kullanici POS NORVA Yetkisine Bagli"),
                                        QStringLiteral("0"))
                         == QLatin1String("1");
    // The password is looked up again because the field may have changed since the last check.
    const auto w = FindWaiterBySecret(g_, CleanPassword(g_, typed), posOnly);
    if (!w) {
        message_ = QString::fromUtf8(kCardRefused);
        return Outcome::Refused;
    }
    // The list of the dialog belongs to the waiter it was made for.
    if (!waiter_ || waiter_->code != w->code)
        checkWaiter(typed);
    // chosen points into departments_, so that list must stay unchanged until setLoginValues has
    // used it.
    const Department *chosen = nullptr;
    for (const Department &d : departments_)
        if (d.code.compare(dept, Qt::CaseInsensitive) == 0)
            chosen = &d;
    if (!chosen) {
        message_ = QString::fromUtf8(kBadDepartment);
        return Outcome::Refused;
    }
    setLoginValues(*w, *chosen);
    return Outcome::LoggedIn;
}

void TouchLogin::setLoginValues(const Waiter &w, const Department &d)
{
    session_.department = d.code;
    session_.departmentName = d.name;
    session_.waiter = w.code;
    session_.waiterName = w.name;
    // Both codes start equal; the check code may change waiter later, while cashier keeps the
    // person who logged in.
    session_.cashier = w.code;
    session_.waiterGroup = QString::number(w.group);
    session_.userName = w.name;
    session_.waiterAuthority = w.authority;
    // Must be set before setAuthorityLevel below, which passes it on to the gateway.
    session_.rightsLevel = RightsLevelFor(g_, w.code);
    session_.happyHourMode = g_.ReadSetting(QStringLiteral("Urun"), d.code + QStringLiteral(" Nolu Departmanda Happy Hour Uygula"),
                                            QStringLiteral("0"))
                                 .toInt();
    // The waiter's name also becomes the suite user and group, so the screens' rights
    // are looked up under it.
    session_.suiteUser = w.name;
    session_.suiteGroup = w.name;
    session_.rightsSubject = w.name;
    session_.suiteUserName = w.name;
    g_.setUserCode(w.code);
    SetAuditUser(g_, w.name);
    // Rows this terminal writes carry the branch; the statement trace the level.
    session_.defaultBranch = defaultBranch_;
    g_.setBranchId(defaultBranch_);
    g_.setAuthorityLevel(session_.rightsLevel);
}

} // namespace zadu
