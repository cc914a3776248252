/*
 * Joins the check column on the left, the three pages (tables, menu, waiters) and the check data
 * in dm_ into the main window. Panes report taps through callbacks set in the constructor; TFMain
 * checks rights, changes dm_ or opens a dialog, and dm_ answers through its hooks, which change
 * the page or call refreshCheck. startWork belongs after a login, since it applies the
 * department's settings through DepAyarlari. inMasaGoster_ is set around page changes made by the
 * page methods, so that they do not run MRChange again. Many methods only forward to the pane that
 * owns the widget.
 */
#include "TFMain.h"

#include "TFIndirimMenusu.h"
#include "TFIndirimTanimlari.h"
#include "TFMusteriCokluIndirim.h"

#include "TFMasaIslem.h"
#include "cardreaderhookup.h"
#include "devices/mifarecard.h"
#include "TFMasaMap.h"
#include "TFMasaTanim.h"
#include "TFStdList.h"
#include "check/lookups.h"
#include "checkpane.h"
#include "db/gateway.h"
#include "login/formrights.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "mainoptions.h"
#include "productpane.h"
#include "screenhelpers.h"
#include "tablemappane.h"
#include "waiterpane.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

namespace zadu {

using mainpane::money;

bool SessionRights::hasOperationRight(const QString &operation)
{
    return HasOperationRight(db_, s_, operation);
}

bool SessionRights::askNamedPassword(const QString &name)
{
    return AskNamedPassword(db_, name);
}

// Members are built in the order the class declares them, not in the order listed here. rights_
// and dm_ go into the constructors of later members such as click_ and discounts_, so they must
// stay declared ahead of these.
TFMain::TFMain(Gateway &db, Session &session, QWidget *parent)
    : QMainWindow(parent)
    , db_(db)
    , session_(session)
    , rights_(db, session)
    , dm_(db, session, rights_)
    , happyHour_(db, rights_)
    , discounts_(dm_, rights_)
    , logic_(db, session)
    , map_(db, session)
    , click_(db, dm_, session, rights_)
    , ctx_ {db, session, rights_, dm_, logic_, map_, {}}
{
    // The product page's read checks the products the check prices from.
    logic_.productStampRead = [this](const QVariant &stamp) { dm_.productStampRead(stamp); };
    // This reaches menu_ and left_, which are created further down; nothing may refresh the check
    // before both panes exist.
    ctx_.refreshCheck = [this] { refreshCheck(); };
    setObjectName(QStringLiteral("TFMain"));
    setWindowTitle(QStringLiteral("ZADU"));
    runTableDialog = [](TFMasaIslem &d) { return d.exec(); };
    openHallDefinitions = [this] {
        ScreenRights rights(db_);
        ShowHallDefinitions(db_, session_, rights, this);
    };

    dm_.hooks.pageChanged = [this](MainPage p) { showPage(p); };
    dm_.hooks.redrawTableMap = [this] { MasaGoster(); };
    dm_.hooks.checkChanged = [this] { refreshCheck(); };
    dm_.hooks.showTouchLogin = [this] {
        if (touchLogin && touchLogin())
            startWork();
    };
    dm_.hooks.happyHourLabel = [this](bool on) { left_->showHappyHour(on); };
    happyHour_.attach(dm_);
    click_.askWaiterPassword = [this] {
        if (askWaiterPassword)
            return askWaiterPassword();
        // Without the keypad dialog: a masked question, checked like the login does.
        const std::optional<QString> typed
            = db_.ui().AskText(QStringLiteral("Yetki Kontrol"),
                               QStringLiteral("Lütfen Garson Kartınızı Okutunuz"), QString(), true);
        if (!typed || typed->isEmpty())
            return false;
        const std::optional<Waiter> w = FindWaiterBySecret(db_, CleanPassword(db_, *typed));
        if (!w) {
            db_.ui().ShowPosMessage(QStringLiteral("Tanımsız Kod ! Lütfen Yeniden Deneyiniz..."),
                                    false, 16, QStringLiteral("blue"));
            return false;
        }
        session_.waiter = w->code;
        session_.waiterName = w->name;
        // Marks the name as already looked up, so that syncSessionWaiter does not read it again
        // for this waiter.
        namedWaiter_ = w->code;
        session_.waiterAuthority = w->authority;
        return true;
    };
    // The answer is a position in items, which are built in the order of checks, so it indexes
    // checks directly. A position outside the list counts as no choice.
    click_.pickSubCheck = [this](const QList<TableCheck> &checks) -> std::optional<qint64> {
        QStringList items;
        for (const TableCheck &c : checks)
            items << c.tableNo + QStringLiteral("  (") + QString::number(c.persons)
                    + QStringLiteral(" Kişi)  ") + money(c.total) + QStringLiteral(" TL  ")
                    + c.waiter;
        const int i = db_.ui().AskChoice(QStringLiteral("Masanın Adisyonları"), items);
        if (i < 0 || i >= checks.size())
            return std::nullopt;
        return checks[i].fisCounter;
    };

    auto *central = new QWidget(this);
    auto *h = new QHBoxLayout(central);
    columns_ = h;
    h->setContentsMargins(4, 4, 4, 4);
    h->setSpacing(6);
    left_ = new CheckPane(ctx_, central);
    left_->setObjectName(QStringLiteral("leftSide"));
    left_->openOptions = [this] { openOptions(); };
    left_->changeWaiter = [this] { changeCheckWaiter(); };
    left_->showTables = [this] { MasaGoster(); };
    left_->accountTapped = [this](bool customerCode) { accountTapped(customerCode); };
    left_->tableNameTapped = [this] { tableNameTapped(); };
    left_->tillSummaryTapped = [this] { options_->runTillSummary(); };
    left_->discountTouched = [this](bool line) { discountTouched(line); };
    h->addWidget(left_);
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("pages"));
    tables_ = new TableMapPane(ctx_);
    tables_->showTables = [this] { MasaGoster(); };
    tables_->openCashCheck = [this] { openCashCheck(); };
    tables_->departmentChosen = [this] { DepAyarlari(); };
    connect(tables_->map(), &TFMasaMap::tableClicked, this, &TFMain::tableTouched);
    connect(tables_->map(), &TFMasaMap::emptyClicked, this, &TFMain::emptyMapTouched);
    connect(tables_->map(), &TFMasaMap::newOrdersRequested, this, &TFMain::tableTouched);
    menu_ = new ProductPane(ctx_);
    menu_->showMenu = [this] { MenuGoster(); };
    menu_->typeTabPicked = [this](int tab) { typeTabPicked(tab); };
    menu_->happyHourTouched = [this] { guarded([this] { happyHour_.ManualHappyHour(dm_); }); };
    waiters_ = new WaiterPane(ctx_);
    waiters_->waiterTouched = [this](int index) { waiterTouched(index); };
    // The tab order must match the values of MainPage, because currentPage, showPage and MRChange
    // convert between the two by plain casts. addTab also makes the tab widget the owner of the
    // panes, which were created without a parent.
    pages_->addTab(tables_, QStringLiteral("Masa"));
    pages_->addTab(menu_, QStringLiteral("Menü"));
    pages_->addTab(waiters_, QStringLiteral("Garson"));
    setTouchFont(pages_->tabBar(), 14, true);
    // Connected after the tabs are added, since adding the first one already changes the current
    // index and would run MRChange on a half-built window.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int p) {
        if (!inMasaGoster_)
            MRChange(p);
    });
    h->addWidget(pages_, 1);
    setCentralWidget(central);

    options_ = std::make_unique<MainOptions>(ctx_, *this, click_);
    resize(1024, 768);
}

