/*
 * Builds the check column, wires its controls and redraws it from the check that TFDM holds. A tap
 * or typed code runs a handler that either calls one of the window's hooks or changes the check
 * through TFDM; the line operations then end in afterLineAction, which asks the context for a
 * redraw. That redraw comes back through refresh, which fills the labels, reloads the line model
 * and restores the selected row. The grid's selection and TFDM's current line follow each other,
 * because the line operations take no row and act on the current one. applySettings decides which
 * panels are visible and how the grid may be edited.
 */
#include "checkpane.h"

#include "TFMainLines.h"
#include "actionpane.h"
#include "check/mainscreen.h"
#include "check/tfdm.h"
#include "check/totals.h"
#include "db/gateway.h"
#include "login/session.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zadu {

using namespace mainpane;

namespace {

const QStringList kRates
    = {QStringLiteral("0"),  QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("15"),
       QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100")};

} // namespace

// Creates the widgets from top to bottom and connects them, but draws no check: the check's fields
// stay blank until refresh runs. The hooks are tested at the moment of a tap and not here, so the
// window can set them after construction. The widgets hang below this pane in Qt's parent tree and
// are deleted with it.
CheckPane::CheckPane(const MainContext &ctx, QWidget *parent)
    : QWidget(parent)
    , PaneContext(ctx)
{
    QWidget *left = this;
    auto *v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    auto *head = new QWidget(left);
    head->setObjectName(QStringLiteral("checkHeader"));
    // The id selector keeps the background on the header itself; a bare rule would also be
    // inherited by the labels and buttons inside it.
    head->setStyleSheet(QStringLiteral("#checkHeader{background:#eceff1;border-radius:6px}"));
    auto *g = new QGridLayout(head);
    g->setContentsMargins(6, 2, 6, 3);
    g->setVerticalSpacing(0);
    tableNo_ = valueLabel(head, "tableNo", 18);
    persons_ = valueLabel(head, "persons", 13);
    date_ = valueLabel(head, "date", 11);
    opened_ = valueLabel(head, "opened", 11);
    customer_ = valueLabel(head, "customer", 11);
    tableCaption_ = caption(QStringLiteral("Masa"), head);
    g->addWidget(tableCaption_, 0, 0);
    g->addWidget(tableNo_, 0, 1);
    g->addWidget(caption(QStringLiteral("Kişi"), head), 0, 2);
    g->addWidget(persons_, 0, 3);
    g->addWidget(date_, 1, 0, 1, 2);
    g->addWidget(opened_, 1, 2, 1, 2);
    // "Hesap" (MODANO), the check type and MUSTERIKODU; the two account fields open the
    // room dialogs when those are connected.
    auto headerButton = [&](const char *name) {
        auto *b = new QPushButton(head);
        b->setObjectName(QString::fromLatin1(name));
        b->setFlat(true);
        // A tap leaves the keyboard focus where it was, so it does not end an entry in progress in
        // another field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(26);
        // The Ignored width takes the text out of the column's width calculation, so a long
        // account or customer code is cut instead of widening the header. refresh repeats the
        // customer code as a tooltip for that reason.
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setStyleSheet(QStringLiteral("text-align:left;padding:0 2px"));
        setTouchFont(b, 11, true);
        return b;
    };
    account_ = headerButton("account");
    customerCode_ = headerButton("customerCode");
    checkType_ = valueLabel(head, "checkType", 11);
    // Both buttons share one hook and differ only in its argument: false for the account, true for
    // the customer code.
    connect(account_, &QPushButton::clicked, this, [this] {
        if (accountTapped)
            accountTapped(false);
    });
    connect(customerCode_, &QPushButton::clicked, this, [this] {
        if (accountTapped)
            accountTapped(true);
    });
    g->addWidget(caption(QStringLiteral("Hesap"), head), 2, 0);
    g->addWidget(account_, 2, 1);
    g->addWidget(checkType_, 2, 2);
    g->addWidget(customerCode_, 2, 3);
    g->addWidget(customer_, 4, 0, 1, 4);
    // The caller-ID picture, in the header's right corner beside the persons and the
    // opening time: it makes neither the header taller nor the labels below.
    callerIdPicture_ = new QLabel(head);
    callerIdPicture_->setObjectName(QStringLiteral("callerIdPicture"));
    callerIdPicture_->setAlignment(Qt::AlignCenter);
    callerIdPicture_->hide();
    g->addWidget(callerIdPicture_, 0, 3, 2, 1, Qt::AlignRight | Qt::AlignVCenter);
    customer_->hide(); // shown with a customer name only
    // The table number (and its caption) renames the table when that dialog is connected.
    tableNo_->installEventFilter(this);
    tableCaption_->installEventFilter(this);
    fisli_ = new QCheckBox(QStringLiteral("FISLI"), head);
    // Display only: refresh sets the tick from the check's FISLI field, and the user cannot change
    // it.
    fisli_->setEnabled(false);
    personsEdit_ = new QLineEdit(head);
    personsEdit_->setObjectName(QStringLiteral("personsEdit"));
    personsEdit_->setMaximumWidth(60);
    personsEdit_->setMinimumHeight(kLeftTouch);
    // editingFinished comes on Return and also when the field loses focus, so this can run without
    // any change made by the user.
    connect(personsEdit_, &QLineEdit::editingFinished, this, [this] {
        if (!dm_.hasCheck())
            return;
        bool ok = false;
        const int n = personsEdit_->text().toInt(&ok);
        // Text that is not a whole number, the empty text included, gives ok == false and changes
        // nothing. An unchanged number is skipped as well: with KISI at 4, leaving the field on
        // "4" neither writes the header nor redraws.
        if (ok && n != dm_.header().integer(QStringLiteral("KISI"))) {
            dm_.header().set(QStringLiteral("KISI"), n);
            refreshCheck();
        }
    });
    auto *opts = makeTouchButton(QStringLiteral("&Opsiyonlar"), head, 120, kLeftTouch, kMainPt,
                                 TouchCaption::Wrap);
    connect(opts, &QPushButton::clicked, this, [this] {
        if (openOptions)
            openOptions();
    });
    auto *row = new QHBoxLayout;
    row->addWidget(opts, 1);
    row->addWidget(fisli_);
    row->addWidget(personsEdit_);
    g->addLayout(row, 5, 0, 1, 4);
    v->addWidget(head);

    // Discount and service.
    discountPanel_ = new QWidget(left);
    discountPanel_->setObjectName(QStringLiteral("discountPanel"));
    auto *dg = new QGridLayout(discountPanel_);
    dg->setContentsMargins(0, 0, 0, 0);
    // Compact rows: with the panel on, the line grid must keep its share at 1024 × 768.
    dg->setVerticalSpacing(2);
    serviceRate_ = new QComboBox(discountPanel_);
    serviceRate_->setObjectName(QStringLiteral("serviceRate"));
    discountRate_ = new QComboBox(discountPanel_);
    discountRate_->setObjectName(QStringLiteral("discountRate"));
    for (QComboBox *c : {serviceRate_, discountRate_}) {
        c->addItems(kRates);
        c->setFixedHeight(kLeftTouch - 10);
        c->setFixedWidth(62);
        setTouchFont(c, 12);
    }
    serviceAmount_ = valueLabel(discountPanel_, "serviceAmount", 10);
    discountAmount_ = valueLabel(discountPanel_, "discountAmount", 10);
    // Four columns in the fixed-width left column: the amounts and the net total give
    // way (the button wraps its caption) before the captions are cut.
    netTotal_ = makeTouchButton(QStringLiteral("Net Toplam"), discountPanel_, 64, kLeftTouch,
                                kMainPt, TouchCaption::Wrap);
    netTotal_->setMaximumWidth(80);
    netTotal_->setMinimumHeight(kLeftTouch - 10); // "&İndirim" sits below it
    setTouchFont(netTotal_, 10, true);
    netTotal_->setMaximumWidth(92);
    netTotal_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (QLabel *l : {serviceAmount_, discountAmount_})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // "Ser&vis" is the service rate's mnemonic (Alt+V), not a literal ampersand.
    QLabel *serviceCaption = caption(QStringLiteral("Ser&vis"), discountPanel_);
    // The buddy is what makes the mnemonic work: it sends Alt+V to the list, and without one
    // QLabel would show the ampersand as text.
    serviceCaption->setBuddy(serviceRate_);
    dg->addWidget(serviceCaption, 0, 0);
    dg->addWidget(serviceRate_, 0, 1);
    dg->addWidget(serviceAmount_, 0, 2);
    dg->addWidget(caption(QStringLiteral("Satır İndirim"), discountPanel_), 1, 0);
    dg->addWidget(discountRate_, 1, 1);
    dg->addWidget(discountAmount_, 1, 2);
    dg->addWidget(netTotal_, 0, 3);
    // Beside the rates, as low as their lists, so that the line grid keeps its room.
    QPushButton *discount = makeTouchButton(QStringLiteral("&İndirim"), discountPanel_, 64,
                                            kLeftTouch - 10, 11, TouchCaption::Wrap);
    discount->setObjectName(QStringLiteral("discountButton"));
    discount->setMaximumWidth(80);
    lineDiscount_ = makeTouchButton(QStringLiteral("Satır İndirimi"), discountPanel_, 56,
                                    kLeftTouch - 10, 11, TouchCaption::Wrap);
    lineDiscount_->setObjectName(QStringLiteral("lineDiscountButton"));
    lineDiscount_->hide();
    dg->addWidget(discount, 1, 3);
    dg->addWidget(lineDiscount_, 0, 4, 2, 1);
    // One hook again serves two buttons: false stands for the discount button, true for the line
    // discount button, which stays hidden until applySettings shows it.
    connect(discount, &QPushButton::clicked, this, [this] {
        if (discountTouched)
            discountTouched(false);
    });
    connect(lineDiscount_, &QPushButton::clicked, this, [this] {
        if (discountTouched)
            discountTouched(true);
    });
    // The amounts' column takes the spare width, since their labels ask for none of their own.
    dg->setColumnStretch(2, 1);
    // textActivated fires only on a choice by the user. A signal that also follows changes made by
    // the program would fire when refresh sets the list, and would write the rate back into the
    // check on a redraw. The rate is set before the total is worked out, so that the total already
    // includes it.
    connect(serviceRate_, &QComboBox::textActivated, this, [this](const QString &t) {
        guarded([&] {
            dm_.setServisOran(t.toDouble());
            dm_.AdisyonToplamHesapla();
        });
    });
    connect(discountRate_, &QComboBox::textActivated, this,
            [this](const QString &t) { guarded([&] { dm_.setIndOran(t.toDouble()); }); });
    connect(netTotal_, &QPushButton::clicked, this,
            [this] { guarded([&] { dm_.AdisyonToplamHesapla(); }); });
    v->addWidget(discountPanel_);

    // Labels: waiter and department, then cashier, clock and the till summary.
    auto *labels = new QGridLayout;
    labels->setSpacing(2);
    waiterLabel_ = makeTouchButton(QStringLiteral("Garson  "), left, 60, kLeftTouch, kMainPt,
                                   TouchCaption::Wrap);
    waiterLabel_->setObjectName(QStringLiteral("waiterLabel"));
    connect(waiterLabel_, &QPushButton::clicked, this, [this] {
        if (changeWaiter)
            changeWaiter();
    });
    cashierLabel_ = valueLabel(left, "cashierLabel", 11);
    // A long cashier name must not widen the fixed-width column: it wraps instead.
    cashierLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cashierLabel_->setWordWrap(true);
    deptLabel_ = makeTouchButton(QStringLiteral("Dept"), left, 60, kLeftTouch, kMainPt,
                                 TouchCaption::Wrap);
    deptLabel_->setObjectName(QStringLiteral("deptLabel"));
    connect(deptLabel_, &QPushButton::clicked, this, [this] {
        db_.ui().ShowPosMessage(QStringLiteral("Adisyon Printerin Adi : ") + db_.host().osUser,
                                false, 14, QString());
    });
    happyHour_ = new QLabel(QStringLiteral("Happy Hour Devrede"), left);
    happyHour_->setAlignment(Qt::AlignCenter);
    happyHour_->setStyleSheet(QStringLiteral("color:white;background:#ad1457;padding:2px"));
    happyHour_->hide();
    clock_ = makeTouchButton(QString(), left, 60, kLeftTouch, kMainPt, TouchCaption::Wrap);
    clock_->setObjectName(QStringLiteral("clock"));
    connect(clock_, &QPushButton::clicked, this, [this] {
        if (showTables)
            showTables();
    });
    // "Kasa Hesap": the till summary, where the payment screens offer it as an option.
    tillSummary_ = makeTouchButton(QStringLiteral("Kasa Hesap"), left, 60, kLeftTouch, kMainPt,
                                   TouchCaption::Wrap);
    tillSummary_->setObjectName(QStringLiteral("tillSummary"));
    // Stays hidden until setTillSummaryVisible turns it on; neither refresh nor applySettings
    // touches it.
    tillSummary_->hide();
    connect(tillSummary_, &QPushButton::clicked, this, [this] {
        if (tillSummaryTapped)
            tillSummaryTapped();
    });
    // Six columns: two halves in the first row, three thirds in the second.
    labels->addWidget(waiterLabel_, 0, 0, 1, 3);
    labels->addWidget(deptLabel_, 0, 3, 1, 3);
    labels->addWidget(cashierLabel_, 1, 0, 1, 2);
    labels->addWidget(clock_, 1, 2, 1, 2);
    labels->addWidget(tillSummary_, 1, 4, 1, 2);
    labels->addWidget(happyHour_, 2, 0, 1, 5);
    // Shown while this terminal prints for the hand-held terminals (print-server mode).
    printerPicture_ = new QLabel(left);
    printerPicture_->setObjectName(QStringLiteral("printerPicture"));
    printerPicture_->setAlignment(Qt::AlignCenter);
    printerPicture_->hide();
    labels->addWidget(printerPicture_, 2, 5);
    for (int c = 0; c < 6; ++c)
        labels->setColumnStretch(c, 1);
    v->addLayout(labels);

    // The net total, and beside it, one above the other, the same in the two foreign
    // currencies of the terminal's exchange rates (USDTOPLAM, EUROTOPLAM).
    auto *totals = new QWidget(left);
    totals->setObjectName(QStringLiteral("totals"));
    totals->setAttribute(Qt::WA_StyledBackground, true);
    // As in the header, the id selector limits the dark background to this box, while the labels
    // inside set their own colours.
    totals->setStyleSheet(QStringLiteral("#totals{background:#263238;border-radius:4px}"));
    auto *th = new QHBoxLayout(totals);
    th->setContentsMargins(6, 2, 4, 2);
    auto *fx = new QVBoxLayout;
    fx->setSpacing(0);
    usdTotal_ = valueLabel(totals, "usdTotal", 10);
    eurTotal_ = valueLabel(totals, "eurTotal", 10);
    for (QLabel *l : {usdTotal_, eurTotal_}) {
        l->setStyleSheet(QStringLiteral("color:#b0bec5"));
        fx->addWidget(l);
    }
    th->addLayout(fx);
    total_ = new QLabel(totals);
    total_->setObjectName(QStringLiteral("total"));
    total_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTouchFont(total_, 22, true);
    total_->setStyleSheet(QStringLiteral("color:#ffeb3b;padding:2px"));
    th->addWidget(total_, 1);
    v->addWidget(totals);

    // Created before the grid, whose selection handler passes the line's text on to it.
    actions_ = new ActionPane(ctx_, left);
    v->addWidget(actions_);

    personTabs_ = new QTabBar(left);
    personTabs_->setObjectName(QStringLiteral("personTabs"));
    // A tab's index is also its number, from "0" to "11", and the handler below stores the index
    // as it comes: touching tab "3" sets personTab to 3. Inserting or reordering tabs would break
    // this.
    for (int i = 0; i <= 11; ++i)
        personTabs_->addTab(QString::number(i));
    personTabs_->setExpanding(false);
    // Connected after the tabs are added: the first addTab already makes tab 0 current and emits
    // currentChanged, which would otherwise overwrite personTab during construction.
    connect(personTabs_, &QTabBar::currentChanged, this, [this](int i) { dm_.personTab = i; });
    v->addWidget(personTabs_);

    grid_ = new QTableView(left);
    grid_->setObjectName(QStringLiteral("lineGrid"));
    model_ = new CheckLineModel(dm_, grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The starting state; applySettings replaces it once it knows which cells may be edited.
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A view does not take ownership of its delegate, so the grid is given as parent to have it
    // deleted along with the grid.
    grid_->setItemDelegate(new NextCellDelegate(grid_));
    model_->addByCode = [this](const QString &code) {
        // After the view has let go of the editor: the new line resets the rows.
        QTimer::singleShot(0, this, [this, code] { addProductByCode(code); });
        // Reports the code as accepted before it has been looked up; the result of the lookup
        // cannot reach the editor, because the product is added only once control is back in the
        // event loop.
        return true;
    };
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(34);
    // The column that takes the spare width is chosen in applySettings, so the last one must not
    // stretch as well.
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    setTouchFont(grid_, 12);
    // setModel gives the view a new selection model, so this connection must come after it; a
    // later setModel would leave it tied to the old one.
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                // An invalid index has row -1, which is passed on as it is, so the current line
                // may be negative. The text is read only for rows below lineCount, because the
                // grid can have an empty entry row after the lines: with 3 lines, row 3 is that
                // row and shows an empty text.
                dm_.setCurrentLine(i.row());
                actions_->showLineText(i.row() >= 0 && i.row() < dm_.lineCount()
                                           ? dm_.line(i.row()).str(QStringLiteral("ACIKLAMA"))
                                           : QString());
            });
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { afterLineAction(dm_.ChangePrice()); });
    // The position arrives in the viewport's coordinates, as indexAt expects; the menu must
    // therefore be mapped through the viewport and not through the grid. A touch outside the rows
    // opens nothing.
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex i = grid_->indexAt(p);
        if (!i.isValid() || !dm_.hasCheck())
            return;
        // The menu's operations take no row, so the line under the pointer has to become the
        // current one before any of them can run.
        dm_.setCurrentLine(i.row());
        QMenu m(grid_);
        fillLineMenu(&m);
        m.exec(grid_->viewport()->mapToGlobal(p));
    });
    // The only item of the column with a stretch factor: the grid takes whatever height the other
    // parts leave, and grows when applySettings hides a panel.
    v->addWidget(grid_, 1);

    barcodePanel_ = new QWidget(left);
    auto *bp = new QHBoxLayout(barcodePanel_);
    bp->setContentsMargins(0, 0, 0, 0);
    barcode_ = new QLineEdit(barcodePanel_);
    barcode_->setObjectName(QStringLiteral("barcode"));
    barcode_->setMinimumHeight(kLeftTouch);
    barcode_->setPlaceholderText(QStringLiteral("Barkod"));
    setTouchFont(barcode_, 13);
    // Return and the add button lead to the same slot, so a scanner that ends its code with Return
    // needs no tap.
    connect(barcode_, &QLineEdit::returnPressed, this, &CheckPane::barcodeEntered);
    auto *add = makeTouchButton(QStringLiteral("Ekle"), barcodePanel_, 64, kLeftTouch, kMainPt,
                                TouchCaption::Wrap);
    connect(add, &QPushButton::clicked, this, &CheckPane::barcodeEntered);
    defineBarcode_ = makeTouchButton(QStringLiteral("Barkod Tanımla"), barcodePanel_, 90,
                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    // Wraps to two lines rather than squeeze the barcode field.
    defineBarcode_->setMaximumWidth(100);
    connect(defineBarcode_, &QPushButton::clicked, this, [this] {
        // The field is cleared only after the call, which still needs its text.
        afterLineAction(dm_.DefineBarcode(barcode_->text()));
        barcode_->clear();
    });
    bp->addWidget(barcode_, 1);
    bp->addWidget(add);
    bp->addWidget(defineBarcode_);
    v->addWidget(barcodePanel_);

    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &CheckPane::updateClock);
    // Ticks each second although only hours and minutes are shown, so the display lags a change of
    // minute by about a second at most. The direct call below fills the clock before the first
    // tick.
    clockTimer_->start(1000);
    updateClock();
}

