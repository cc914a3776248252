/*
 * Adds the table operations to the main window as closures over its one TFDM. Most of them put the
 * working copy away, run a dialog, then load or unload a check and repaint the window through
 * showState. TableOpSteps leads the other way: the split and transfer dialogs receive a copy and
 * use it to load a check by number and run the window's order or payment path on it. The persons,
 * waiter and table change and the table number screen differ, as they work on the check that is
 * loaded.
 */
#include "tableopsscreens.h"

#include "TFAdisyonBol.h"
#include "TFCekTransfer.h"
#include "TFMain.h"
#include "TFMasaBirlestir.h"
#include "TFMasaBol.h"
#include "TFMasaListesi.h"
#include "TFMasaNo.h"
#include "check/tabletransfer.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "orders/orderdispatch.h"

#include <QPushButton>

namespace zadu {

namespace {

void redMessage(Gateway &g, const QString &text)
{
    g.ui().ShowPosMessage(text, false, 16, QStringLiteral("red"));
}

// Saves the working copy and puts it away; its FISCOUNTER (0 without one), or -1 when
// the save failed (the operation must not start).
qint64 putAwayWorkingCopy(TFDM &dm)
{
    if (!dm.hasCheck())
        return 0;
    // Read before UnloadCheck, because afterwards there is no current check to ask for its number.
    const qint64 fis = dm.fisCounter();
    // A closed check is put away without saving. When the save fails, the return comes before
    // UnloadCheck, so the check stays loaded with its changes.
    if (!dm.isClosed() && !dm.SaveCheck())
        return -1;
    dm.UnloadCheck();
    return fis;
}

void showState(TFMain &w)
{
    w.syncSessionWaiter();
    w.dm().MRPageDuzenle();
    w.refreshCheck();
}

} // namespace

// The closures keep references to w, rights and dispatch, and to the data module and gateway
// reached through w, so all of these must live as long as the options can be touched.
void connectTableOperations(TFMain &w, Rights &rights, OrderDispatch &dispatch)
{
    TFDM &dm = w.dm();
    Gateway &g = dm.db();

    // The persons / waiter / table change of the current check.
    auto changeCheck = [&w, &dm, &g, &rights, &dispatch] {
        if (!dm.hasCheck() || dm.isClosed())
            return;
        TFMasaListesi d(g, dm, &w);
        if (d.exec() != QDialog::Accepted) {
            g.ui().ShowPosMessage(QStringLiteral("İşlem İptal Edildi..."), false, 16,
                                  QStringLiteral("red"));
            return;
        }
        TableTransfer ops(g, dm.login());
        const auto text = ops.changePersonsWaiterTable(dm, d.change(), [&g] {
            return g.ui().ShowPosMessage(
                QStringLiteral("Seçilen Masa Dolu Buna Rağmen Onaylıyor musunuz?"), true, 16,
                QStringLiteral("red"));
        });
        // No text and an empty text are treated alike: no message, no note and no printout, but
        // the window is still repainted below.
        if (text && !text->isEmpty()) {
            g.ui().ShowPosMessage(*text, false, 16, QStringLiteral("blue"));
            dm.WriteCheckNote(*text);
            // Only the exact value 1 sends the order step, and 1 is also the default, so a
            // database without this setting prints.
            if (g.ReadSetting(QStringLiteral("Aksiyon"),
                              QStringLiteral("Adisyonda MasaKisiGarson Değiştirince Çıktı Ver"),
                              QStringLiteral("1"))
                == QLatin1String("1"))
                dispatch.SiparisButton(dm, rights);
        }
        showState(w);
    };

    TableOpSteps steps;
    steps.send = [&dm, &rights, &dispatch](qint64 fis) {
        dm.UnloadCheck();
        if (dm.LoadCheck(QString(), fis))
            dispatch.SiparisButton(dm, rights);
    };
    steps.pay = [&w, &dm](qint64 fis) {
        dm.UnloadCheck();
        if (!dm.LoadCheck(QString(), fis))
            return;
        // The window must show the loaded check before the button is pressed for the user. click()
        // runs the same handlers as a touch and does nothing on a disabled button.
        w.refreshCheck();
        if (QPushButton *close = w.actionButton(TFMain::Action::Kapat))
            close->click();
    };
    steps.payEmptied = [&w, &dm](qint64 fis) {
        dm.UnloadCheck();
        if (!dm.LoadCheck(QString(), fis))
            return;
        w.refreshCheck();
        if (w.closeEmptiedCheck)
            w.closeEmptiedCheck();
    };
    // A dialog calls this step directly, without going through the option that carries the right's
    // name, so the right is asked here.
    steps.changePersonsWaiterTable = [changeCheck, &rights] {
        if (rights.hasOperationRight(QStringLiteral("KISI-GARSON-MASA DEGISTIR")))
            changeCheck();
    };

    // Both splits are offered in both dialogs: the second dialog (the restaurant's
    // default) would otherwise have no check split, the first no table split.
    w.addOption(QStringLiteral("Çek &Böl"), QStringLiteral("Çek &Böl"), QStringLiteral("CEK BOL"),
                [&w, &dm, &g, steps] {
                    if (!dm.hasCheck() || dm.isClosed()) {
                        redMessage(g, QStringLiteral("Dolu Bir Masayı Seçiniz"));
                        return;
                    }
                    const qint64 fis = putAwayWorkingCopy(dm);
                    // Covers both a failed save (-1) and a check without a number (0), since a
                    // check split needs a stored check to work on.
                    if (fis <= 0)
                        return;
                    {
                        // The inner block destroys the dialog before the check is loaded again.
                        // When open refuses the check, the dialog is not run, but the reload below
                        // still takes place.
                        TFAdisyonBol d(g, dm, steps, &w);
                        if (d.open(fis))
                            d.exec();
                    }
                    // The split check again, unless a step left another check current.
                    if (!dm.hasCheck())
                        dm.LoadCheck(QString(), fis);
                    showState(w);
                });
    w.addOption(QStringLiteral("Masa B&öl"), QStringLiteral("Masa B&öl"),
                QStringLiteral("Masa BOL"), [&w, &dm, &g, steps] {
                    const qint64 fis = putAwayWorkingCopy(dm);
                    // Only the failed save stops here; 0 goes on, because a table split may start
                    // without a current check.
                    if (fis < 0)
                        return;
                    {
                        TFMasaBol d(g, dm, dm.login().department, steps, &w);
                        d.open(fis);
                        d.exec();
                    }
                    dm.UnloadCheck();
                    showState(w);
                });
    // Shared by the table transfer and the merge, which differ in the mode handed to the dialog
    // and in the totals step after a merge.
    auto wholeCheck = [&w, &dm, &g](TFMasaBirlestir::Mode mode) {
        const qint64 fis = putAwayWorkingCopy(dm);
        if (fis < 0)
            return;
        TFMasaBirlestir d(g, dm.login(), mode, fis, &w);
        d.exec();
        // A merge leaves the merged-into check with its totals computed and saved.
        if (mode == TFMasaBirlestir::Mode::Merge && d.resultCheck() > 0
            && dm.LoadCheck(QString(), d.resultCheck())) {
            // The order matters: the totals are computed on the loaded check, saved with it, and
            // only then does UnloadCheck put it away.
            dm.AdisyonToplamHesapla();
            dm.SaveCheck();
        }
        dm.UnloadCheck();
        showState(w);
    };
    // The check transfer wizard; in both dialogs, like the splits.
    w.addOption(QStringLiteral("Çek &Transfer"), QStringLiteral("Çek &Transfer"),
                QStringLiteral("CEK TRANSFER"), [&w, &dm, &g, steps] {
                    const qint64 fis = putAwayWorkingCopy(dm);
                    if (fis < 0)
                        return;
                    {
                        TFCekTransfer d(g, dm, steps, fis, &w);
                        d.exec();
                    }
                    dm.UnloadCheck();
                    showState(w);
                });
    w.addOption(QString(), QStringLiteral("Masa &Transfer"), QStringLiteral("MASA TRANSFER"),
                [wholeCheck] { wholeCheck(TFMasaBirlestir::Mode::Transfer); });
    w.addOption(QString(), QStringLiteral("Masa &Birleştir"), QStringLiteral("MASA BIRLESTIR"),
                [wholeCheck] { wholeCheck(TFMasaBirlestir::Mode::Merge); });
    w.addOption(QStringLiteral("Kişi / Garson / &Masa Değiştir"), QStringLiteral("Masa/K&işi/Grs"),
                QStringLiteral("KISI-GARSON-MASA DEGISTIR"), changeCheck);
    // The table number of the open check (the window asks "MASA ADI DEGISTIR").
    w.renameTable = [&w, &dm, &g] {
        // The working copy is not put away here, as the dialog is given dm with the open check
        // still in it.
        TFMasaNo d(g, dm, &w);
        d.exec();
        showState(w);
    };
}

} // namespace zadu