TFMain::~TFMain() = default;

QPushButton *TFMain::button(const QString &text) const
{
    return buttonByCaption(this, text);
}

void TFMain::guarded(const std::function<void()> &fn)
{
    ctx_.guarded(fn);
}

// ---- start, department settings and pages ----------------------------------------------

bool TFMain::startWork()
{
    // Takes the name in the session as belonging to this code, so syncSessionWaiter looks one up
    // only after another waiter comes in.
    namedWaiter_ = session_.waiter;
    // A new login starts without the manual happy hour and its label.
    happyHour_.clear();
    left_->showHappyHour(false);
    DepAyarlari();
    // Without a department the start ends here and reports false: the main menu is not filled and
    // no warning about income groups is shown.
    if (session_.department.isEmpty())
        return false;
    options_->fillMainMenu();
    const QString warn = logic_.undefinedIncomeGroupWarning();
    if (!warn.isEmpty())
        db_.ui().ShowPosMessage(warn, false, 14, QStringLiteral("red"));
    return true;
}

// Applies the session's department to the whole window. When logic_ refuses, a new login is asked
// for and startWork calls this method again; the outer call then just returns, as the inner one
// has done the work.
void TFMain::DepAyarlari()
{
    if (!logic_.DepAyarlari(menu_->typeTab())) {
        if (touchLogin && touchLogin())
            startWork();
        return;
    }
    applySettings();
    menu_->resetGroups();
    tables_->fillDepartmentStrip();
    inMasaGoster_ = true;
    tables_->setHalls(map_.hallTabs());
    inMasaGoster_ = false;
    // Comes after settings, groups and halls, so that a page change reported through the hooks
    // already draws the new department.
    dm_.MRPageDuzenle();
    emit departmentApplied();
}

