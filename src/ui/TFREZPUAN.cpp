/*
 * Sets up the generic list screen TFStdList for the REZPUAN table, either for all members or bound
 * to one. The member id given to the constructor drives three places: the MID field, the filter
 * and the value put into new rows. OpenRezPuan builds the rights and the screen on the stack for a
 * single run.
 */
#include "TFREZPUAN.h"

#include "db/gateway.h"
#include "login/session.h"
#include "userscreens.h"

namespace zadu {

TFREZPUAN::TFREZPUAN(Gateway &g, Session &s, ScreenRights &r, qint64 member, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Misafir Puan Sistemi"), QStringLiteral("REZPUAN"), parent)
    , member_(member)
{
    setFields({{"REZPUANID", QStringLiteral("ID"), false, false},
               {"MID", QStringLiteral("MID"), true, member == 0},
               {"TARIH", QStringLiteral("Tarih")},
               {"ACIKLAMA", QStringLiteral("Açıklama")},
               {"PUAN", QStringLiteral("Puan")},
               {"YETKILI", QStringLiteral("Yetkili")},
               {"ADISYONID", QStringLiteral("Adisyon ID")},
               {"KNO", QStringLiteral("KNO")}});
}

void TFREZPUAN::prepareDataset(TDDSet &ds)
{
    // A number, never text from the user.
    if (member_ != 0)
        ds.eFilter = QStringLiteral("MID = ") + QString::number(member_);
    // New rows are dated at midnight, so those of one day tie on TARIH; the id then settles their
    // order.
    ds.eOrder = QStringLiteral("TARIH, REZPUANID");
}

void TFREZPUAN::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("TARIH"), QDateTime(gateway().ProgramDate(), QTime(0, 0)));
    ds.setValue(QStringLiteral("YETKILI"), session().cashier);
    // The filter shows only this member's rows, so a new row without the same MID would drop out
    // of the list.
    if (member_ != 0)
        ds.setValue(QStringLiteral("MID"), member_);
}

void OpenRezPuan(Gateway &g, Session &session, qint64 member, QWidget *parent)
{
    ScreenRights rights(g);
    TFREZPUAN screen(g, session, rights, member, parent);
    OpenForm(&screen, rights, session, 0, QString());
}

} // namespace zadu
