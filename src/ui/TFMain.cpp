#include "TFMain.h"

#include "TFMainLines.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "TFMasaTanim.h"
#include "TFOpsiyon.h"
#include "check/lookups.h"
#include "check/totals.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "TFStdList.h"
#include "login/formrights.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "touchstyle.h"
#include "touchwidgets.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace zadu {

namespace {

// The left column holds many rows above the line grid; its buttons are a little lower
// (still over 1 cm) so that the grid keeps most of the height at 1024 × 768.
constexpr int kLeftTouch = kTouchCompact;
// The main screen's buttons wrap their captions in this font.
constexpr int kMainPt = 13;
// The waiter page: five rows of four waiters fit a 1024 × 768 screen.
constexpr int kWaiterColumns = 4;
constexpr int kWaiterRows = 5;

const QStringList kRates
    = {QStringLiteral("0"),  QStringLiteral("5"),  QStringLiteral("10"), QStringLiteral("15"),
       QStringLiteral("20"), QStringLiteral("25"), QStringLiteral("50"), QStringLiteral("100")};

QLabel *valueLabel(QWidget *parent, const char *name, int pt = 13)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    setTouchFont(l, pt, true);
    return l;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    setTouchFont(l, 11);
    l->setStyleSheet(QStringLiteral("color:#546e7a"));
    return l;
}

QString money(double v)
{
    return QString::number(v, 'f', 2);
}

// The audit rows: read, never changed, whatever the screen rights would allow.
class LogList : public TFStdList
{
public:
    using TFStdList::TFStdList;

protected:
    void showEvent(QShowEvent *e) override
    {
        TFStdList::showEvent(e);
        for (FormAction a :
             {FormAction::Ekle, FormAction::Yenile, FormAction::Sil, FormAction::Cogalt})
            actionButton(a)->setEnabled(false);
    }
};

} // namespace

bool SessionRights::hasOperationRight(const QString &operation)
{
    return HasOperationRight(db_, s_, operation);
}

bool SessionRights::askNamedPassword(const QString &name)
{
    return AskNamedPassword(db_, name);
}

TFMain::TFMain(Gateway &db, Session &session, QWidget *parent)
    : QMainWindow(parent)
    , db_(db)
    , session_(session)
    , rights_(db, session)
    , dm_(db, login_, rights_)
    , logic_(db, login_)
    , map_(db, login_)
    , click_(db, dm_, login_, rights_)
{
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
    dm_.hooks.happyHourLabel = [this](bool on) { happyHour_->setVisible(on); };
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
        login_.waiter = w->code;
        session_.waiterCode = w->code;
        session_.waiterName = w->name;
        session_.waiterAuthority = w->authority;
        click_.waiterAuthority = w->authority;
        return true;
    };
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
    left_ = new QWidget(central);
    left_->setObjectName(QStringLiteral("leftSide"));
    buildLeft(left_);
    h->addWidget(left_);
    pages_ = new QTabWidget(central);
    pages_->setObjectName(QStringLiteral("pages"));
    auto *tablePage = new QWidget;
    auto *menuPage = new QWidget;
    auto *waiterPage = new QWidget;
    buildTablePage(tablePage);
    buildMenuPage(menuPage);
    buildWaiterPage(waiterPage);
    pages_->addTab(tablePage, QStringLiteral("Masa"));
    pages_->addTab(menuPage, QStringLiteral("Menü"));
    pages_->addTab(waiterPage, QStringLiteral("Garson"));
    setTouchFont(pages_->tabBar(), 14, true);
    connect(pages_, &QTabWidget::currentChanged, this, [this](int p) {
        if (!inMasaGoster_)
            MRChange(p);
    });
    h->addWidget(pages_, 1);
    setCentralWidget(central);

    clockTimer_ = new QTimer(this);
    connect(clockTimer_, &QTimer::timeout, this, &TFMain::updateClock);
    clockTimer_->start(1000);
    updateClock();
    builtInOptions();
    resize(1024, 768);
}

TFMain::~TFMain() = default;

QPushButton *TFMain::button(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void TFMain::guarded(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OperationStopped &e) {
        db_.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
    }
}

// ---- left side --------------------------------------------------------------------------