void TFMain::applySettings()
{
    const ScreenSettings &s = logic_.settings();
    // The configured width is for a 1024-wide screen: the column keeps that share of a
    // wider one (up to 1.6 times, past which the menu needs the room more), but never
    // goes below it. Stretch factors rather than a fixed width, so that the window can
    // still be made smaller again.
    const int leftWidth = std::max(280, s.leftWidth) + 40;
    // A wide setting still leaves the pages their room on a 1024-wide screen.
    const int room = 1024 - 14 - pages_->minimumSizeHint().width();
    // With a setting of 300, leftWidth is 340. If the pages need 600, room is 1024 - 14 - 600 =
    // 410 and the minimum is 340; if they need 750, room is 260 and the floor of 320 applies. The
    // 14 equals the two side margins of 4 plus the spacing of 6 set in the constructor, so these
    // have to change together.
    left_->setMinimumWidth(std::max(320, std::min(leftWidth, room)));
    // For 340 the cap is 544. In a window 1920 wide the stretch factors 340 and 684 would give the
    // column about 630, so the cap applies and the pages get the rest.
    left_->setMaximumWidth(leftWidth * 8 / 5);
    columns_->setStretchFactor(left_, leftWidth);
    columns_->setStretchFactor(pages_, std::max(1, 1024 - leftWidth));
    pages_->tabBar()->setVisible(s.pageTabs);
    tables_->applySettings(s);
    menu_->applySettings(s);
    left_->applySettings(s);
    // Gives each of the five actions its own handler again once the settings are applied. This
    // goes to the pane directly: through TFMain::setActionHandler the Kapat handler, which is
    // already wrapped, would gain one more wrapper at every run.
    for (int a = 0; a < 5; ++a)
        left_->actions()->setActionHandler(Action(a), left_->actions()->handler(Action(a)));
    refreshCheck();
}

// An empty function for Kapat is passed on unwrapped, so that a test for a missing handler still
// works.
void TFMain::setActionHandler(Action a, std::function<void()> fn)
{
    // A payment starts without the manual happy hour and its label.
    if (a == Action::Kapat && fn)
        fn = [this, pay = std::move(fn)] {
            stopHappyHour();
            pay();
        };
    left_->actions()->setActionHandler(a, std::move(fn));
}

void TFMain::stopHappyHour()
{
    happyHour_.clear();
    left_->showHappyHour(false);
}

QPushButton *TFMain::actionButton(Action a) const
{
    return left_->actions()->actionButton(a);
}

MainPage TFMain::currentPage() const
{
    return MainPage(pages_->currentIndex());
}

void TFMain::showPage(MainPage p)
{
    // A new check waiting for its waiter, where the waiter page would list nobody: it
    // keeps the waiter who opened it, and the menu comes instead of an empty page.
    if (p == MainPage::Waiters && dm_.hasCheck() && logic_.waiters().isEmpty()) {
        dm_.setCheckWaiter(session_.waiter);
        p = MainPage::Menu;
    }
    // QTabWidget signals only a real change of index, so a page that is already in front has to be
    // drawn by calling MRChange here.
    if (pages_->currentIndex() != int(p))
        pages_->setCurrentIndex(int(p)); // runs MRChange
    else
        MRChange(int(p));
}

void TFMain::MRChange(int page)
{
    switch (MainPage(page)) {
    case MainPage::Tables:
        MasaGoster();
        break;
    case MainPage::Menu:
        MenuGoster();
        break;
    case MainPage::Waiters:
        GarsonGoster();
        break;
    }
}

