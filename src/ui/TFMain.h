#pragma once

// The terminal's working window: the current check on the left (CheckPane: header,
// discount and service, labels, action buttons, person tabs, line grid, barcode panel)
// and the pages "Masa" (TableMapPane), "Menü" (ProductPane: groups, products, keypad)
// and "Garson" (WaiterPane) on the right; the options and the menu bar are MainOptions.
// The window owns the check module and the panes, and wires them: every handler that
// moves between pages or opens a dialog of the window stays here.
//
// Page logic (MRPageDuzenle): in table mode the table page while no check is current,
// the menu page while one is; outside table mode always the menu page.
//
// Buttons whose work belongs to other parts of the program ("&Sipariş", "&Kapat",
// "&Adisyon", "&F", "P") stay hidden until a handler is connected with
// setActionHandler; options and menu items likewise join through addOption.

#include "actionpane.h"
#include "check/checkdiscounts.h"
#include "check/happyhour.h"
#include "check/mainscreen.h"
#include "check/session.h"
#include "check/tablemap.h"
#include "check/tfdm.h"
#include "mainpanes.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QTabBar;
class QTabWidget;
class QTableView;

namespace zadu {

class Gateway;
struct Session;
class TFMasaIslem;
class TFStdList;
class TFMasaMap;
class CheckPane;
class MainOptions;
class ProductPane;
class TableMapPane;
class WaiterPane;

// The operation rights of the login, as the check code asks for them.
class SessionRights : public Rights
{
public:
    SessionRights(Gateway &db, Session &s)
        : db_(db)
        , s_(s)
    {
    }
    bool hasOperationRight(const QString &operation) override;
    bool askNamedPassword(const QString &name) override;

private:
    Gateway &db_;
    Session &s_;
};

class TFMain : public QMainWindow
{
    Q_OBJECT
public:
    TFMain(Gateway &db, Session &session, QWidget *parent = nullptr);
    ~TFMain() override;

    TFDM &dm() { return dm_; }
    Session &session() { return session_; }
    // The happy-hour rule of dm's price hook and the "HH" switch.
    HappyHour &happyHour() { return happyHour_; }
    CheckDiscounts &discounts() { return discounts_; }
    MainScreenLogic &logic() { return logic_; }
    TableMap &tableMap() { return map_; }

    // ---- hooks for the rest of the program ---------------------------------------------
    using Action = MainAction;
    // Connects a button; an empty function hides it again.
    void setActionHandler(Action a, std::function<void()> fn);
    QPushButton *actionButton(Action a) const;
    // An entry of the options dialogs: the caption in the first and in the second
    // dialog (empty = not in that dialog), the operation right it needs (empty = none).
    void addOption(const QString &first, const QString &second, const QString &right,
                   std::function<void()> fn);
    // The dialogs of the line operations and the payment step of the closed-check
    // cancel. Set once by the terminal's composition; without them the operations that
    // need a dialog ("İade", "Ek İstek", the cancel of a sent line ...) are not offered.
    void setCheckDialogs(CheckDialogs *dialogs, CancelPayment *cancelPayment);
    // The touch login (department choice); true when someone logged in.
    std::function<bool()> touchLogin;
    // "Yetki Kontrol": asks a waiter code and makes that waiter current; true when given.
    std::function<bool()> askWaiterPassword;
    // The hall, table and waiter definitions (the menu asks their named password
    // first); the definitions screen by default.
    std::function<void()> openHallDefinitions;
    // Adds the menus of the other parts of the program (users, settings, reports ...)
    // each time the main menu is rebuilt; system is the "Sistem" menu.
    std::function<void(QMenuBar *bar, QMenu *system)> extendMenuBar;
    // The rename-table dialog, opened by touching the table number of an open check
    // (right "MASA ADI DEGISTIR"); not connected = the number is plain text.
    std::function<void()> renameTable;
    // The room dialogs, opened by touching "Hesap" or the customer code (right "HESAP
    // ALIRKEN ODA SOR").
    enum class RoomDialog { RoomNumber, RoomQuery };
    std::function<void(RoomDialog)> roomDialog;
    // Runs the table dialog (exec by default; tests drive it directly).
    std::function<int(TFMasaIslem &)> runTableDialog;
    // The payment close of the current check when a split moved all its lines to
    // sub-checks ("&Kapat" refuses a check without lines); set with the payment.
    std::function<void()> closeEmptiedCheck;
    // The manual happy hour off and its label hidden, as when a payment starts.
    void stopHappyHour();