void TFMain::buildLeft(QWidget *left)
{
    auto *v = new QVBoxLayout(left);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(3);

    auto *head = new QWidget(left);
    head->setObjectName(QStringLiteral("checkHeader"));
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
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(26);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setStyleSheet(QStringLiteral("text-align:left;padding:0 2px"));
        setTouchFont(b, 11, true);
        return b;
    };
    account_ = headerButton("account");
    customerCode_ = headerButton("customerCode");
    checkType_ = valueLabel(head, "checkType", 11);
    connect(account_, &QPushButton::clicked, this, [this] { accountTapped(false); });
    connect(customerCode_, &QPushButton::clicked, this, [this] { accountTapped(true); });
    g->addWidget(caption(QStringLiteral("Hesap"), head), 2, 0);
    g->addWidget(account_, 2, 1);
    g->addWidget(checkType_, 2, 2);
    g->addWidget(customerCode_, 2, 3);
    g->addWidget(customer_, 4, 0, 1, 4);
    customer_->hide(); // shown with a customer name only
    // The table number (and its caption) renames the table when that dialog is connected.
    tableNo_->installEventFilter(this);
    tableCaption_->installEventFilter(this);
    fisli_ = new QCheckBox(QStringLiteral("FISLI"), head);
    fisli_->setEnabled(false);
    personsEdit_ = new QLineEdit(head);
    personsEdit_->setObjectName(QStringLiteral("personsEdit"));
    personsEdit_->setMaximumWidth(60);
    personsEdit_->setMinimumHeight(kLeftTouch);
    connect(personsEdit_, &QLineEdit::editingFinished, this, [this] {
        if (!dm_.hasCheck())
            return;
        bool ok = false;
        const int n = personsEdit_->text().toInt(&ok);
        if (ok && n != dm_.header().integer(QStringLiteral("KISI"))) {
            dm_.header().set(QStringLiteral("KISI"), n);
            refreshCheck();
        }
    });
    auto *opts = makeTouchButton(QStringLiteral("&Opsiyonlar"), head, 120, kLeftTouch, kMainPt,
                                 TouchCaption::Wrap);
    connect(opts, &QPushButton::clicked, this, &TFMain::openOptions);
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
    netTotal_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    for (QLabel *l : {serviceAmount_, discountAmount_})
        l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // "Ser&vis" is the service rate's mnemonic (Alt+V), not a literal ampersand.
    QLabel *serviceCaption = caption(QStringLiteral("Ser&vis"), discountPanel_);
    serviceCaption->setBuddy(serviceRate_);
    dg->addWidget(serviceCaption, 0, 0);
    dg->addWidget(serviceRate_, 0, 1);
    dg->addWidget(serviceAmount_, 0, 2);
    dg->addWidget(caption(QStringLiteral("Satır İndirim"), discountPanel_), 1, 0);
    dg->addWidget(discountRate_, 1, 1);
    dg->addWidget(discountAmount_, 1, 2);
    dg->addWidget(netTotal_, 0, 3, 2, 1);
    dg->setColumnStretch(2, 1);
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
    connect(waiterLabel_, &QPushButton::clicked, this, &TFMain::changeCheckWaiter);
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
    connect(clock_, &QPushButton::clicked, this, &TFMain::MasaGoster);
    // "Kasa Hesap": the till summary, where the payment screens offer it as an option.
    tillSummary_ = makeTouchButton(QStringLiteral("Kasa Hesap"), left, 60, kLeftTouch, kMainPt,
                                   TouchCaption::Wrap);
    tillSummary_->setObjectName(QStringLiteral("tillSummary"));
    tillSummary_->hide();
    connect(tillSummary_, &QPushButton::clicked, this, [this] {
        const Option *o = tillSummaryOption();
        if (o && rights_.hasOperationRight(o->right))
            guarded(o->fn);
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

    // Action buttons.
    auto *ab = new QGridLayout;
    ab->setSpacing(3);
    sil_
        = makeTouchButton(QStringLiteral("Sil"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    azalt_ = makeTouchButton(QStringLiteral("A&zalt"), left, 48, kLeftTouch, kMainPt,
                             TouchCaption::Wrap);
    artir_ = makeTouchButton(QStringLiteral("A&rtır"), left, 48, kLeftTouch, kMainPt,
                             TouchCaption::Wrap);
    ekIstek_ = makeTouchButton(QStringLiteral("Ek İstek"), left, 48, kLeftTouch, kMainPt,
                               TouchCaption::Wrap);
    iade_ = makeTouchButton(QStringLiteral("İade"), left, 48, kLeftTouch, kMainPt,
                            TouchCaption::Wrap);
    vazgec_ = makeTouchButton(QStringLiteral("&Vazgeç"), left, 48, kLeftTouch, kMainPt,
                              TouchCaption::Wrap);
    actions_[int(Action::Siparis)] = makeTouchButton(QStringLiteral("&Sipariş"), left, 48,
                                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Kapat)] = makeTouchButton(QStringLiteral("&Kapat"), left, 48, kLeftTouch,
                                                   kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Adisyon)] = makeTouchButton(QStringLiteral("&Adisyon"), left, 48,
                                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::F)]
        = makeTouchButton(QStringLiteral("&F"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Paket)]
        = makeTouchButton(QStringLiteral("P"), left, 48, kLeftTouch, kMainPt, TouchCaption::Wrap);
    actions_[int(Action::Siparis)]->setStyleSheet(QStringLiteral("background:#2e7d32;color:white"));
    actions_[int(Action::Kapat)]->setStyleSheet(QStringLiteral("background:#1565c0;color:white"));
    vazgec_->setStyleSheet(QStringLiteral("background:#b71c1c;color:white"));
    for (int a = 0; a < 5; ++a) {
        actions_[a]->hide();
        connect(actions_[a], &QPushButton::clicked, this, [this, a] {
            if (handlers_[a])
                guarded(handlers_[a]);
        });
    }
    connect(sil_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.DeleteLine()); });
    connect(azalt_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.DecreaseLine()); });
    connect(artir_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.IncreaseLine()); });
    connect(ekIstek_, &QPushButton::clicked, this,
            [this] { afterLineAction(dm_.OpenExtraRequests()); });
    connect(iade_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.ReturnLine()); });
    connect(vazgec_, &QPushButton::clicked, this, [this] {
        guarded([&] {
            dm_.Vazgec();
            refreshCheck();
        });
    });
    // Four columns, so that every line operation stays on the screen and the line grid
    // keeps its share of the column at 1024 x 768.
    ab->addWidget(sil_, 0, 0);
    ab->addWidget(azalt_, 0, 1);
    ab->addWidget(artir_, 0, 2);
    ab->addWidget(ekIstek_, 0, 3);
    ab->addWidget(actions_[int(Action::Paket)], 1, 0);
    ab->addWidget(iade_, 1, 3);
    lineText_ = new QLineEdit(left);
    lineText_->setObjectName(QStringLiteral("lineText"));
    lineText_->setMinimumHeight(kLeftTouch);
    lineText_->setPlaceholderText(QStringLiteral("Açıklama"));
    connect(lineText_, &QLineEdit::editingFinished, this, [this] {
        if (dm_.hasCheck() && dm_.currentLine() >= 0
            && lineText_->text() != dm_.line(dm_.currentLine()).str(QStringLiteral("ACIKLAMA")))
            guarded([&] {
                dm_.setCurrentLineText(lineText_->text());
                refreshCheck();
            });
    });
    ab->addWidget(lineText_, 1, 1, 1, 2);
    ab->addWidget(actions_[int(Action::Siparis)], 2, 0);
    ab->addWidget(actions_[int(Action::Kapat)], 2, 1);
    ab->addWidget(vazgec_, 2, 2);
    ab->addWidget(actions_[int(Action::Adisyon)], 2, 3);
    ab->addWidget(actions_[int(Action::F)], 3, 0);
    for (int c = 0; c < 4; ++c)
        ab->setColumnStretch(c, 1);
    v->addLayout(ab);

    personTabs_ = new QTabBar(left);
    personTabs_->setObjectName(QStringLiteral("personTabs"));
    for (int i = 0; i <= 11; ++i)
        personTabs_->addTab(QString::number(i));
    personTabs_->setExpanding(false);
    connect(personTabs_, &QTabBar::currentChanged, this, [this](int i) { dm_.personTab = i; });
    v->addWidget(personTabs_);

    grid_ = new QTableView(left);
    grid_->setObjectName(QStringLiteral("lineGrid"));
    model_ = new CheckLineModel(dm_, grid_);
    grid_->setModel(model_);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setItemDelegate(new NextCellDelegate(grid_));
    model_->addByCode = [this](const QString &code) {
        // After the view has let go of the editor: the new line resets the rows.
        QTimer::singleShot(0, this, [this, code] { addProductByCode(code); });
        return true;
    };
    grid_->verticalHeader()->hide();
    grid_->verticalHeader()->setDefaultSectionSize(34);
    grid_->horizontalHeader()->setStretchLastSection(false);
    grid_->setContextMenuPolicy(Qt::CustomContextMenu);
    setTouchFont(grid_, 12);
    connect(grid_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &i) {
                dm_.setCurrentLine(i.row());
                lineText_->setText(i.row() >= 0 && i.row() < dm_.lineCount()
                                       ? dm_.line(i.row()).str(QStringLiteral("ACIKLAMA"))
                                       : QString());
            });
    connect(grid_, &QTableView::doubleClicked, this,
            [this] { afterLineAction(dm_.ChangePrice()); });
    connect(grid_, &QTableView::customContextMenuRequested, this, [this](const QPoint &p) {
        const QModelIndex i = grid_->indexAt(p);
        if (!i.isValid() || !dm_.hasCheck())
            return;
        dm_.setCurrentLine(i.row());
        QMenu m(grid_);
        fillLineMenu(&m);
        m.exec(grid_->viewport()->mapToGlobal(p));
    });
    v->addWidget(grid_, 1);

    barcodePanel_ = new QWidget(left);
    auto *bp = new QHBoxLayout(barcodePanel_);
    bp->setContentsMargins(0, 0, 0, 0);
    barcode_ = new QLineEdit(barcodePanel_);
    barcode_->setObjectName(QStringLiteral("barcode"));
    barcode_->setMinimumHeight(kLeftTouch);
    barcode_->setPlaceholderText(QStringLiteral("Barkod"));
    setTouchFont(barcode_, 13);
    connect(barcode_, &QLineEdit::returnPressed, this, &TFMain::barcodeEntered);
    auto *add = makeTouchButton(QStringLiteral("Ekle"), barcodePanel_, 64, kLeftTouch, kMainPt,
                                TouchCaption::Wrap);
    connect(add, &QPushButton::clicked, this, &TFMain::barcodeEntered);
    defineBarcode_ = makeTouchButton(QStringLiteral("Barkod Tanımla"), barcodePanel_, 90,
                                     kLeftTouch, kMainPt, TouchCaption::Wrap);
    // Wraps to two lines rather than squeeze the barcode field.
    defineBarcode_->setMaximumWidth(100);
    connect(defineBarcode_, &QPushButton::clicked, this, [this] {
        afterLineAction(dm_.DefineBarcode(barcode_->text()));
        barcode_->clear();
    });
    bp->addWidget(barcode_, 1);
    bp->addWidget(add);
    bp->addWidget(defineBarcode_);
    v->addWidget(barcodePanel_);
}

