/*
 * Carries out the program date change, the closing of the program and the one-time schema work at
 * start-up. Closing has two steps around the main window: MayCloseProgram() decides and cleans up
 * before it closes, and AfterProgramClosed() cleans up once more afterwards. Both use
 * DeleteEmptyChecks(), which leaves the conditions for cleaning up to them.
 */
#include "programrules.h"

#include "db/gateway.h"
#include "db/schema.h"
#include "operationright.h"
#include "session.h"

namespace zadu {

namespace {
QString shortDate(const QDate &d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}
} // namespace

bool ChangeProgramDate(Gateway &g, const QString &userCode, const QDate &newDate)
{
    const QDate old = g.ProgramDate();
    // Compared by day as shown to the user. If the old date is invalid its text is empty, so a
    // valid new date still goes on.
    if (!newDate.isValid() || shortDate(newDate) == shortDate(old))
        return false;
    if (!g.ui().AskYesNoCancel(shortDate(newDate) + QStringLiteral(" olarak değiştirilecektir; Emin misiniz ?")))
        return false;
    // The second question asks whether to give up: only "no" goes on.
    if (g.ui().AskConfirm(QStringLiteral("Bu tüm sistemdeki işlemlerin tarihini etkileyecektir ; Vazgeçmek İster misiniz ?")))
        return false;
    // The old date was read before this call; the log entry below needs it.
    g.SetProgramDate(newDate);
    g.ui().ShowInfo(QStringLiteral("Program tarihi ") + shortDate(newDate) + QStringLiteral(" olarak değiştirildi"));
    g.WriteActionLog(QStringLiteral("TARIH.ACT"), userCode + QStringLiteral(" KODLU KULLANICI PROGRAM TARIHINI ")
                                                      + shortDate(old) + QStringLiteral(" DEN ") + shortDate(newDate)
                                                      + QStringLiteral(" GüNüNE DEĞİŞTİRDİ"));
    return true;
}

// The test for NULL is needed because NOT LIKE on a NULL table number is not true in SQL, and such
// checks would be left behind.
int DeleteEmptyChecks(Gateway &g, const QString &department, const QString &waiter)
{
    return g.ExecuteSql(
        QStringLiteral(
            "DELETE FROM ADISYON WHERE DEPKODU = ? AND GARSONKODU = ? "
            "AND (MASANO IS NULL OR MASANO NOT LIKE 'Z%') "
            "AND NOT EXISTS (SELECT 1 FROM ADSSATIR S WHERE S.FISCOUNTER = ADISYON.FISCOUNTER) "
            // a prepayment is money taken: its check stays
            "AND NOT EXISTS (SELECT 1 FROM ADSONODEME P WHERE P.FISCOUNTER = ADISYON.FISCOUNTER)"),
        {department, waiter});
}

// The order matters: checks are deleted only after both the right and the confirmation, so a
// refused or cancelled close changes nothing.
bool MayCloseProgram(Gateway &g, Session &s)
{
    if (!HasOperationRight(g, s, QStringLiteral("PROGRAM KAPATMA")))
        return false;
    if (!g.ui().ShowPosMessage(QStringLiteral("Programdan Çıkmak İstediğinize Emin misiniz?"), true))
        return false;
    if (!s.tableMode && g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Cikarken Bos Adisyonlari Sil")))
        DeleteEmptyChecks(g, s.department, s.waiter);
    return true;
}

void AfterProgramClosed(Gateway &g, const Session &s)
{
    // An empty department means there is no session to clean up for, so no deletion is tried.
    if (!s.tableMode && !s.department.isEmpty()
        && g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Cikarken Bos Adisyonlari Sil")))
        DeleteEmptyChecks(g, s.department, s.waiter);
}

// The mark is written only after maintenance returns true; if it returns false or throws, the work
// is tried again at the next call. With an empty function the mark stays unset, so maintenance
// supplied later still runs.
void RunStartupSchemaWork(Gateway &g, const std::function<bool(Gateway &)> &maintenance)
{
    if (maintenance && !g.settingOn(QStringLiteral("Guncelleme"), QStringLiteral("Tablo ve View Guncelleme Yapildi 6"))) {
        if (maintenance(g))
            g.WriteSetting(QStringLiteral("Guncelleme"), QStringLiteral("Tablo ve View Guncelleme Yapildi 6"),
                           QStringLiteral("1"));
    }
}

} // namespace zadu