    // ---- the start and the department --------------------------------------------------
    // After login: applies the department settings and shows the page for the state.
    // False when no department is chosen.
    bool startWork();
    void DepAyarlari();
    void MRChange(int page);
    void MasaGoster();
    void MenuGoster();
    void GarsonGoster();
    void NesneKontrol(bool enabled);
    void showPage(MainPage p);
    MainPage currentPage() const;

    // ---- actions (the handlers of the controls) ---------------------------------------
    void tableTouched(const QString &key);
    void emptyMapTouched();
    int openTableDialog(const QString &tableNo);
    void openCashCheck();
    void groupTouched(int index);
    void productTouched(int index);
    void letterPicked(int tab);
    void typeTabPicked(int tab);
    void keypad(const QString &key);
    void barcodeEntered();
    // A product code (or barcode) typed into the empty last row of the line grid.
    void addProductByCode(const QString &code);
    void waiterPasswordEntered();
    void waiterTouched(int index);
    void changeCheckWaiter();
    void openOptions();
    // Which options dialog "&Opsiyonlar" opens: the second ("İşlem Seçiniz") or the first.
    bool optionsUseSecond() const;
    // Makes a closed check of the department current: the current check when it is
    // closed, else the one picked from "Kapalı Adisyon Listesi" (an open current check is
    // saved and put away first). False when none was picked.
    bool pickClosedCheck();
    // The line grid's pop-up menu for the current line.
    void fillLineMenu(QMenu *m);
    void refreshCheck();
    // The session's waiter name follows its waiter, after the check code changed it.
    void syncSessionWaiter();
    void tableNameTapped();
    // "Log Listesi" (after the system password): the audit rows, newest first, read
    // only. drive, when given, gets the shown list instead of a modal run (tests).
    int openLogList(const std::function<void(TFStdList &)> &drive = {});
    void accountTapped(bool customerCode);
    // "&İndirim" (lineButton false) and "Satır İndirimi": the dialog their route leads to.
    void discountTouched(bool lineButton);

    // ---- what the screen shows (tests read these) -------------------------------------
    TFMasaMap *map() const;
    QTabWidget *pages() const { return pages_; }
    QTabBar *hallTabs() const;
    QList<QPushButton *> groupButtons() const;
    QList<QPushButton *> productButtons() const;
    QList<QPushButton *> waiterButtons() const;
    QList<QPushButton *> departmentButtons() const;
    QTableView *lineGrid() const;
    QLineEdit *quantityField() const;
    QLineEdit *barcodeField() const;
    QLineEdit *waiterPasswordField() const;
    QLabel *totalLabel() const;
    // The printer picture of print-server mode; hidden until the scanner runs.
    QLabel *printerPicture() const;
    // The caller-ID picture; hidden unless caller ID is on.
    QLabel *callerIdPicture() const;
    QLabel *usdTotalLabel() const;
    QLabel *eurTotalLabel() const;
    QLabel *tableLabel() const;
    QPushButton *button(const QString &text) const;
    // The product button texts in order.
    QStringList productTexts() const;
    const QList<MenuProduct> &productList() const;

signals:
    // The department settings were applied (after a login or a department change).
    void departmentApplied();

protected:
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void applySettings();
    void guarded(const std::function<void()> &fn);

    Gateway &db_;
    Session &session_;
    SessionRights rights_;
    TFDM dm_;
    HappyHour happyHour_;
    CheckDiscounts discounts_;
    MainScreenLogic logic_;
    TableMap map_;
    TableClick click_;
    MainContext ctx_;
    std::unique_ptr<MainOptions> options_;

    QHBoxLayout *columns_ = nullptr; // the left column and the pages
    CheckPane *left_ = nullptr;
    QTabWidget *pages_ = nullptr;
    TableMapPane *tables_ = nullptr;
    ProductPane *menu_ = nullptr;
    WaiterPane *waiters_ = nullptr;

    bool inMasaGoster_ = false;
    // The waiter whose name session_.waiterName holds.
    QString namedWaiter_;
};

} // namespace zadu
