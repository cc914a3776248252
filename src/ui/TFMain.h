#pragma once

// The terminal's working window: the current check on the left (header, discount and
// service, labels, action buttons, person tabs, line grid, barcode panel) and the pages
// "Masa" (table map), "Menü" (groups, products, keypad) and "Garson" (waiters) on the
// right.
//
// Page logic (MRPageDuzenle): in table mode the table page while no check is current,
// the menu page while one is; outside table mode always the menu page.
//
// Buttons whose work belongs to other parts of the program ("&Sipariş", "&Kapat",
// "&Adisyon", "&F", "P") stay hidden until a handler is connected with
// setActionHandler; options and menu items likewise join through addOption.

#include "check/mainscreen.h"
#include "check/session.h"
#include "check/tablemap.h"
#include "check/tfdm.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPushButton;
class QScrollArea;
class QTabBar;
class QTabWidget;
class QTableView;
class QTimer;

namespace zadu {

class Gateway;
struct Session;
class TFMasaIslem;
class TFStdList;
class TFMasaMap;
class CheckLineModel;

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
    LoginValues &login() { return login_; }
    MainScreenLogic &logic() { return logic_; }
    TableMap &tableMap() { return map_; }

    // ---- hooks for the rest of the program ---------------------------------------------
    enum class Action { Siparis, Kapat, Adisyon, F, Paket };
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

    // ---- the start and the department --------------------------------------------------
    // After login: copies the login values, applies the department settings and shows
    // the page for the state. False when no department is chosen.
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
    void tableNameTapped();
    // "Log Listesi" (after the system password): the audit rows, newest first, read
    // only. drive, when given, gets the shown list instead of a modal run (tests).
    int openLogList(const std::function<void(TFStdList &)> &drive = {});
    void accountTapped(bool customerCode);

    // ---- what the screen shows (tests read these) -------------------------------------
    TFMasaMap *map() const { return mapWidget_; }
    QTabWidget *pages() const { return pages_; }
    QTabBar *hallTabs() const { return hallTabs_; }
    QList<QPushButton *> groupButtons() const { return groupButtons_; }
    QList<QPushButton *> productButtons() const { return productButtons_; }
    QList<QPushButton *> waiterButtons() const { return waiterButtons_; }
    QList<QPushButton *> departmentButtons() const { return deptButtons_; }
    QTableView *lineGrid() const { return grid_; }
    QLineEdit *quantityField() const { return quantity_; }
    QLineEdit *barcodeField() const { return barcode_; }
    QLineEdit *waiterPasswordField() const { return waiterPassword_; }
    QLabel *totalLabel() const { return total_; }
    // The printer picture of print-server mode; hidden until the scanner runs.
    QLabel *printerPicture() const { return printerPicture_; }
    QLabel *usdTotalLabel() const { return usdTotal_; }
    QLabel *eurTotalLabel() const { return eurTotal_; }
    QLabel *tableLabel() const { return tableNo_; }
    QPushButton *button(const QString &text) const;
    // The product button texts in order.
    QStringList productTexts() const;
    const QList<MenuProduct> &productList() const { return products_; }

signals:
    // The department settings were applied (after a login or a department change).
    void departmentApplied();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    struct Option
    {
        QString first, second, right;
        std::function<void()> fn;
    };
    void buildLeft(QWidget *left);
    void buildTablePage(QWidget *page);
    void buildMenuPage(QWidget *page);
    void buildWaiterPage(QWidget *page);
    void applySettings();
    void fillGroupGrid();
    // How many group buttons the grid shows at once: at most three rows of touch-sized
    // buttons, since more would push the keypad off a 1024 × 768 screen.
    int groupButtonSlots() const;
    void fillProductGrid();
    void fillWaiterGrid();
    // How many waiter buttons the page shows at once, and pages by: the step setting,
    // cut to the grid, since a larger step would skip the waiters between.
    int waiterSlots() const;
    void fillDepartmentStrip();
    void fillMainMenu();
    void reloadProducts(bool force);
    void afterLineAction(bool changed);
    void guarded(const std::function<void()> &fn);
    void updateClock();
    void builtInOptions();
    // Picks one of checks (title over the list) and makes it the current check; an open
    // current check is saved and put away first. False when none was loaded.
    bool loadPickedCheck(const QString &title, const QList<TableCheck> &checks);
    // The option that shows the till summary ("KASA TOPLAM"), when one was added.
    const Option *tillSummaryOption() const;
    MapGeometry mapGeometry() const;
    void loadPictureFiles();
    void syncSessionWaiter();