// Tries the text as a product code first and as a barcode only when no product has that code, so a
// text that is both adds the product with the code. The test asks whether an id was found, not
// whether it is non-zero.
void CheckPane::addProductByCode(const QString &code)
{
    guarded([&] {
        if (const std::optional<qint64> id = logic_.productIdByCode(code))
            afterLineAction(dm_.AddProduct(*id));
        else
            afterLineAction(dm_.AddBarcode(code));
    });
}

void CheckPane::barcodeEntered()
{
    // The code is copied and the field emptied before the add, so the field is ready for the next
    // scan even when this one is refused.
    const QString code = barcode_->text();
    barcode_->clear();
    guarded([&] { afterLineAction(dm_.AddBarcode(code)); });
}

void CheckPane::fillLineMenu(QMenu *m)
{
    // Each entry is a TFDM member function without arguments, run on the current line. The action
    // keeps its own copy of the pointer, because it is triggered after this function has returned;
    // a reference to op would dangle by then.
    auto item = [&](const QString &text, bool (TFDM::*op)()) {
        m->addAction(text, this, [this, op] { guarded([&] { afterLineAction((dm_.*op)()); }); });
    };
    item(QStringLiteral("Adedi Artır"), &TFDM::IncreaseLine);
    item(QStringLiteral("Adedi Azalt"), &TFDM::DecreaseLine);
    item(QStringLiteral("Sil"), &TFDM::DeleteLine);
    // The operations that ask a quantity, a reason or the extra requests need the
    // check's dialogs.
    if (dm_.dialogs)
        item(QStringLiteral("İkram Et (Fiyatı Sıfırla)"), &TFDM::ComplimentarySplit);
    item(QStringLiteral("İkram Et"), &TFDM::ComplimentaryLine);
    if (dm_.dialogs) {
        item(QStringLiteral("İade Et"), &TFDM::ReturnLine);
        item(QStringLiteral("Ek Özellikleri Gir"), &TFDM::OpenExtraRequests);
    }
    item(QStringLiteral("Siparişi Verildi"), &TFDM::MarkLineSent);
}

