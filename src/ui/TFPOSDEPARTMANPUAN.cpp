/*
 * A list screen for the rate rows of POSDEPARTMANPUAN, built on TFStdList, which gets the table
 * name, the fields and the sort order from here. Its own addition is a menu action that fills in
 * product groups for the session's department and then reloads the list.
 */
#include "TFPOSDEPARTMANPUAN.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "login/session.h"
#include "loyalty/raterows.h"
#include "userscreens.h"

#include <QMenu>
#include <QMenuBar>

namespace zadu {

TFPOSDEPARTMANPUAN::TFPOSDEPARTMANPUAN(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Para Puan Departman Ürün Grup"),
                QStringLiteral("POSDEPARTMANPUAN"), parent)
{
    setFields({{"COUNTER", QStringLiteral("No"), false, false},
               {"DEPKODU", QStringLiteral("Departman Kodu")},
               {"URUNGRUP", QStringLiteral("Ürün Grup Kodu")},
               {"TARIHBAS", QStringLiteral("Başlangıç Tarihi")},
               {"TARIHBIT", QStringLiteral("Bitiş Tarihi")},
               {"ORAN", QStringLiteral("% Oran")},
               {"TUTAR", QStringLiteral("Tutar")},
               {"MINTUTAR", QStringLiteral("Minumum Tutar")}});
}

// Sorting by department first keeps the product groups of one department together in the list.
void TFPOSDEPARTMANPUAN::prepareDataset(TDDSet &ds)
{
    ds.eOrder = QStringLiteral("DEPKODU, URUNGRUP");
}

void TFPOSDEPARTMANPUAN::buildMenus(QMenuBar *bar)
{
    QMenu *m = bar->addMenu(QStringLiteral("İşlemler"));
    m->addAction(QStringLiteral("Bu Departmana Bütün Ürün Gruplarını Ekle"), this,
                 &TFPOSDEPARTMANPUAN::addAllGroups);
}

// Works on the department of the session, not on the row selected in the list.
void TFPOSDEPARTMANPUAN::addAllGroups()
{
    const QString dept = session().department;
    if (!gateway().ui().AskConfirm(QStringLiteral("Tüm Ürün Grupları Seçili Olan ") + dept
                                   + QStringLiteral(" Kodlu Departman Listesine Eklenecektir")))
        return;
    try {
        AddAllProductGroups(gateway(), dept);
    } catch (const SqlFailure &e) {
        gateway().ReportError(e.message());
    }
    // Runs after a failure too, so the list shows what the table holds now.
    refreshList();
}

void OpenParaPuanOranlari(Gateway &g, Session &session, QWidget *parent)
{
    // Declared before the screen, which is given a reference to it, and so destroyed after it.
    ScreenRights rights(g);
    TFPOSDEPARTMANPUAN screen(g, session, rights, parent);
    OpenForm(&screen, rights, session, 0, QString());
}

} // namespace zadu