// ---- right side ------------------------------------------------------------------------

void TFMain::buildTablePage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    hallTabs_ = new QTabBar(page);
    hallTabs_->setObjectName(QStringLiteral("hallTabs"));
    setTouchFont(hallTabs_, 14, true);
    hallTabs_->setStyleSheet(QStringLiteral("QTabBar::tab{min-height:44px;min-width:90px}"));
    connect(hallTabs_, &QTabBar::currentChanged, this, [this](int i) {
        currentHall_ = i >= 0 ? hallTabs_->tabText(i) : QString();
        if (!inMasaGoster_)
            MasaGoster();
    });
    v->addWidget(hallTabs_);
    mapScroll_ = new QScrollArea(page);
    mapWidget_ = new TFMasaMap;
    mapScroll_->setWidget(mapWidget_);
    mapScroll_->setWidgetResizable(true);
    v->addWidget(mapScroll_, 1);
    connect(mapWidget_, &TFMasaMap::tableClicked, this, &TFMain::tableTouched);
    connect(mapWidget_, &TFMasaMap::emptyClicked, this, &TFMain::emptyMapTouched);
    connect(mapWidget_, &TFMasaMap::newOrdersRequested, this, &TFMain::tableTouched);
    connect(mapWidget_, &TFMasaMap::nameRequested, this, [this](const QString &key) {
        guarded([&] { dm_.nameTableCheck(key); });
        dm_.UnloadCheck();
        MasaGoster();
    });
    connect(mapWidget_, &TFMasaMap::tableDropped, this,
            [this](const QString &key, const QPoint &pos) {
                if (db_.ui().AskConfirm(
                        key + QStringLiteral(" Nolu Masa Buraya Taşınacak ; Emin misiniz ?"))) {
                    map_.storePosition(key, pos);
                    MasaGoster();
                }
            });

    auto *bottom = new QHBoxLayout;
    deptStrip_ = new QWidget(page);
    deptStripLayout_ = new QHBoxLayout(deptStrip_);
    deptStripLayout_->setContentsMargins(0, 0, 0, 0);
    bottom->addWidget(deptStrip_, 1);
    cashButton_ = makeTouchButton(QStringLiteral("CASH ADİSYON"), page, 160, kTouch, kMainPt,
                                  TouchCaption::Wrap);
    cashButton_->setObjectName(QStringLiteral("cashCheck"));
    connect(cashButton_, &QPushButton::clicked, this, &TFMain::openCashCheck);
    bottom->addWidget(cashButton_);
    placement_ = new QCheckBox(QStringLiteral("Masa Yerleştir"), page);
    placement_->setObjectName(QStringLiteral("placement"));
    setTouchFont(placement_, 12, true);
    placement_->setStyleSheet(QStringLiteral("QCheckBox::indicator{width:32px;height:32px}"));
    connect(placement_, &QCheckBox::toggled, this,
            [this](bool on) { mapWidget_->setPlacementMode(on); });
    bottom->addWidget(placement_);
    v->addLayout(bottom);
}