// Can be called with or without a current check. The header record is fetched in both cases, but
// its fields are read only when there is a check; otherwise the texts taken from it are blanked,
// so nothing of the previous check stays in them.
void CheckPane::refresh(bool roomDialogs)
{
    const bool has = dm_.hasCheck();
    const Record &h = dm_.header();
    tableNo_->setText(has ? dm_.tableNo() : QString());
    persons_->setText(has ? QString::number(h.integer(QStringLiteral("KISI"))) : QString());
    date_->setText(has ? h.dateTime(QStringLiteral("TARIH")).toString(QStringLiteral("dd.MM.yyyy"))
                       : QString());
    opened_->setText(has ? h.dateTime(QStringLiteral("ASAATI")).toString(QStringLiteral("HH:mm"))
                         : QString());
    customer_->setText(has ? h.str(QStringLiteral("MUSTERIADI")) : QString());
    customer_->setVisible(!customer_->text().isEmpty());
    account_->setText(has ? h.str(QStringLiteral("MODANO")) : QString());
    checkType_->setText(has ? h.str(QStringLiteral("TUR")) : QString());
    customerCode_->setText(has ? h.str(QStringLiteral("MUSTERIKODU")) : QString());
    customerCode_->setToolTip(customerCode_->text());
    // Without the room dialogs the two fields are plain text, not dead buttons.
    for (QPushButton *b : {account_, customerCode_})
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !roomDialogs);
    // While the cashier is typing here, a redraw must not replace the half-entered number.
    if (has && !personsEdit_->hasFocus())
        personsEdit_->setText(QString::number(h.integer(QStringLiteral("KISI"))));
    fisli_->setChecked(has && h.flag(QStringLiteral("FISLI")));
    total_->setText(has ? money(h.num(QStringLiteral("TOPLAM"))) + QStringLiteral(" TL")
                        : QString());
    usdTotal_->setText(has ? QStringLiteral("USD ") + currencyTotalText(dm_.usdTotal())
                           : QString());
    eurTotal_->setText(has ? QStringLiteral("EUR ") + currencyTotalText(dm_.eurTotal())
                           : QString());
    serviceAmount_->setText(has ? money(h.num(QStringLiteral("SERVISTUTAR"))) : QString());
    // The line discount over the discounted total, one above the other: side by side
    // they do not fit the column.
    discountAmount_->setText(has ? money(h.num(QStringLiteral("INDTUTAR"))) + QStringLiteral(" /\n")
                                     + money(h.num(QStringLiteral("INDTOPLAM")))
                                 : QString());
    netTotal_->setText(has ? QStringLiteral("Net Toplam\n") + money(h.num(QStringLiteral("TOPLAM")))
                           : QStringLiteral("Net Toplam"));
    if (has) {
        // Selects by text, which is why the spelling in kRates matters: a SERVISORAN of 10 is
        // looked up as "10".
        serviceRate_->setCurrentText(QString::number(h.num(QStringLiteral("SERVISORAN"))));
        discountRate_->setCurrentText(QString::number(h.num(QStringLiteral("INDORAN"))));
    }
    // The waiter and the cashier are the check's (GADI, KASADI): each label is there
    // only while the current check names one, so that no name outlives its check.
    waiterLabel_->setText(QStringLiteral("Garson  ") + dm_.waiterName());
    waiterLabel_->setVisible(dm_.showWaiterLabel());
    cashierLabel_->setText(QStringLiteral("Kasiyer ") + dm_.cashierName());
    cashierLabel_->setVisible(dm_.showCashierLabel());
    deptLabel_->setText(session_.departmentName.isEmpty() ? QStringLiteral("Dept")
                                                        : session_.departmentName);
    // The rows are reloaded before the current line is selected, since the selection must refer to
    // the new rows. selectRow also moves the grid's current index, which can run the selection
    // handler; that only stores the same line again and updates its text, so it does not lead to
    // another redraw.
    model_->reload();
    // While a cell's value is being stored the view moves on by itself.
    if (dm_.currentLine() >= 0 && !model_->committing()) {
        grid_->selectRow(dm_.currentLine());
        grid_->scrollTo(model_->index(dm_.currentLine(), 0));
    }
    actions_->refresh();
}

