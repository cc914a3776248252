#pragma once

// The main window's left column: the current check's header (table, persons, dates,
// account, customer), discount and service, the waiter / department / cashier labels
// with the clock and the till summary, the totals in three currencies, the action
// buttons (ActionPane), the person tabs, the line grid and the barcode panel.
//
// refresh() draws everything from the current check; it is the only writer of the
// labels, so that what the pane shows is always the check as the check module holds it.
// The pane changes the check only through TFDM, inside the context's guarded runner, and
// redraws through the context's refreshCheck afterwards.
//
// The hooks are the window's handlers; a hook left empty makes its control do nothing.

#include "mainpanes.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabBar;
class QTableView;
class QTimer;

namespace zadu {

class ActionPane;
class CheckLineModel;
struct ScreenSettings;

class CheckPane : public QWidget, private PaneContext
{
    Q_OBJECT
public:
    CheckPane(const MainContext &ctx, QWidget *parent);

    std::function<void()> openOptions; // "&Opsiyonlar"
    std::function<void()> changeWaiter; // the waiter label
    std::function<void()> showTables; // the clock
    std::function<void(bool customerCode)> accountTapped; // "Hesap" or the customer code
    std::function<void()> tableNameTapped; // the table number or its caption
    std::function<void()> tillSummaryTapped; // "Kasa Hesap"
    std::function<void(bool lineButton)> discountTouched; // "&İndirim" / "Satır İndirimi"

    ActionPane *actions() const { return actions_; }
    void applySettings(const ScreenSettings &s);
    // roomDialogs: the account fields open the room dialogs (else they are plain text).
    void refresh(bool roomDialogs);
    void showHappyHour(bool on);
    void setTillSummaryVisible(bool on);
    // With list entry: the line grid takes the focus, on its first row.
    void focusLineGrid();

    // A product code (or barcode) typed into the empty last row of the line grid.
    void addProductByCode(const QString &code);
    void barcodeEntered();
    // The line grid's pop-up menu for the current line.
    void fillLineMenu(QMenu *m);

    QTableView *lineGrid() const { return grid_; }
    QLineEdit *barcodeField() const { return barcode_; }
    QLabel *totalLabel() const { return total_; }
    QLabel *printerPicture() const { return printerPicture_; }
    // The caller-ID picture: hidden unless caller ID is on (the delivery screens show it).
    QLabel *callerIdPicture() const { return callerIdPicture_; }
    QLabel *usdTotalLabel() const { return usdTotal_; }
    QLabel *eurTotalLabel() const { return eurTotal_; }
    QLabel *tableLabel() const { return tableNo_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void afterLineAction(bool changed);
    void updateClock();

    ActionPane *actions_ = nullptr;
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
    QPushButton *lineDiscount_ = nullptr;
    QLabel *printerPicture_ = nullptr;
    QLabel *callerIdPicture_ = nullptr;
    QPushButton *tillSummary_ = nullptr;
    QPushButton *clock_ = nullptr;
    QTabBar *personTabs_ = nullptr;
    QTableView *grid_ = nullptr;
    CheckLineModel *model_ = nullptr;
    QWidget *barcodePanel_ = nullptr;
    QLineEdit *barcode_ = nullptr;
    QPushButton *defineBarcode_ = nullptr;
    QTimer *clockTimer_ = nullptr;
};

} // namespace zadu