// With a check open, a tap on the table tab ends on the menu: setCurrentIndex runs without the
// flag there, so the signal leads through MRChange to MenuGoster. Without a check the map is drawn
// first, and the flag stops the page change from calling this method again.
void TFMain::MasaGoster()
{
    if (dm_.hasCheck()) {
        if (pages_->currentIndex() != int(MainPage::Menu))
            pages_->setCurrentIndex(int(MainPage::Menu));
        return;
    }
    if (session_.department.isEmpty())
        return;
    inMasaGoster_ = true;
    tables_->draw();
    pages_->setCurrentIndex(int(MainPage::Tables));
    inMasaGoster_ = false;
}

void TFMain::MenuGoster()
{
    if (session_.department.isEmpty())
        return;
    menu_->showProducts();
    if (logic_.settings().listEntry && dm_.hasCheck())
        left_->focusLineGrid();
    if (logic_.settings().mars)
        left_->actions()->showMars();
    inMasaGoster_ = true;
    pages_->setCurrentIndex(int(MainPage::Menu));
    inMasaGoster_ = false;
}

void TFMain::GarsonGoster()
{
    waiters_->reload();
    inMasaGoster_ = true;
    pages_->setCurrentIndex(int(MainPage::Waiters));
    inMasaGoster_ = false;
    // Comes last, because the page change may move the focus itself.
    waiters_->waiterPasswordField()->setFocus();
}

void TFMain::NesneKontrol(bool enabled)
{
    left_->actions()->NesneKontrol(enabled);
}

// ---- actions --------------------------------------------------------------------------

void TFMain::discountTouched(bool lineButton)
{
    guarded([&] {
        switch (discounts_.route(lineButton)) {
        case CheckDiscounts::Route::None:
            break;
        case CheckDiscounts::Route::Menu: {
            TFIndirimMenusu d(dm_, discounts_, this);
            d.exec();
            break;
        }
        case CheckDiscounts::Route::Definitions: {
            TFIndirimTanimlari d(discounts_, this);
            d.exec();
            break;
        }
        case CheckDiscounts::Route::MultiCustomer: {
            TFMusteriCokluIndirim d(db_, discounts_, this);
            d.exec();
            break;
        }
        case CheckDiscounts::Route::CustomerCard: {
            const QList<CheckDiscounts::Customer> customers = discounts_.cardCustomers();
            QStringList items;
            for (const CheckDiscounts::Customer &c : customers)
                items << c.name + QStringLiteral("  % ") + QString::number(c.rate);
            const int i = db_.ui().AskChoice(QStringLiteral("Müşteri Cari"), items);
            if (i >= 0 && i < customers.size())
                discounts_.applyCustomerCard(customers[i].id);
            break;
        }
        }
    });
    refreshCheck();
}

// Outside placement mode a touch first clears the happy hour, then lets click_ decide: the check
// is loaded, the table dialog is needed, or nothing came of it. In the last case MasaGoster
// redraws the map, or shows the menu if a check is open.
void TFMain::tableTouched(const QString &key)
{
    if (tables_->map()->placementMode())
        return; // placement mode only selects
    happyHour_.clear();
    guarded([&] {
        switch (click_.click(key)) {
        case TableClick::Outcome::Loaded:
            syncSessionWaiter();
            refreshCheck();
            break;
        case TableClick::Outcome::OpenDialog:
            openTableDialog(key);
            break;
        case TableClick::Outcome::Refused:
        case TableClick::Outcome::Cancelled:
            MasaGoster();
            break;
        }
    });
}

void TFMain::emptyMapTouched()
{
    if (tables_->map()->placementMode())
        return;
    // dm_ settles the page first, which can lead away from the map; the table dialog opens,
    // without a table number, only if the table page is still in front and the right is granted.
    dm_.MRPageDuzenle();
    if (currentPage() == MainPage::Tables && rights_.hasOperationRight(QStringLiteral("CEK ACMA")))
        openTableDialog(QString());
}

// After TableChanged the current check is dropped and dm_ settles the page. After CheckOpened the
// check stays and the screen follows it. With other results, a window left without a check goes
// back to the map, while a check that is still loaded is not touched.
int TFMain::openTableDialog(const QString &tableNo)
{
    TFMasaIslem d(db_, dm_, map_, rights_, session_, tableNo, this);
    d.setCardReader(openMifareFor(db_, &d));
    const int r = runTableDialog(d);
    if (r == TFMasaIslem::TableChanged) {
        MasaGoster();
        dm_.UnloadCheck();
        dm_.MRPageDuzenle();
    } else if (r == TFMasaIslem::CheckOpened) {
        syncSessionWaiter();
        refreshCheck();
    } else if (!dm_.hasCheck()) {
        dm_.UnloadCheck();
        MasaGoster();
    }
    return r;
}