void TFMain::buildMenuPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(3);
    typeTabs_ = new QTabBar(page);
    typeTabs_->setObjectName(QStringLiteral("typeTabs"));
    for (const char *t : {"Hepsi", "Yiyec.", "İçecek", "Diğer"})
        typeTabs_->addTab(QString::fromUtf8(t));
    setTouchFont(typeTabs_, 13, true);
    typeTabs_->setStyleSheet(QStringLiteral("QTabBar::tab{min-height:40px;min-width:90px}"));
    connect(typeTabs_, &QTabBar::currentChanged, this, &TFMain::typeTabPicked);
    v->addWidget(typeTabs_);

    auto *groups = new QHBoxLayout;
    groupGrid_ = new QGridLayout;
    groupGrid_->setSpacing(3);
    groups->addLayout(groupGrid_, 1);
    auto *gnav = new QVBoxLayout;
    auto *gBack
        = makeTouchButton(QStringLiteral("◀ Menu"), page, 70, kTouch, kMainPt, TouchCaption::Wrap);
    auto *gFwd
        = makeTouchButton(QStringLiteral("Menu ▶"), page, 70, kTouch, kMainPt, TouchCaption::Wrap);
    gBack->setObjectName(QStringLiteral("groupBack"));
    gFwd->setObjectName(QStringLiteral("groupForward"));
    // A step larger than the grid would skip the groups between; it is cut to the grid.
    auto groupStep = [this] {
        return std::max(1, std::min<int>(logic_.settings().groupStep, groupButtonSlots()));
    };
    connect(gBack, &QPushButton::clicked, this, [this, groupStep] {
        groupOffset_ = std::max(0, groupOffset_ - groupStep());
        fillGroupGrid();
    });
    connect(gFwd, &QPushButton::clicked, this, [this, groupStep] {
        if (groupOffset_ + groupStep() < logic_.groups().size())
            groupOffset_ += groupStep();
        fillGroupGrid();
    });
    gnav->addWidget(gBack);
    gnav->addWidget(gFwd);
    groups->addLayout(gnav);
    v->addLayout(groups);

    // The letter search: 26 letters in two rows, so that each key stays touch-sized.
    letterTabs_ = new QWidget(page);
    letterTabs_->setObjectName(QStringLiteral("letterTabs"));
    auto *letters = new QGridLayout(letterTabs_);
    letters->setContentsMargins(0, 0, 0, 0);
    letters->setSpacing(2);
    for (int i = 0; i < 26; ++i) {
        auto *b = new QPushButton(QString(QLatin1Char(char('A' + i))), letterTabs_);
        b->setObjectName(QStringLiteral("letter_") + b->text());
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(40, kTouchCompact);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setTouchFont(b, 13, true);
        connect(b, &QPushButton::clicked, this, [this, i] { letterPicked(i + 1); });
        letters->addWidget(b, i / 13, i % 13);
    }
    v->addWidget(letterTabs_);

    auto *products = new QHBoxLayout;
    productGrid_ = new QGridLayout;
    productGrid_->setSpacing(3);
    products->addLayout(productGrid_, 1);
    auto *pnav = new QVBoxLayout;
    auto *up
        = makeTouchButton(QStringLiteral("Up ▲"), page, 70, kTouch, kMainPt, TouchCaption::Wrap);
    auto *down
        = makeTouchButton(QStringLiteral("Down ▼"), page, 70, kTouch, kMainPt, TouchCaption::Wrap);
    up->setObjectName(QStringLiteral("productUp"));
    down->setObjectName(QStringLiteral("productDown"));
    // Likewise a product step is cut to the cells of the grid.
    auto productStep = [this] {
        const ScreenSettings &s = logic_.settings();
        return std::max(1, std::min(s.productStep, s.productColumns * s.productRows));
    };
    connect(up, &QPushButton::clicked, this, [this, productStep] {
        productOffset_ = std::max(0, productOffset_ - productStep());
        fillProductGrid();
    });
    connect(down, &QPushButton::clicked, this, [this, productStep] {
        if (productOffset_ + productStep() < products_.size())
            productOffset_ += productStep();
        fillProductGrid();
    });
    pnav->addWidget(up);
    pnav->addStretch(1);
    pnav->addWidget(down);
    products->addLayout(pnav);
    v->addLayout(products, 1);

    // The quantity keypad.
    keypad_ = new QWidget(page);
    keypad_->setObjectName(QStringLiteral("keypad"));
    auto *k = new QGridLayout(keypad_);
    k->setContentsMargins(0, 0, 0, 0);
    k->setSpacing(3);
    quantity_ = new QLineEdit(keypad_);
    quantity_->setObjectName(QStringLiteral("quantity"));
    quantity_->setReadOnly(true);
    quantity_->setMinimumHeight(kTouch);
    quantity_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTouchFont(quantity_, 18, true);
    k->addWidget(quantity_, 0, 0, 1, 3);
    const char *keys[] = {"7", "8", "9", "4", "5", "6", "1", "2", "3", "0"};
    for (int i = 0; i < 10; ++i) {
        auto *b = makeTouchButton(QString::fromLatin1(keys[i]), keypad_, 52, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("key") + QString::fromLatin1(keys[i]));
        connect(b, &QPushButton::clicked, this,
                [this, key = QString::fromLatin1(keys[i])] { keypad(key); });
        k->addWidget(b, 0, 3 + i);
    }
    decimalKey_
        = makeTouchButton(QStringLiteral(","), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    decimalKey_->setObjectName(QStringLiteral("keyDecimal"));
    connect(decimalKey_, &QPushButton::clicked, this, [this] { keypad(QStringLiteral(",")); });
    k->addWidget(decimalKey_, 1, 3);
    oneHalfKey_
        = makeTouchButton(QStringLiteral("1,5"), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    connect(oneHalfKey_, &QPushButton::clicked, this, [this] { keypad(QStringLiteral("1,5")); });
    k->addWidget(oneHalfKey_, 1, 4);
    int col = 5;
    for (const char *key : {"0.5", "0.25", "-", "Sil"}) {
        auto *b = makeTouchButton(QString::fromLatin1(key), keypad_, 52, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("key") + QString::fromLatin1(key));
        connect(b, &QPushButton::clicked, this,
                [this, key = QString::fromLatin1(key)] { keypad(key); });
        k->addWidget(b, 1, col++);
    }
    zKey_ = makeTouchButton(QStringLiteral("Z"), keypad_, 52, kTouch, kMainPt, TouchCaption::Wrap);
    connect(zKey_, &QPushButton::clicked, this, [this] { afterLineAction(dm_.WasteFastMode()); });
    k->addWidget(zKey_, 1, col++);
    v->addWidget(keypad_);
}

void TFMain::buildWaiterPage(QWidget *page)
{
    auto *v = new QVBoxLayout(page);
    auto *title = new QLabel(QStringLiteral("Lütfen Kartınızı Okutunuz"), page);
    setTouchFont(title, 18, true);
    title->setAlignment(Qt::AlignCenter);
    v->addWidget(title);
    waiterPassword_ = new QLineEdit(page);
    waiterPassword_->setObjectName(QStringLiteral("waiterPassword"));
    waiterPassword_->setEchoMode(QLineEdit::Password);
    waiterPassword_->setMinimumHeight(kTouch);
    setTouchFont(waiterPassword_, 18);
    connect(waiterPassword_, &QLineEdit::returnPressed, this, &TFMain::waiterPasswordEntered);
    v->addWidget(waiterPassword_);
    waiterMessage_ = new QLabel(page);
    setTouchFont(waiterMessage_, 12, true);
    waiterMessage_->setStyleSheet(QStringLiteral("color:#b71c1c"));
    v->addWidget(waiterMessage_);
    waiterGrid_ = new QGridLayout;
    waiterGrid_->setSpacing(4);
    v->addLayout(waiterGrid_);
    v->addStretch(1); // the free height below the waiters, not around the title
    auto *nav = new QHBoxLayout;
    auto *prev
        = makeTouchButton(QStringLiteral("Önceki"), page, 120, kTouch, kMainPt, TouchCaption::Wrap);
    auto *next = makeTouchButton(QStringLiteral("Sonraki"), page, 120, kTouch, kMainPt,
                                 TouchCaption::Wrap);
    connect(prev, &QPushButton::clicked, this, [this] {
        waiterOffset_ = std::max(0, waiterOffset_ - waiterSlots());
        fillWaiterGrid();
    });
    connect(next, &QPushButton::clicked, this, [this] {
        if (waiterOffset_ + waiterSlots() < waiters_.size())
            waiterOffset_ += waiterSlots();
        fillWaiterGrid();
    });
    nav->addWidget(prev);
    nav->addStretch(1);
    nav->addWidget(next);
    v->addLayout(nav);
}

// ---- start, department settings and pages ----------------------------------------------

bool TFMain::startWork()
{
    login_.department = session_.departmentCode;
    login_.departmentName = session_.departmentName;
    login_.waiter = session_.waiterCode;
    login_.cashier = session_.cashierCode;
    login_.waiterGroup = session_.waiterGroup;
    login_.userName = session_.userName;
    login_.rightsLevel = session_.rightsLevel;
    login_.language = session_.programLanguage;
    click_.waiterAuthority = session_.waiterAuthority;
    DepAyarlari();
    if (login_.department.isEmpty())
        return false;
    fillMainMenu();
    const QString warn = logic_.undefinedIncomeGroupWarning();
    if (!warn.isEmpty())
        db_.ui().ShowPosMessage(warn, false, 14, QStringLiteral("red"));
    return true;
}

void TFMain::DepAyarlari()
{
    if (!logic_.DepAyarlari(typeTab_)) {
        if (touchLogin && touchLogin()) {
            session_.tableMode = login_.tableMode;
            startWork();
        }
        return;
    }
    session_.departmentCode = login_.department;
    session_.tableMode = login_.tableMode;
    applySettings();
    groupIndex_ = 0;
    groupOffset_ = 0;
    productFilterKey_.clear();
    fillGroupGrid();
    fillDepartmentStrip();
    // Hall tabs.
    inMasaGoster_ = true;
    const QStringList halls = map_.hallTabs();
    while (hallTabs_->count() > 0)
        hallTabs_->removeTab(0);
    for (const QString &h : halls)
        hallTabs_->addTab(h);
    hallTabs_->setVisible(!halls.isEmpty());
    // A tab bar filled while its window is hidden does not tell its layout its new size.
    hallTabs_->updateGeometry();
    currentHall_ = halls.value(0);
    inMasaGoster_ = false;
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
    left_->setMinimumWidth(std::max(320, std::min(leftWidth, room)));
    left_->setMaximumWidth(leftWidth * 8 / 5);
    columns_->setStretchFactor(left_, leftWidth);
    columns_->setStretchFactor(pages_, std::max(1, 1024 - leftWidth));
    pages_->tabBar()->setVisible(s.pageTabs);
    deptStrip_->setVisible(s.departmentStrip);
    cashButton_->setVisible(s.cashPanel);
    letterTabs_->setVisible(s.letterSearch);
    letterTabs_->setFixedHeight(std::min(120, std::max(92, s.letterTabHeight + 30)));
    personTabs_->setVisible(s.personTabs);
    barcodePanel_->setVisible(s.barcodePanel);
    defineBarcode_->setVisible(s.barcodeDefine);
    discountPanel_->setVisible(s.discountPanel);
    fisli_->setVisible(s.fisliBox);
    personsEdit_->setVisible(s.personsEditable);
    decimalKey_->setVisible(s.decimalKey);
    decimalKey_->setText(s.decimalKeyText);
    oneHalfKey_->setVisible(s.oneAndHalfKey);
    zKey_->setEnabled(!login_.tableMode);
    actions_[int(Action::Siparis)]->setText(s.printAndLeave ? QStringLiteral("Ara &Hesap")
                                                            : s.araHesapCaption);
    actions_[int(Action::Kapat)]->setText(s.odemeAlCaption);
    actions_[int(Action::Adisyon)]->setText(s.adisyonCaption);
    if (s.hidePackageAndReturn)
        sil_->setText(QStringLiteral("İade / Sil"));
    else
        sil_->setText(QStringLiteral("Sil"));
    if (s.mars)
        actions_[int(Action::Paket)]->setText(QStringLiteral("Mars"));
    model_->setOptions(s.personTabs, s.mars, s.lineDiscountColumn, s.lineAmountColumn,
                       s.lineFontSize);
    model_->setEditing(s.listEntry, s.priceEditable);
    // A touch on an editable cell starts editing it; typing starts it too.
    grid_->setEditTriggers(model_->anyEditing() ? QAbstractItemView::CurrentChanged
                                   | QAbstractItemView::SelectedClicked
                                   | QAbstractItemView::EditKeyPressed
                                   | QAbstractItemView::AnyKeyPressed
                                                : QAbstractItemView::NoEditTriggers);
    for (int c = 0; c < model_->columnCount(); ++c)
        grid_->horizontalHeader()->setSectionResizeMode(
            c, c == (s.personTabs ? 1 : 0) ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    mapWidget_->setLargeIcons(s.largePictures);
    if (s.picturesFromFiles)
        loadPictureFiles();
    else
        mapWidget_->clearPictureFiles();
    for (int a = 0; a < 5; ++a)
        setActionHandler(Action(a), handlers_[a]);
    refreshCheck();
}

void TFMain::loadPictureFiles()
{
    QVector<QPixmap> pics;
    for (const QString &suffix : tablePictureSuffixes()) {
        const QString file = db_.ReadSetting(
            QStringLiteral("Gorunum"), QStringLiteral("Masa Resim Dosyasi ") + suffix, QString());
        QPixmap px;
        if (!file.isEmpty() && QFileInfo::exists(file))
            px.load(file);
        pics << px;
    }
    mapWidget_->setPictureFiles(pics);
}

void TFMain::setActionHandler(Action a, std::function<void()> fn)
{
    handlers_[int(a)] = std::move(fn);
    QPushButton *b = actions_[int(a)];
    bool visible = bool(handlers_[int(a)]);
    const ScreenSettings &s = logic_.settings();
    if (a == Action::Siparis)
        visible = visible && logic_.siparisVisible();
    if (a == Action::Adisyon)
        visible = visible && logic_.adisyonVisible();
    if (a == Action::Paket)
        visible = visible && !s.hidePackageAndReturn;
    b->setVisible(visible);
}

QPushButton *TFMain::actionButton(Action a) const
{
    return actions_[int(a)];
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
        dm_.setCheckWaiter(login_.waiter);
        p = MainPage::Menu;
    }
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

MapGeometry TFMain::mapGeometry() const
{
    MapGeometry g;
    g.cell = mapWidget_->cellSize();
    g.width = std::max(g.cell.width(), mapScroll_->viewport()->width());
    return g;
}

void TFMain::MasaGoster()
{
    if (dm_.hasCheck()) {
        if (pages_->currentIndex() != int(MainPage::Menu))
            pages_->setCurrentIndex(int(MainPage::Menu));
        return;
    }
    if (login_.department.isEmpty())
        return;
    inMasaGoster_ = true;
    mapWidget_->setIcons(map_.MasaGoster(currentHall_, mapGeometry()));
    pages_->setCurrentIndex(int(MainPage::Tables));
    inMasaGoster_ = false;
}

void TFMain::reloadProducts(bool force)
{
    const MenuGroup g = logic_.groups().value(groupIndex_);
    const QString key = g.code + QLatin1Char('|') + QString::number(typeTab_);
    if (!force && key == productFilterKey_)
        return;
    productFilterKey_ = key;
    products_ = logic_.products(g.code, typeTab_);
    productOffset_ = 0;
}

void TFMain::MenuGoster()
{
    if (login_.department.isEmpty())
        return;
    reloadProducts(false);
    fillProductGrid();
    if (logic_.settings().listEntry && dm_.hasCheck()) {
        grid_->setFocus();
        if (model_->rowCount() > 0 && !grid_->currentIndex().isValid())
            grid_->setCurrentIndex(model_->index(0, 0));
    }
    if (logic_.settings().mars) {
        QPushButton *p = actions_[int(Action::Paket)];
        const int mars = int(dm_.header().integer(QStringLiteral("MARS")));
        p->setText(mars > 0 ? QStringLiteral("Mars\n")
                           + dm_.header()
                                 .dateTime(QStringLiteral("MARSSAATI"))
                                 .toString(QStringLiteral("HH:mm"))
                            : QStringLiteral("Mars"));
        setTouchFont(p, mars > 0 ? 12 : 14, true);
    }
    inMasaGoster_ = true;
    pages_->setCurrentIndex(int(MainPage::Menu));
    inMasaGoster_ = false;
}

void TFMain::GarsonGoster()
{
    QString message;
    waiters_ = logic_.waiters(&message);
    waiterMessage_->setText(message);
    waiterOffset_ = 0;
    armedWaiter_.clear();
    waiterPassword_->clear();
    fillWaiterGrid();
    inMasaGoster_ = true;
    pages_->setCurrentIndex(int(MainPage::Waiters));
    inMasaGoster_ = false;
    waiterPassword_->setFocus();
}

void TFMain::NesneKontrol(bool enabled)
{
    for (QPushButton *b : {artir_, azalt_, sil_, actions_[int(Action::Siparis)],
                           actions_[int(Action::Adisyon)], actions_[int(Action::Kapat)]})
        b->setEnabled(enabled);
}

// ---- grids -----------------------------------------------------------------------------

namespace {
// Columns of equal width, whatever the captions: the buttons wrap or shrink their text.
void evenColumns(QGridLayout *grid, int columns)
{
    for (int c = 0; c < std::max(columns, grid->columnCount()); ++c)
        grid->setColumnStretch(c, c < columns ? 1 : 0);
}
} // namespace

int TFMain::groupButtonSlots() const
{
    const ScreenSettings &s = logic_.settings();
    const int rows = std::min({s.groupRows, std::max(1, s.groupGridHeight / kTouch), 3});
    return rows * s.groupColumns;
}

void TFMain::fillGroupGrid()
{
    const ScreenSettings &s = logic_.settings();
    qDeleteAll(groupButtons_);
    groupButtons_.clear();
    evenColumns(groupGrid_, s.groupColumns);
    const QList<MenuGroup> &groups = logic_.groups();
    const int cells = s.groupColumns * s.groupRows;
    const int shown = std::min(cells, groupButtonSlots());
    for (int i = 0; i < shown && groupOffset_ + i < groups.size(); ++i) {
        const int gi = groupOffset_ + i;
        auto *b = makeTouchButton(groups[gi].name.trimmed(), nullptr, 60, kTouch, kMainPt,
                                  TouchCaption::Wrap);
        b->setObjectName(QStringLiteral("group_") + groups[gi].code);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        b->setCheckable(true);
        b->setChecked(gi == groupIndex_);
        b->setStyleSheet(
            QStringLiteral("QPushButton{background:#455a64;color:white;border-radius:4px}"
                           "QPushButton:checked{background:#ff8f00;color:black}"));
        setTouchFont(b, std::max(10, s.menuFontSize + 2), true);
        connect(b, &QPushButton::clicked, this, [this, gi] { groupTouched(gi); });
        groupGrid_->addWidget(b, i / s.groupColumns, i % s.groupColumns);
        b->show();
        groupButtons_ << b;
    }
}

void TFMain::fillProductGrid()
{
    const ScreenSettings &s = logic_.settings();
    qDeleteAll(productButtons_);
    productButtons_.clear();
    evenColumns(productGrid_, s.productColumns);
    const int cells = s.productColumns * s.productRows;
    for (int i = 0; i < cells; ++i) {
        const int pi = productOffset_ + i;
        auto *b = makeTouchButton(QString(), nullptr, 60, kTouch, kMainPt, TouchCaption::Wrap);
        b->setMinimumHeight(kLeftTouch);
        b->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        setTouchFont(b, std::max(10, s.menuFontSize + 2), true);
        if (pi < products_.size()) {
            b->setText(products_[pi].name + QLatin1Char('\n') + products_[pi].priceText);
            b->setObjectName(QStringLiteral("product_") + QString::number(products_[pi].stokId));
            b->setStyleSheet(QStringLiteral(
                "QPushButton{background:#fff8e1;border:1px solid #bcaaa4;border-radius:4px}"
                "QPushButton:pressed{background:#ffe082}"));
            connect(b, &QPushButton::clicked, this, [this, pi] { productTouched(pi); });
        } else {
            b->setEnabled(false);
            b->setFlat(true);
        }
        productGrid_->addWidget(b, i / s.productColumns, i % s.productColumns);
        b->show();
        productButtons_ << b;
    }
}

QStringList TFMain::productTexts() const
{
    QStringList r;
    for (QPushButton *b : productButtons_)
        if (b->isEnabled())
            r << b->text();
    return r;
}

int TFMain::waiterSlots() const
{
    return std::max(1, std::min(logic_.settings().groupStep, kWaiterColumns * kWaiterRows));
}

void TFMain::fillWaiterGrid()
{
    qDeleteAll(waiterButtons_);
    waiterButtons_.clear();
    const int step = waiterSlots();
    const int cols = kWaiterColumns;
    for (int i = 0; i < step && waiterOffset_ + i < waiters_.size(); ++i) {
        const int wi = waiterOffset_ + i;
        auto *b = makeTouchButton(waiters_[wi].name + QLatin1Char('\n') + waiters_[wi].code,
                                  nullptr, 120, kTouch, kMainPt, TouchCaption::Wrap);
        b->setMinimumHeight(kTouchLarge);
        connect(b, &QPushButton::clicked, this, [this, wi] { waiterTouched(wi); });
        waiterGrid_->addWidget(b, i / cols, i % cols);
        b->show();
        waiterButtons_ << b;
    }
}

void TFMain::fillDepartmentStrip()
{
    qDeleteAll(deptButtons_);
    deptButtons_.clear();
    if (!logic_.settings().departmentStrip)
        return;
    for (const DepartmentEntry &d : logic_.departmentStrip()) {
        auto *b = makeTouchButton(d.name, deptStrip_, 90, kTouch, kMainPt, TouchCaption::Wrap);
        b->setCheckable(true);
        b->setChecked(d.code == login_.department);
        connect(b, &QPushButton::clicked, this, [this, d] {
            if (dm_.hasCheck())
                return;
            logic_.chooseDepartment(d);
            session_.departmentCode = login_.department;
            session_.departmentName = login_.departmentName;
            DepAyarlari();
        });
        deptStripLayout_->addWidget(b);
        b->show();
        deptButtons_ << b;
    }
}

// ---- actions --------------------------------------------------------------------------

void TFMain::tableTouched(const QString &key)
{
    if (mapWidget_->placementMode())
        return; // placement mode only selects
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
    if (mapWidget_->placementMode())
        return;
    dm_.MRPageDuzenle();
    if (currentPage() == MainPage::Tables && rights_.hasOperationRight(QStringLiteral("CEK ACMA")))
        openTableDialog(QString());
}

int TFMain::openTableDialog(const QString &tableNo)
{
    TFMasaIslem d(db_, dm_, map_, rights_, login_, tableNo, this);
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
    groupIndex_ = index;
    for (QPushButton *b : groupButtons_)
        b->setChecked(b->objectName()
                      == QStringLiteral("group_") + logic_.groups().value(index).code);
    MenuGoster();
}

void TFMain::productTouched(int index)
{
    if (index < 0 || index >= products_.size())
        return;
    const qint64 id = products_[index].stokId;
    guarded([&] { afterLineAction(dm_.AddProduct(id)); });
}

void TFMain::afterLineAction(bool)
{
    refreshCheck();
}

void TFMain::fillLineMenu(QMenu *m)
{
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

void TFMain::setCheckDialogs(CheckDialogs *dialogs, CancelPayment *cancelPayment)
{
    dm_.dialogs = dialogs;
    dm_.cancelPayment = cancelPayment;
    refreshCheck();
}

void TFMain::letterPicked(int tab)
{
    if (tab <= 0)
        return;
    if (tab > 26)
        return;
    const QString letter = QString(QLatin1Char(char('A' + tab - 1)));
    QString q = dm_.quantityText();
    if (q == QLatin1String("1"))
        q.clear();
    q += letter;
    dm_.setQuantityText(q);
    quantity_->setText(q);
    const int at = MainScreenLogic::findByPrefix(products_, q);
    if (at >= 0) {
        productOffset_ = at;
        fillProductGrid();
    }
}

void TFMain::typeTabPicked(int tab)
{
    typeTab_ = tab;
    if (login_.department.isEmpty())
        return;
    DepAyarlari();
    if (dm_.hasCheck())
        MenuGoster();
}

void TFMain::keypad(const QString &key)
{
    if (key.size() == 1 && key[0].isDigit())
        dm_.keyDigit(key[0]);
    else if (key == QLatin1String(","))
        dm_.keyDecimal();
    else if (key == QLatin1String("1,5"))
        dm_.keyOneAndHalf();
    else if (key == QLatin1String("0.5"))
        dm_.keyHalf();
    else if (key == QLatin1String("0.25"))
        dm_.keyQuarter();
    else if (key == QLatin1String("-"))
        dm_.keyMinus();
    else if (key == QLatin1String("Sil"))
        dm_.keyClear();
    quantity_->setText(dm_.quantityText());
}

void TFMain::addProductByCode(const QString &code)
{
    guarded([&] {
        if (const std::optional<qint64> id = logic_.productIdByCode(code))
            afterLineAction(dm_.AddProduct(*id));
        else
            afterLineAction(dm_.AddBarcode(code));
    });
}

void TFMain::barcodeEntered()
{
    const QString code = barcode_->text();
    barcode_->clear();
    guarded([&] { afterLineAction(dm_.AddBarcode(code)); });
}

void TFMain::waiterPasswordEntered()
{
    const QString typed = waiterPassword_->text();
    waiterPassword_->clear();
    armedWaiter_.clear();
    if (typed.isEmpty())
        return;
    const std::optional<Waiter> w = FindWaiterBySecret(db_, CleanPassword(db_, typed));
    if (!w) {
        db_.ui().ShowPosMessage(QStringLiteral("Kart Onaylanmadı..."), false, 16,
                                QStringLiteral("blue"));
        return;
    }
    if (!logic_.mayWorkHere(w->depCodes)) {
        db_.ui().ShowPosMessage(QStringLiteral("Bu Departmanda Çalışma İzniniz Yok ..."), false, 16,
                                QStringLiteral("blue"));
        return;
    }
    armedWaiter_ = w->code;
}

void TFMain::waiterTouched(int index)
{
    if (!dm_.hasCheck()) {
        dm_.MRPageDuzenle();
        return;
    }
    const QString code = !armedWaiter_.isEmpty() ? armedWaiter_ : waiters_.value(index).code;
    armedWaiter_.clear();
    if (code.isEmpty())
        return;
    dm_.setCheckWaiter(code);
    syncSessionWaiter();
    MenuGoster();
}

void TFMain::syncSessionWaiter()
{
    if (login_.waiter.isEmpty() || login_.waiter == session_.waiterCode)
        return;
    session_.waiterCode = login_.waiter;
    session_.waiterName = WaiterName(db_, login_.waiter);
}

void TFMain::changeCheckWaiter()
{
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
        dm_.setCheckWaiter(w.code);
        dm_.SaveCheck();
        dm_.WriteCheckNote(QStringLiteral("Garson : ") + w.name);
        syncSessionWaiter();
        if (db_.settingOn(QStringLiteral("Aksiyon"),
                          QStringLiteral("Adisyonda Garson Değiştirince Çıktı Ver"))
            && handlers_[int(Action::Siparis)])
            handlers_[int(Action::Siparis)]();
        db_.ui().ShowPosMessage(QStringLiteral("Garson ") + w.name
                                    + QStringLiteral("\n Olarak Değiştirildi"),
                                false, 16, QStringLiteral("red"));
        refreshCheck();
    });
}

void TFMain::refreshCheck()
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
    // Without the room dialogs the two fields are plain text, not dead buttons.
    for (QPushButton *b : {account_, customerCode_})
        b->setAttribute(Qt::WA_TransparentForMouseEvents, !roomDialog);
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
        serviceRate_->setCurrentText(QString::number(h.num(QStringLiteral("SERVISORAN"))));
        discountRate_->setCurrentText(QString::number(h.num(QStringLiteral("INDORAN"))));
    }
    waiterLabel_->setText(QStringLiteral("Garson  ")
                          + (has ? dm_.waiterName() : session_.waiterName));
    cashierLabel_->setText(QStringLiteral("Kasiyer ") + (has ? dm_.cashierName() : QString()));
    deptLabel_->setText(login_.departmentName.isEmpty() ? QStringLiteral("Dept")
                                                        : login_.departmentName);
    NesneKontrol(has && !dm_.isClosed());
    vazgec_->setEnabled(dm_.checkButtonsEnabled());
    const ScreenSettings &s = logic_.settings();
    ekIstek_->setVisible(dm_.dialogs != nullptr);
    iade_->setVisible(dm_.dialogs != nullptr && !s.hidePackageAndReturn && !s.mars
                      && !s.printAndLeave);
    ekIstek_->setEnabled(has);
    iade_->setEnabled(has);
    quantity_->setText(dm_.quantityText());
    model_->reload();
    // While a cell's value is being stored the view moves on by itself.
    if (dm_.currentLine() >= 0 && !model_->committing()) {
        grid_->selectRow(dm_.currentLine());
        grid_->scrollTo(model_->index(dm_.currentLine(), 0));
    }
    lineText_->setEnabled(has);
    if (!lineText_->hasFocus())
        lineText_->setText(has && dm_.currentLine() >= 0
                               ? dm_.line(dm_.currentLine()).str(QStringLiteral("ACIKLAMA"))
                               : QString());
}