    Gateway &db_;
    Session &session_;
    LoginValues login_;
    SessionRights rights_;
    TFDM dm_;
    MainScreenLogic logic_;
    TableMap map_;
    TableClick click_;

    std::function<void()> handlers_[5];
    QList<Option> options_;
    QList<Option> builtIn_;

    QHBoxLayout *columns_ = nullptr; // the left column and the pages
    // Left side.
    QWidget *left_ = nullptr;
    QLabel *tableNo_ = nullptr;
    QLabel *persons_ = nullptr;
    QLabel *date_ = nullptr;
    QLabel *opened_ = nullptr;
    QLabel *customer_ = nullptr;
    QLabel *tableCaption_ = nullptr;
    QLabel *checkType_ = nullptr;
    QPushButton *account_ = nullptr;
    QPushButton *customerCode_ = nullptr;
    QLabel *total_ = nullptr;
    QLabel *usdTotal_ = nullptr;
    QLabel *eurTotal_ = nullptr;
    QCheckBox *fisli_ = nullptr;
    QLineEdit *personsEdit_ = nullptr;
    QWidget *discountPanel_ = nullptr;
    QComboBox *serviceRate_ = nullptr;
    QComboBox *discountRate_ = nullptr;
    QLabel *serviceAmount_ = nullptr;
    QLabel *discountAmount_ = nullptr;
    QPushButton *netTotal_ = nullptr;
    QPushButton *waiterLabel_ = nullptr;
    QLabel *cashierLabel_ = nullptr;
    QPushButton *deptLabel_ = nullptr;
    QLabel *happyHour_ = nullptr;
    QLabel *printerPicture_ = nullptr;
    QPushButton *tillSummary_ = nullptr;
    QPushButton *clock_ = nullptr;
    QPushButton *actions_[5] = {};
    QPushButton *sil_ = nullptr;
    QPushButton *azalt_ = nullptr;
    QPushButton *artir_ = nullptr;
    QPushButton *ekIstek_ = nullptr;
    QPushButton *iade_ = nullptr;
    QPushButton *vazgec_ = nullptr;
    QLineEdit *lineText_ = nullptr;
    QTabBar *personTabs_ = nullptr;
    QTableView *grid_ = nullptr;
    CheckLineModel *model_ = nullptr;
    QWidget *barcodePanel_ = nullptr;
    QLineEdit *barcode_ = nullptr;
    QPushButton *defineBarcode_ = nullptr;

    // Right side.
    QTabWidget *pages_ = nullptr;
    QTabBar *hallTabs_ = nullptr;
    QScrollArea *mapScroll_ = nullptr;
    TFMasaMap *mapWidget_ = nullptr;
    QWidget *deptStrip_ = nullptr;
    QHBoxLayout *deptStripLayout_ = nullptr;
    QList<QPushButton *> deptButtons_;
    QPushButton *cashButton_ = nullptr;
    QCheckBox *placement_ = nullptr;

    QTabBar *typeTabs_ = nullptr;
    QWidget *letterTabs_ = nullptr;
    QGridLayout *groupGrid_ = nullptr;
    QGridLayout *productGrid_ = nullptr;
    QList<QPushButton *> groupButtons_;
    QList<QPushButton *> productButtons_;
    QLineEdit *quantity_ = nullptr;
    QWidget *keypad_ = nullptr;
    QPushButton *zKey_ = nullptr;
    QPushButton *decimalKey_ = nullptr;
    QPushButton *oneHalfKey_ = nullptr;

    QLineEdit *waiterPassword_ = nullptr;
    QGridLayout *waiterGrid_ = nullptr;
    QList<QPushButton *> waiterButtons_;
    QLabel *waiterMessage_ = nullptr;

    QTimer *clockTimer_ = nullptr;

    // Page state.
    int typeTab_ = 0;
    int groupIndex_ = 0; // the group whose products are shown
    int groupOffset_ = 0;
    int productOffset_ = 0;
    int waiterOffset_ = 0;
    QString productFilterKey_;
    QList<MenuProduct> products_;
    QList<WaiterEntry> waiters_;
    QString armedWaiter_;
    QString currentHall_;
    bool inMasaGoster_ = false;
};

} // namespace zadu