void TFMain::openCashCheck()
{
    if (dm_.hasCheck())
        return;
    guarded([&] {
        dm_.openCashCheck();
        refreshCheck();
    });
}

void TFMain::groupTouched(int index)
{
    menu_->groupTouched(index);
}

void TFMain::productTouched(int index)
{
    menu_->productTouched(index);
}

void TFMain::fillLineMenu(QMenu *m)
{
    left_->fillLineMenu(m);
}

void TFMain::setCheckDialogs(CheckDialogs *dialogs, CancelPayment *cancelPayment)
{
    dm_.dialogs = dialogs;
    dm_.cancelPayment = cancelPayment;
    refreshCheck();
}

void TFMain::letterPicked(int tab)
{
    menu_->letterPicked(tab);
}

void TFMain::typeTabPicked(int tab)
{
    // The tab is stored before DepAyarlari, which reads it back through typeTab. Before a
    // department is known this is all that happens.
    menu_->setTypeTab(tab);
    if (session_.department.isEmpty())
        return;
    DepAyarlari();
    if (dm_.hasCheck())
        MenuGoster();
}

void TFMain::keypad(const QString &key)
{
    menu_->keypad(key);
}

void TFMain::addProductByCode(const QString &code)
{
    left_->addProductByCode(code);
}

void TFMain::barcodeEntered()
{
    left_->barcodeEntered();
}

void TFMain::waiterPasswordEntered()
{
    waiters_->waiterPasswordEntered();
}

// With no check there is nothing to assign a waiter to, so dm_ settles the page instead. An empty
// code from takeWaiter means no waiter was taken, and the check keeps its own.
void TFMain::waiterTouched(int index)
{
    if (!dm_.hasCheck()) {
        dm_.MRPageDuzenle();
        return;
    }
    const QString code = waiters_->takeWaiter(index);
    if (code.isEmpty())
        return;
    dm_.setCheckWaiter(code);
    syncSessionWaiter();
    MenuGoster();
}

// namedWaiter_ is the code whose name session_.waiterName holds. If it is 5 and the session's
// waiter becomes 7, the name of 7 is read once; further calls with 7 return at the first test.
void TFMain::syncSessionWaiter()
{
    if (session_.waiter.isEmpty() || session_.waiter == namedWaiter_)
        return;
    namedWaiter_ = session_.waiter;
    session_.waiterName = WaiterName(db_, session_.waiter);
}

void TFMain::changeCheckWaiter()
{
    // A closed check keeps its waiter. The right is asked before the list is shown, and nothing is
    // changed until the question naming the new waiter is confirmed.
    if (!dm_.hasCheck() || dm_.isClosed())
        return;
    if (!rights_.hasOperationRight(QStringLiteral("GARSON DEGISTIR")))
        return;
    const QList<WaiterEntry> list = logic_.waiters();
    QStringList items;
    for (const WaiterEntry &w : list)
        items << w.code + QStringLiteral("  ") + w.name;
    const int i = db_.ui().AskChoice(QStringLiteral("Garson Seç"), items);
    if (i < 0 || i >= list.size())
        return;
    const WaiterEntry w = list[i];
    if (!db_.ui().ShowPosMessage(QStringLiteral("Garson ") + w.name
                                     + QStringLiteral("\n Olarak Değiştirilecektir; Onaylayınız"),
                                 true, 14, QString()))
        return;
    guarded([&] {
        // The check is saved before the note is written and before the order handler runs, so both
        // follow a check that already carries the new waiter.
        dm_.setCheckWaiter(w.code);
        dm_.SaveCheck();
        dm_.WriteCheckNote(QStringLiteral("Garson : ") + w.name);
        syncSessionWaiter();
        if (db_.settingOn(QStringLiteral("Aksiyon"),
                          QStringLiteral("Adisyonda Garson Değiştirince Çıktı Ver"))
            && left_->actions()->handler(Action::Siparis))
            left_->actions()->handler(Action::Siparis)();
        db_.ui().ShowPosMessage(QStringLiteral("Garson ") + w.name
                                    + QStringLiteral("\n Olarak Değiştirildi"),
                                false, 16, QStringLiteral("red"));
        refreshCheck();
    });
}

void TFMain::refreshCheck()
{
    menu_->showQuantity();
    left_->refresh(bool(roomDialog));
}