bool TFMain::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == tableNo_ || watched == tableCaption_)
        && event->type() == QEvent::MouseButtonRelease)
        tableNameTapped();
    return QMainWindow::eventFilter(watched, event);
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
    guarded([&] { roomDialog(kind); });
    refreshCheck();
}

void TFMain::updateClock()
{
    clock_->setText(db_.clock().now().toString(QStringLiteral("HH:mm")));
}

// ---- options and menu --------------------------------------------------------------------

bool TFMain::optionsUseSecond() const
{
    const ScreenSettings &s = logic_.settings();
    return s.opsiyon2 || (!s.printAndLeave && s.integrationMode != 0);
}

void TFMain::addOption(const QString &first, const QString &second, const QString &right,
                       std::function<void()> fn)
{
    options_.append({first, second, right, std::move(fn)});
    tillSummary_->setVisible(tillSummaryOption() != nullptr);
}

const TFMain::Option *TFMain::tillSummaryOption() const
{
    for (const Option &o : options_)
        if (o.right == QLatin1String("KASA TOPLAM") && o.fn)
            return &o;
    return nullptr;
}

bool TFMain::loadPickedCheck(const QString &title, const QList<TableCheck> &checks)
{
    if (checks.isEmpty())
        return false;
    QStringList items;
    for (const TableCheck &c : checks) {
        QString item = c.tableNo + QStringLiteral("  ") + QString::number(c.fisCounter)
            + QStringLiteral("  ") + money(c.total) + QStringLiteral(" TL");
        if (!c.room.isEmpty())
            item += QStringLiteral("  ") + c.room;
        if (!c.waiter.isEmpty())
            item += QStringLiteral("  ") + c.waiter;
        items << item;
    }
    const int i = db_.ui().AskChoice(title, items);
    if (i < 0 || i >= checks.size())
        return false;
    // Loading drops the current check: what the waiter did on it is kept first.
    if (dm_.hasCheck() && !dm_.isClosed() && !dm_.SaveCheck())
        return false;
    dm_.UnloadCheck();
    const bool loaded = dm_.LoadCheck(QString(), checks[i].fisCounter);
    syncSessionWaiter();
    dm_.MRPageDuzenle();
    refreshCheck();
    return loaded;
}