// Acts on the release, as a button does, and calls the hook without consuming the event, so the
// labels still handle it in the usual way.
bool CheckPane::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == tableNo_ || watched == tableCaption_)
        && event->type() == QEvent::MouseButtonRelease)
        if (tableNameTapped)
            tableNameTapped();
    return QWidget::eventFilter(watched, event);
}

void CheckPane::updateClock()
{
    // The time comes from the database gateway's clock and not directly from Qt, so the display
    // agrees with whatever else reads that clock.
    clock_->setText(db_.clock().now().toString(QStringLiteral("HH:mm")));
}

// The shared end of the line operations. The result is ignored on purpose: the pane is redrawn
// even when an operation reports no change, so callers can pass the result straight in without
// testing it.
void CheckPane::afterLineAction(bool)
{
    refreshCheck();
}

// The banner does not depend on the check: refresh leaves it alone, so it stays until this is
// called with false.
void CheckPane::showHappyHour(bool on)
{
    happyHour_->setVisible(on);
}

void CheckPane::setTillSummaryVisible(bool on)
{
    tillSummary_->setVisible(on);
}

void CheckPane::focusLineGrid()
{
    grid_->setFocus();
    if (model_->rowCount() > 0 && !grid_->currentIndex().isValid())
        grid_->setCurrentIndex(model_->index(0, 0));
}