void TFMain::tableNameTapped()
{
    if (!renameTable || !dm_.hasCheck() || dm_.isClosed())
        return;
    if (!rights_.hasOperationRight(QStringLiteral("MASA ADI DEGISTIR")))
        return;
    guarded(renameTable);
    refreshCheck();
}

void TFMain::accountTapped(bool customerCode)
{
    if (!roomDialog || !dm_.hasCheck())
        return;
    if (!rights_.hasOperationRight(QStringLiteral("HESAP ALIRKEN ODA SOR")))
        return;
    // "Hesap": the room-number dialog with hotel integration, else the room/account
    // query; the customer code always opens the query.
    const RoomDialog kind = !customerCode && logic_.settings().integrationMode == 0
        ? RoomDialog::RoomNumber
        : RoomDialog::RoomQuery;
    // For example, mode 0 opens RoomNumber from the account field but RoomQuery from the customer
    // code; any other mode opens RoomQuery from both.
    guarded([&] { roomDialog(kind); });
    refreshCheck();
}

// ---- options and menu --------------------------------------------------------------------

bool TFMain::optionsUseSecond() const
{
    return options_->optionsUseSecond();
}

void TFMain::addOption(const QString &first, const QString &second, const QString &right,
                       std::function<void()> fn)
{
    options_->addOption(first, second, right, std::move(fn));
    // The option just added may be the till summary, so its visibility is worked out again after
    // each one.
    left_->setTillSummaryVisible(options_->hasTillSummary());
}

bool TFMain::pickClosedCheck()
{
    return options_->pickClosedCheck();
}

void TFMain::openOptions()
{
    options_->openOptions();
}

int TFMain::openLogList(const std::function<void(TFStdList &)> &drive)
{
    return options_->openLogList(drive);
}

void TFMain::closeEvent(QCloseEvent *e)
{
    if (!MayCloseProgram(db_, session_)) {
        e->ignore();
        return;
    }
    // The current check is dropped unsaved.
    dm_.UnloadCheck();
    e->accept();
}

void TFMain::resizeEvent(QResizeEvent *e)
{
    QMainWindow::resizeEvent(e);
    // The redraw waits for the event loop, when the layout has given the map its new size. Page
    // and check are tested again there, as either may have changed meanwhile; passing this as the
    // context drops the call if the window is gone.
    if (currentPage() == MainPage::Tables && !dm_.hasCheck() && !session_.department.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (currentPage() == MainPage::Tables && !dm_.hasCheck())
                MasaGoster();
        });
}

// ---- what the screen shows -----------------------------------------------------------

TFMasaMap *TFMain::map() const
{
    // The getters from here on return widgets and texts that belong to the panes, so callers must
    // not delete the widgets.
    return tables_->map();
}

QTabBar *TFMain::hallTabs() const
{
    return tables_->hallTabs();
}

QList<QPushButton *> TFMain::groupButtons() const
{
    return menu_->groupButtons();
}

QList<QPushButton *> TFMain::productButtons() const
{
    return menu_->productButtons();
}

QList<QPushButton *> TFMain::waiterButtons() const
{
    return waiters_->waiterButtons();
}

QList<QPushButton *> TFMain::departmentButtons() const
{
    return tables_->departmentButtons();
}

QTableView *TFMain::lineGrid() const
{
    return left_->lineGrid();
}

QLineEdit *TFMain::quantityField() const
{
    return menu_->quantityField();
}

QLineEdit *TFMain::barcodeField() const
{
    return left_->barcodeField();
}

QLineEdit *TFMain::waiterPasswordField() const
{
    return waiters_->waiterPasswordField();
}

QLabel *TFMain::totalLabel() const
{
    return left_->totalLabel();
}

QLabel *TFMain::printerPicture() const
{
    return left_->printerPicture();
}

QLabel *TFMain::callerIdPicture() const
{
    return left_->callerIdPicture();
}

QLabel *TFMain::usdTotalLabel() const
{
    return left_->usdTotalLabel();
}

QLabel *TFMain::eurTotalLabel() const
{
    return left_->eurTotalLabel();
}

QLabel *TFMain::tableLabel() const
{
    return left_->tableLabel();
}

QStringList TFMain::productTexts() const
{
    return menu_->productTexts();
}

const QList<MenuProduct> &TFMain::productList() const
{
    return menu_->productList();
}

} // namespace zadu