bool TFMain::pickClosedCheck()
{
    if (dm_.isClosed())
        return true;
    return loadPickedCheck(QStringLiteral("Kapalı Adisyon Listesi"), map_.departmentChecks(true));
}

void TFMain::builtInOptions()
{
    builtIn_ = {
        {QStringLiteral("Prog. &Kapat"), QStringLiteral("Prog. &Kapat"), QString(),
         [this] { close(); }},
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
                 openTableDialog(QString());
         }},
        {QString(), QStringLiteral("&Masa Çağır"), QStringLiteral("MASA CAGIR"),
         [this] { loadPickedCheck(QStringLiteral("Açık Masalar"), map_.departmentChecks(false)); }},
        // The checks of the current check's table (a split table's sub-checks among
        // them); without a current check, the department's open checks.
        {QStringLiteral("Çek &Çağır"), QString(), QStringLiteral("CEK CAGIR"),
         [this] {
             const QString table
                 = dm_.hasCheck() ? dm_.tableNo().section(QLatin1Char('/'), 0, 0) : QString();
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
             syncSessionWaiter();
             dm_.MRPageDuzenle();
             refreshCheck();
         }},
    };
}

void TFMain::openOptions()
{
    if (!rights_.hasOperationRight(QStringLiteral("OPSIYONLARA GIRIS")))
        return;
    const bool second = optionsUseSecond();
    QList<TFOpsiyon::Item> items;
    for (const QList<Option> *list : {&builtIn_, &options_})
        for (const Option &o : *list) {
            const QString cap = second ? o.second : o.first;
            if (!cap.isEmpty() && o.fn)
                items.append({cap, o.right, o.fn});
        }
    if (touchLogin)
        items.append(
            {second ? QStringLiteral("&Depart Değiştir") : QStringLiteral("Depart De&ğiştir"),
             QStringLiteral("DEPARTMAN DEGISTIR"), [this] {
                 if (!dm_.hasCheck() && touchLogin())
                     startWork();
             }});
    TFOpsiyon d(second ? QStringLiteral("İşlem Seçiniz") : QStringLiteral("Opsiyonlar"), items,
                rights_, this);
    d.exec();
    if (d.chosen())
        guarded(d.chosen());
    if (currentPage() != MainPage::Waiters && login_.tableMode && !dm_.hasCheck())
        MasaGoster();
}

