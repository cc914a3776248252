/*
 * Collects captioned actions, each with an optional operation right, and offers them through an
 * options dialog, while the menu bar reaches some of the same work directly. The constructor fills
 * the built-in entries, addOption appends the rest, and openOptions filters both lists by the
 * dialog that the settings select. Entries that open another check end in loadCheck, which saves
 * the current check, swaps it in dm_ and then brings waiter, page and panes into line. The entries
 * and menu actions capture this, so the object must stay alive as long as they can run.
 */
#include "mainoptions.h"

#include "TFAListe.h"
#include "TFDilTanimlari.h"

#include "TFMain.h"
#include "TFOpsiyon.h"
#include "TFStdList.h"
#include "check/mainscreen.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/formrights.h"
#include "login/passwords.h"
#include "login/session.h"

#include <QMenu>
#include <QMenuBar>

namespace zadu {

using namespace mainpane;

namespace {

// The audit rows: read, never changed, whatever the screen rights would allow.
class LogList : public TFStdList
{
public:
    using TFStdList::TFStdList;

protected:
    void showEvent(QShowEvent *e) override
    {
        // The base handler goes first, so whatever state it gives these buttons on showing is
        // overridden, again on each show.
        TFStdList::showEvent(e);
        for (FormAction a :
             {FormAction::Ekle, FormAction::Yenile, FormAction::Sil, FormAction::Cogalt})
            actionButton(a)->setEnabled(false);
    }
};

} // namespace

MainOptions::MainOptions(const MainContext &ctx, TFMain &window, TableClick &click)
    : PaneContext(ctx)
    , w_(window)
    , click_(click)
{
    builtInOptions();
}

void MainOptions::runTillSummary()
{
    // This path bypasses the options dialog, so the right is asked here. Without such an option,
    // or when the right is refused, nothing happens.
    const Option *o = tillSummaryOption();
    if (o && rights_.hasOperationRight(o->right))
        guarded(o->fn);
}

bool MainOptions::optionsUseSecond() const
{
    // The second dialog comes from its own setting or from a non-zero integration mode without
    // printAndLeave: mode 2 gives the second, but mode 2 with printAndLeave on gives the first.
    const ScreenSettings &s = logic_.settings();
    return s.opsiyon2 || (!s.printAndLeave && s.integrationMode != 0);
}

void MainOptions::addOption(const QString &first, const QString &second, const QString &right,
                            std::function<void()> fn)
{
    // An entry with an empty fn is stored all the same; openOptions and tillSummaryOption skip it.
    options_.append({first, second, right, std::move(fn)});
}

const MainOptions::Option *MainOptions::tillSummaryOption() const
{
    // The first match in order of adding wins. The pointer leads into options_, so a later
    // addOption may invalidate it; use it at once.
    for (const Option &o : options_)
        if (o.right == QLatin1String("KASA TOPLAM") && o.fn)
            return &o;
    return nullptr;
}

bool MainOptions::loadPickedCheck(const QString &title, const QList<TableCheck> &checks)
{
    if (checks.isEmpty())
        return false;
    QStringList items;
    for (const TableCheck &c : checks) {
        // Table 12, counter 345, total 80.5 and room Salon give "12  345  80.50 TL  Salon"; an
        // empty room or waiter leaves no gap.
        QString item = c.tableNo + QStringLiteral("  ") + QString::number(c.fisCounter)
            + QStringLiteral("  ") + money(c.total) + QStringLiteral(" TL");
        if (!c.room.isEmpty())
            item += QStringLiteral("  ") + c.room;
        if (!c.waiter.isEmpty())
            item += QStringLiteral("  ") + c.waiter;
        items << item;
    }
    // The rows stand in the order of checks, so the answer indexes checks directly: with three
    // checks, 2 loads the third, while -1 or 3 loads nothing.
    const int i = db_.ui().AskChoice(title, items);
    if (i < 0 || i >= checks.size())
        return false;
    return loadCheck(checks[i].fisCounter);
}

bool MainOptions::loadCheck(qint64 fisCounter)
{
    // Loading drops the current check: what the waiter did on it is kept first.
    if (dm_.hasCheck() && !dm_.isClosed() && !dm_.SaveCheck())
        return false;
    // Reached only when nothing needed saving or the save succeeded; a failed save leaves the
    // current check in place.
    dm_.UnloadCheck();
    const bool loaded = dm_.LoadCheck(QString(), fisCounter);
    if (!loaded)
        dm_.UnloadCheck();
    // These steps run after a failed load too: the old check is already gone, and the window must
    // not go on showing it.
    w_.syncSessionWaiter();
    dm_.MRPageDuzenle();
    refreshCheck();
    return loaded;
}

bool MainOptions::pickFromList(PickerScope scope, bool tableList)
{
    // The dialog loads the check itself through the callback, so the choice has already taken
    // effect when exec returns.
    TFAListe list(db_, session_.department, scope, tableList,
                  [this](qint64 fis) { return loadCheck(fis); }, &w_);
    const bool picked = list.exec() == QDialog::Accepted;
    refreshCheck();
    // Acceptance alone is not enough, since a failed load leaves no current check.
    return picked && dm_.hasCheck();
}

bool MainOptions::pickClosedCheck()
{
    if (dm_.isClosed())
        return true;
    return pickFromList(PickerScope::OnlyClosed, false);
}

void MainOptions::builtInOptions()
{
    // Each row holds the first caption, second caption, right and action. An empty caption keeps
    // the row out of that dialog, so "&Masa Çağır" appears just in the second and "Çek &Çağır"
    // just in the first.
    builtIn_ = {
        {QStringLiteral("Prog. &Kapat"), QStringLiteral("Prog. &Kapat"), QString(),
         [this] { w_.close(); }},
        {QStringLiteral("Adisyon &No Yaz"), QStringLiteral("Adisyon &No Yaz"), QString(),
         [this] {
             if (!dm_.hasCheck() || !dm_.dialogs)
                 return;
             dm_.dialogs->checkName(dm_);
             refreshCheck();
         }},
        {QStringLiteral("&Yeni Çek Aç"), QStringLiteral("&Yeni Çek Aç"), QStringLiteral("CEK ACMA"),
         [this] {
             if (!dm_.hasCheck())
                 w_.openTableDialog(QString());
         }},
        {QString(), QStringLiteral("&Masa Çağır"), QStringLiteral("MASA CAGIR"),
         [this] { loadPickedCheck(QStringLiteral("Açık Masalar"), map_.departmentChecks(false)); }},
        // The checks of the current check's table (a split table's sub-checks among
        // them); without a current check, the department's open checks.
        {QStringLiteral("Çek &Çağır"), QString(), QStringLiteral("CEK CAGIR"),
         [this] {
             // The part before the slash names the whole table: "12/2" becomes "12", so its
             // sibling sub-checks are listed too.
             const QString table
                 = dm_.hasCheck() ? dm_.tableNo().section(QLatin1Char('/'), 0, 0) : QString();
             // A closed current check also falls back to the department's checks.
             loadPickedCheck(QStringLiteral("Masanın Adisyonları"),
                             table.isEmpty() || dm_.isClosed() ? map_.departmentChecks(false)
                                                               : click_.checksOfTable(table));
         }},
        {QStringLiteral("Ka&palı Çek"), QStringLiteral("Kap. Çek &Çağır"),
         QStringLiteral("KAPALI CEK CAGIR"), [this] { pickClosedCheck(); }},
        // The right was asked by the options dialog; the cancel does not ask it again.
        {QStringLiteral("Kapalı Ç&ek İptal"), QStringLiteral("Ka&p Çek İptal"),
         QStringLiteral("KAPALI CEK IPTAL"),
         [this] {
             if (!pickClosedCheck())
                 return;
             dm_.CancelClosedCheck(optionsUseSecond() ? TFDM::CancelVariant::Opsiyon2
                                                      : TFDM::CancelVariant::Opsiyonlar,
                                   true);
             w_.syncSessionWaiter();
             dm_.MRPageDuzenle();
             refreshCheck();
         }},
    };
}

void MainOptions::openOptions()
{
    if (!rights_.hasOperationRight(QStringLiteral("OPSIYONLARA GIRIS")))
        return;
    // Read once, so that the captions, the department entry and the title belong to the same
    // dialog.
    const bool second = optionsUseSecond();
    QList<TFOpsiyon::Item> items;
    for (const QList<Option> *list : {&builtIn_, &options_})
        for (const Option &o : *list) {
            const QString cap = second ? o.second : o.first;
            if (!cap.isEmpty() && o.fn)
                items.append({cap, o.right, o.fn});
        }
    if (w_.touchLogin)
        items.append(
            {second ? QStringLiteral("&Depart Değiştir") : QStringLiteral("Depart De&ğiştir"),
             QStringLiteral("DEPARTMAN DEGISTIR"), [this] {
                 // An open check blocks the switch, and startWork follows only when touchLogin
                 // reports success.
                 if (!dm_.hasCheck() && w_.touchLogin())
                     w_.startWork();
             }});
    TFOpsiyon d(second ? QStringLiteral("İşlem Seçiniz") : QStringLiteral("Opsiyonlar"), items,
                rights_, &w_);
    d.exec();
    // The chosen action runs after the dialog has closed, so it can open dialogs of its own or
    // close the window.
    if (d.chosen())
        guarded(d.chosen());
    // Also reached when the dialog was cancelled: in table mode without a current check the window
    // returns to the tables, unless the waiter page is showing.
    if (w_.currentPage() != MainPage::Waiters && session_.tableMode && !dm_.hasCheck())
        w_.MasaGoster();
}

void MainOptions::fillMainMenu()
{
    QMenuBar *bar = w_.menuBar();
    // Clearing first lets the bar be filled again without doubled entries.
    bar->clear();
    setTouchFont(bar, 13, true);
    bar->setVisible(session_.mainMenuVisible());
    QMenu *system = bar->addMenu(QStringLiteral("Sistem"));
    // The setting and the right are consulted at each opening, not when the bar is built.
    QObject::connect(system, &QMenu::aboutToShow, &w_, [this, system] {
        if (db_.settingOn(QStringLiteral("Guvenlik"),
                          QStringLiteral("Sistem Menusune Giris Sifreli"))
            && !rights_.hasOperationRight(QStringLiteral("SISTEM MENUSU")))
            system->close();
    });
    if (w_.touchLogin)
        system->addAction(QStringLiteral("Departman Seç"), &w_, [this] {
            // The flag is up while touchLogin and startWork run and is cleared afterwards; the
            // switch in the options dialog leaves it untouched.
            session_.manualDepartmentChoice = true;
            if (!dm_.hasCheck() && w_.touchLogin())
                w_.startWork();
            session_.manualDepartmentChoice = false;
        });
    QMenu *settings = system->addMenu(QStringLiteral("Ayarlar"));
    QAction *sqlLog = settings->addAction(QStringLiteral("SQL Loga Yaz"));
    sqlLog->setObjectName(QStringLiteral("sqlLog"));
    sqlLog->setCheckable(true);
    // Set before the signal is connected, so showing the present state does not call setSqlLog.
    sqlLog->setChecked(db_.sqlLog());
    QObject::connect(sqlLog, &QAction::toggled, &w_, [this](bool on) { db_.setSqlLog(on); });
    settings->addAction(QStringLiteral("Dil Tanımları"), &w_, [this] {
        if (!AskSystemPassword(db_))
            return;
        TFDilTanimlari d(db_, &w_);
        d.exec();
    });
    settings->addAction(QStringLiteral("Log Listesi"), &w_, [this] {
        if (AskSystemPassword(db_))
            openLogList();
    });
    if (w_.openHallDefinitions)
        system->addAction(QStringLiteral("Salon Masa ve Garson"), &w_, [this] {
            if (rights_.askNamedPassword(QStringLiteral("Salon Masa Garson"))) {
                w_.openHallDefinitions();
                w_.DepAyarlari();
            }
        });
    // The table menu belongs to list entry, where the map is not the way in.
    if (logic_.settings().listEntry) {
        QMenu *tables = bar->addMenu(QStringLiteral("Masa İşlemleri"));
        tables->addAction(QStringLiteral("Yeni Masa"), &w_, [this] {
            // The check is tested first, so nobody is asked for a right when the action could not
            // run anyway.
            if (!dm_.hasCheck() && rights_.hasOperationRight(QStringLiteral("CEK ACMA")))
                w_.openTableDialog(QString());
        });
        tables->addAction(QStringLiteral("Masa Listesi"), &w_, [this] {
            if (rights_.hasOperationRight(QStringLiteral("CEK CAGIR")))
                pickFromList(PickerScope::Open, true);
        });
    }
    // The hook runs before "Kapat" is added, so menus it appends stand ahead of that entry.
    if (w_.extendMenuBar)
        w_.extendMenuBar(bar, system);
    bar->addAction(QStringLiteral("Kapat"), &w_, [this] { w_.close(); });
}

int MainOptions::openLogList(const std::function<void(TFStdList &)> &drive)
{
    ScreenRights rights(db_);
    LogList list(db_, session_, rights, QStringLiteral("Log Listesi"), QStringLiteral("LOG"), &w_);
    list.setFields({{"TARIH", QStringLiteral("Tarih")},
                    {"SAAT", QStringLiteral("Saat")},
                    {"USER", QStringLiteral("Kullanıcı")},
                    {"ISLEM", QStringLiteral("İşlem")},
                    {"TABLE", QStringLiteral("Tablo")},
                    {"KAYITNO", QStringLiteral("Kayıt No")},
                    {"DEGISIKLIK", QStringLiteral("Değişiklik")},
                    {"ICERIK1", QStringLiteral("İçerik"), false, true}});
    // The newest first.
    list.dataset().eOrder = QStringLiteral("LOGID DESC");
    list.dataset().eTop = QStringLiteral("2000");
    // An empty set backs up the disabled buttons in the dataset itself.
    list.dataset().AllowedUpdateKinds = {};
    // A refused form returns 0 before anything is shown; 1 means that the list was shown.
    if (!rights.MayOpenForm(ScreenKind::ListScreen, 0, session_.rightsSubject, list.caption(),
                            session_.rightsLevel))
        return 0;
    // The list is a local object, so drive must not keep the reference after it returns.
    if (drive) {
        list.show();
        drive(list);
        return 1;
    }
    list.exec();
    return 1;
}

} // namespace zadu