// Hiding a panel only takes it off the screen: its controls stay connected, and refresh goes on
// filling them, so they are up to date when shown again.
void CheckPane::applySettings(const ScreenSettings &s)
{
    personTabs_->setVisible(s.personTabs);
    barcodePanel_->setVisible(s.barcodePanel);
    defineBarcode_->setVisible(s.barcodeDefine);
    discountPanel_->setVisible(s.discountPanel);
    lineDiscount_->setVisible(s.lineDiscountKey);
    fisli_->setVisible(s.fisliBox);
    personsEdit_->setVisible(s.personsEditable);
    actions_->applySettings(s);
    // The model gets its options and editing rights before the lines below ask it about them:
    // anyEditing decides the edit triggers, and columnCount sets the range of the resize loop.
    model_->setOptions(s.personTabs, s.mars, s.lineDiscountColumn, s.lineAmountColumn,
                       s.lineFontSize);
    model_->setEditing(s.listEntry, s.priceEditable);
    // A touch on an editable cell starts editing it; typing starts it too.
    grid_->setEditTriggers(model_->anyEditing() ? QAbstractItemView::CurrentChanged
                                   | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
    // One column takes the spare width and the others fit their contents. With the person tabs on,
    // that column is 1, otherwise 0. The modes belong to column positions, so they are set again
    // whenever the settings are applied.
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->horizontalHeader()->setSectionResizeMode(
            c, c == (s.personTabs ? 1 : 0) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

} // namespace zadu