void TFMain::fillMainMenu()
{
    QMenuBar *bar = menuBar();
    bar->clear();
    setTouchFont(bar, 13, true);
    bar->setVisible(session_.mainMenuVisible());
    QMenu *system = bar->addMenu(QStringLiteral("Sistem"));
    connect(system, &QMenu::aboutToShow, this, [this, system] {
        if (db_.settingOn(QStringLiteral("Guvenlik"),
                          QStringLiteral("Sistem Menusune Giris Sifreli"))
            && !rights_.hasOperationRight(QStringLiteral("SISTEM MENUSU")))
            system->close();
    });
    if (touchLogin)
        system->addAction(QStringLiteral("Departman Seç"), this, [this] {
            session_.manualDepartmentChoice = true;
            if (!dm_.hasCheck() && touchLogin())
                startWork();
            session_.manualDepartmentChoice = false;
        });
    QMenu *settings = system->addMenu(QStringLiteral("Ayarlar"));
    QAction *sqlLog = settings->addAction(QStringLiteral("SQL Loga Yaz"));
    sqlLog->setObjectName(QStringLiteral("sqlLog"));
    sqlLog->setCheckable(true);
    sqlLog->setChecked(db_.sqlLog());
    connect(sqlLog, &QAction::toggled, this, [this](bool on) { db_.setSqlLog(on); });
    settings->addAction(QStringLiteral("Log Listesi"), this, [this] {
        if (AskSystemPassword(db_))
            openLogList();
    });
    if (openHallDefinitions)
        system->addAction(QStringLiteral("Salon Masa ve Garson"), this, [this] {
            if (rights_.askNamedPassword(QStringLiteral("Salon Masa Garson"))) {
                openHallDefinitions();
                DepAyarlari();
            }
        });
    // The table menu belongs to list entry, where the map is not the way in.
    if (logic_.settings().listEntry) {
        QMenu *tables = bar->addMenu(QStringLiteral("Masa İşlemleri"));
        tables->addAction(QStringLiteral("Yeni Masa"), this, [this] {
            if (!dm_.hasCheck() && rights_.hasOperationRight(QStringLiteral("CEK ACMA")))
                openTableDialog(QString());
        });
        tables->addAction(QStringLiteral("Masa Listesi"), this, [this] {
            if (rights_.hasOperationRight(QStringLiteral("CEK CAGIR")))
                loadPickedCheck(QStringLiteral("Açık Masalar"), map_.departmentChecks(false));
        });
    }
    if (extendMenuBar)
        extendMenuBar(bar, system);
    bar->addAction(QStringLiteral("Kapat"), this, [this] { close(); });
}

int TFMain::openLogList(const std::function<void(TFStdList &)> &drive)
{
    ScreenRights rights(db_);
    LogList list(db_, session_, rights, QStringLiteral("Log Listesi"), QStringLiteral("LOG"), this);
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
    list.dataset().AllowedUpdateKinds = {};
    if (!rights.MayOpenForm(ScreenKind::ListScreen, 0, session_.rightsSubject, list.caption(),
                            session_.rightsLevel))
        return 0;
    if (drive) {
        list.show();
        drive(list);
        return 1;
    }
    list.exec();
    return 1;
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
    if (currentPage() == MainPage::Tables && !dm_.hasCheck() && !login_.department.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (currentPage() == MainPage::Tables && !dm_.hasCheck())
                MasaGoster();
        });
}

} // namespace zadu
