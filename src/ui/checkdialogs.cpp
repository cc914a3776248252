#include "checkdialogs.h"

#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "db/gateway.h"
#include "payment/paymentsession.h"
#include "printing/checkprint.h"
#include "touchwidgets.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace zadu {

namespace {

QString numberText(double v, QChar sep)
{
    return QString::number(v, 'g', 12).replace(QLatin1Char('.'), sep);
}

QLabel *titleLabel(const QString &text, QWidget *parent)
{
    auto *l = new QLabel(text, parent);
    setTouchFont(l, 18, true);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    return l;
}

QLineEdit *bigEdit(QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    setTouchFont(e, 20, true);
    e->setMinimumHeight(kTouchLarge);
    return e;
}

// Digits, the locale's separator and "Sil" appending to / clearing edit.
QWidget *makeDigitPad(QWidget *parent, QLineEdit *edit, QChar sep)
{
    auto *w = new QWidget(parent);
    auto *g = new QGridLayout(w);
    const QStringList keys
        = {"7", "8", "9", "4", "5", "6", "1", "2", "3", QString(sep), "0", QStringLiteral("Sil")};
    for (int i = 0; i < keys.size(); ++i) {
        QPushButton *b = makeTouchButton(keys[i], w);
        b->setObjectName(QStringLiteral("key_") + keys[i]);
        const QString k = keys[i];
        QObject::connect(b, &QPushButton::clicked, w, [edit, k] {
            if (k == QLatin1String("Sil"))
                edit->clear();
            else
                edit->setText(edit->text() + k);
        });
        g->addWidget(b, i / 3, i % 3);
    }
    return w;
}

} // namespace

QWidget *makeLetterKeyboard(QWidget *parent, bool withDigits,
                            const std::function<void(const QString &)> &onKey)
{
    auto *w = new QWidget(parent);
    auto *g = new QGridLayout(w);
    g->setSpacing(3);
    QStringList rows;
    if (withDigits)
        rows << QStringLiteral("1234567890");
    rows << QStringLiteral("QWERTYUIOPĞÜ") << QStringLiteral("ASDFGHJKLŞİ")
         << QStringLiteral("ZXCVBNMÖÇ.");
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c) {
            const QString k = rows[r].mid(c, 1);
            QPushButton *b = makeTouchButton(k, w, kTouchCompact);
            b->setMinimumHeight(48);
            b->setObjectName(QStringLiteral("key_") + k);
            QObject::connect(b, &QPushButton::clicked, w, [onKey, k] { onKey(k); });
            g->addWidget(b, r, c);
        }
    }
    return w;
}

// ---- "Satır Sil" ---------------------------------------------------------------------

TFSatirSil::TFSatirSil(TFDM &dm, const QString &productName, double quantity,
                       const QStringList &reasons,
                       std::function<bool(LineCancelKind, double, const QString &)> apply,
                       QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , lineQty_(quantity)
    , apply_(std::move(apply))
{
    setWindowTitle(QStringLiteral("Satır Sil"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(titleLabel(productName, this));
    auto *qrow = new QHBoxLayout;
    QPushButton *down = makeTouchButton(QStringLiteral("Azalt"), this, 120);
    qty_ = bigEdit(this);
    qty_->setAlignment(Qt::AlignCenter);
    qty_->setText(numberText(quantity, dm.decimalSeparator));
    QPushButton *up = makeTouchButton(QStringLiteral("Artır"), this, 120);
    qrow->addWidget(down);
    qrow->addWidget(qty_);
    qrow->addWidget(up);
    v->addLayout(qrow);
    connect(up, &QPushButton::clicked, this, [this] {
        qty_->setText(
            numberText(dm_.cancelQuantityIncrease(value(), lineQty_), dm_.decimalSeparator));
    });
    connect(down, &QPushButton::clicked, this, [this] {
        qty_->setText(numberText(dm_.cancelQuantityDecrease(value()), dm_.decimalSeparator));
    });
    connect(qty_, &QLineEdit::editingFinished, this, [this] {
        qty_->setText(numberText(dm_.cancelQuantityTyped(value(), lineQty_), dm_.decimalSeparator));
    });

    if (!reasons.isEmpty()) {
        auto *rrow = new QHBoxLayout;
        reason_ = new QComboBox(this);
        reason_->setEditable(true);
        reason_->addItems(reasons);
        setTouchFont(reason_, 16);
        reason_->setMinimumHeight(48);
        QPushButton *editReasons = makeTouchButton(QStringLiteral("..."), this, kTouchLarge);
        editReasons->setObjectName(QStringLiteral("editReasons"));
        connect(editReasons, &QPushButton::clicked, this, [this] {
            // The reasons file is edited in the system's text editor.
            QDesktopServices::openUrl(QUrl::fromLocalFile(
                dm_.db().homePath(QStringLiteral("OPT/AdisyonSatirSilSebep.txt"))));
        });
        rrow->addWidget(reason_, 1);
        rrow->addWidget(editReasons);
        v->addLayout(rrow);
        v->addWidget(makeLetterKeyboard(this, false, [this](const QString &k) {
            reason_->setEditText(reason_->currentText() + k);
        }));
    }
    auto *buttons = new QHBoxLayout;
    QPushButton *iptal = makeTouchButton(QStringLiteral("&İptal\n(Stoktan Düşmez)"), this, 180);
    iptal->setObjectName(QStringLiteral("iptal"));
    iptal->setMinimumHeight(80);
    QPushButton *zayii = makeTouchButton(QStringLiteral("&Zayii\n(Stoktan Düşer)"), this, 180);
    zayii->setObjectName(QStringLiteral("zayii"));
    zayii->setMinimumHeight(80);
    QPushButton *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140);
    cancel->setObjectName(QStringLiteral("vazgec"));
    cancel->setMinimumHeight(80);
    buttons->addWidget(iptal);
    buttons->addWidget(zayii);
    buttons->addStretch();
    buttons->addWidget(cancel);
    v->addLayout(buttons);
    connect(iptal, &QPushButton::clicked, this, [this] { run(LineCancelKind::Iptal); });
    connect(zayii, &QPushButton::clicked, this, [this] { run(LineCancelKind::Zayii); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

double TFSatirSil::value() const
{
    double v = 0;
    const QString t = qty_->text();
    QString n = t;
    n.replace(dm_.decimalSeparator, QLatin1Char('.'));
    bool ok = false;
    v = n.toDouble(&ok);
    return ok ? v : lineQty_;
}

void TFSatirSil::run(LineCancelKind kind)
{
    const double q = dm_.cancelQuantityTyped(value(), lineQty_);
    if (apply_(kind, q, reason_ ? reason_->currentText().trimmed() : QString()))
        accept();
}

// ---- number dialogs ---------------------------------------------------------------------

TFAdetGir::TFAdetGir(const QString &caption, const QString &productName, const QString &initial,
                     const QString &actionCaption, std::function<bool(const QString &)> apply,
                     QWidget *parent)
    : QDialog(parent)
    , apply_(std::move(apply))
{
    setWindowTitle(caption);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titleLabel(productName, this));
    edit_ = bigEdit(this);
    edit_->setAlignment(Qt::AlignRight);
    edit_->setText(initial);
    edit_->setObjectName(QStringLiteral("value"));
    v->addWidget(edit_);
    v->addWidget(makeDigitPad(this, edit_, QChar(u',')));
    QPushButton *ok = addDialogButtons(*this, *v, actionCaption, 160).ok;
    ok->setObjectName(QStringLiteral("apply"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (apply_(edit_->text()))
            accept();
    });
}

// ---- "İptal Sebebi" -------------------------------------------------------------------

TFIptal::TFIptal(const QStringList &reasons, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("İptal Sebebi"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(titleLabel(QStringLiteral("İptal Sebebi"), this));
    list_ = new QListWidget(this);
    setTouchFont(list_, 18);
    list_->addItems(reasons);
    if (!reasons.isEmpty())
        list_->setCurrentRow(0);
    v->addWidget(list_);
    QPushButton *ok = addDialogButtons(*this, *v, QStringLiteral("&Tamam"), 160).ok;
    connect(ok, &QPushButton::clicked, this, [this] {
        if (list_->currentItem())
            accept();
    });
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString TFIptal::reason() const
{
    return list_->currentItem() ? list_->currentItem()->text() : QString();
}

// ---- "Adisyon No Ver" -----------------------------------------------------------------

TFANoVer::TFANoVer(TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Adisyon No Ver"));
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    auto *l1 = new QLabel(QStringLiteral("Adisyon No"), this);
    auto *l2 = new QLabel(QStringLiteral("Sipariş Seri No"), this);
    setTouchFont(l1, 16, true);
    setTouchFont(l2, 16, true);
    name_ = bigEdit(this);
    name_->setMaxLength(15);
    name_->setText(dm.header().str(QStringLiteral("ADISYONNO")));
    serial_ = bigEdit(this);
    serial_->setMaxLength(50);
    serial_->setText(dm.header().str(QStringLiteral("ODERSERINO")));
    g->addWidget(l1, 0, 0);
    g->addWidget(name_, 0, 1);
    g->addWidget(l2, 1, 0);
    g->addWidget(serial_, 1, 1);
    v->addLayout(g);
    lastFocus_ = name_;
    // Keys do not take the focus, so the field typed into is the one last focused.
    for (QLineEdit *e : {name_, serial_}) {
        connect(e, &QLineEdit::selectionChanged, this, [this, e] { lastFocus_ = e; });
        connect(e, &QLineEdit::cursorPositionChanged, this, [this, e] { lastFocus_ = e; });
    }
    v->addWidget(makeLetterKeyboard(this, true, [this](const QString &k) {
        QLineEdit *e = focused();
        e->setText(e->text() + k);
    }));
    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("ANo ya Yaz"), 160,
                                               kTouchLarge, QStringLiteral("Vazgeç"));
    QPushButton *ok = row.ok;
    ok->setObjectName(QStringLiteral("yaz"));
    QPushButton *sil = makeTouchButton(QStringLiteral("SİL"), this, 120);
    sil->setObjectName(QStringLiteral("sil"));
    row.row->insertWidget(0, sil);
    connect(sil, &QPushButton::clicked, this, [this] { focused()->clear(); });
    connect(ok, &QPushButton::clicked, this, [this] {
        if (dm_.setCheckName(name_->text(), serial_->text()))
            accept();
    });
}

QLineEdit *TFANoVer::focused() const
{
    if (serial_->hasFocus())
        return serial_;
    if (name_->hasFocus())
        return name_;
    return lastFocus_;
}

// ---- "Ek" -------------------------------------------------------------------------------

TFEk::TFEk(TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Ek"));
    auto *v = new QVBoxLayout(this);
    const int row = dm.currentLine();
    v->addWidget(
        titleLabel(row >= 0 ? dm.line(row).str(QStringLiteral("URUNADI")) : QString(), this));
    auto *trow = new QHBoxLayout;
    auto *lbl = new QLabel(QStringLiteral("Açıklama"), this);
    setTouchFont(lbl, 16, true);
    text_ = bigEdit(this);
    text_->setReadOnly(true);
    QPushButton *store = makeTouchButton(QStringLiteral("+"), this, kTouchLarge);
    store->setObjectName(QStringLiteral("store"));
    trow->addWidget(lbl);
    trow->addWidget(text_, 1);
    trow->addWidget(store);
    v->addLayout(trow);

    pages_ = new QTabWidget(this);
    setTouchFont(pages_->tabBar(), 16, true);
    auto *listPage = new QWidget(pages_);
    auto *lv = new QHBoxLayout(listPage);
    list_ = new QListWidget(listPage);
    setTouchFont(list_, 18);
    lv->addWidget(list_, 1);
    auto *lb = new QVBoxLayout;
    QPushButton *add = makeTouchButton(QStringLiteral("Ekle"), listPage, 140);
    add->setObjectName(QStringLiteral("ekle"));
    QPushButton *remove = makeTouchButton(QStringLiteral("Çıkar"), listPage, 140);
    remove->setObjectName(QStringLiteral("cikar"));
    QPushButton *reset = makeTouchButton(QStringLiteral("Sıfırla"), listPage, 140);
    reset->setObjectName(QStringLiteral("sifirla"));
    lb->addWidget(add);
    lb->addWidget(remove);
    lb->addWidget(reset);
    lb->addStretch();
    lv->addLayout(lb);
    pages_->addTab(listPage, QStringLiteral("Listeden Seç"));

    auto *manual = new QWidget(pages_);
    auto *mv = new QVBoxLayout(manual);
    mv->addWidget(makeLetterKeyboard(manual, true, [this](const QString &k) {
        dm_.setCurrentLineText(text_->text() + k);
        refresh();
    }));
    auto *mrow = new QHBoxLayout;
    for (const QString &k :
         {QStringLiteral("Boşluk"), QStringLiteral("<-"), QStringLiteral("Sil")}) {
        QPushButton *b = makeTouchButton(k, manual, 120);
        b->setObjectName(QStringLiteral("key_") + k);
        connect(b, &QPushButton::clicked, this, [this, k] {
            QString t = text_->text();
            if (k == QStringLiteral("Boşluk"))
                t += QLatin1Char(' ');
            else if (k == QLatin1String("<-"))
                t.chop(1);
            else
                t.clear();
            dm_.setCurrentLineText(t);
            refresh();
        });
        mrow->addWidget(b);
    }
    mv->addLayout(mrow);
    pages_->addTab(manual, QStringLiteral("Manuel Giriş"));
    v->addWidget(pages_);

    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 160);
    close->setObjectName(QStringLiteral("kapat"));
    v->addWidget(close, 0, Qt::AlignRight);

    connect(add, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0) {
            dm_.extraAdd(chosen());
            refresh();
        }
    });
    connect(remove, &QPushButton::clicked, this, [this] {
        if (list_->currentRow() >= 0) {
            dm_.extraRemove(chosen());
            refresh();
        }
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        dm_.extraReset();
        refresh();
    });
    connect(store, &QPushButton::clicked, this, [this] {
        if (dm_.storeTextAsExtraRequest()) {
            requests_ = dm_.extraRequestsOfCurrentProduct();
            refresh();
        }
    });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    requests_ = dm.extraRequestsOfCurrentProduct();
    refresh();
}

TFDM::ExtraRequest TFEk::chosen() const
{
    return requests_.value(list_->currentRow());
}

void TFEk::refresh()
{
    const int keep = list_->currentRow();
    list_->clear();
    for (const auto &r : requests_)
        list_->addItem(r.price != 0 ? r.name + QStringLiteral("  (")
                               + QString::number(r.price, 'f', 2) + QLatin1Char(')')
                                    : r.name);
    if (keep >= 0 && keep < list_->count())
        list_->setCurrentRow(keep);
    const int row = dm_.currentLine();
    text_->setText(row >= 0 ? dm_.line(row).str(QStringLiteral("ACIKLAMA")) : QString());
}

void TFEk::done(int r)
{
    // A product that needs an extra request keeps the dialog open until one is given.
    if (!dm_.extraRequestsMayClose())
        return;
    QDialog::done(r);
}

// ---- QtCheckDialogs ------------------------------------------------------------------------

bool QtCheckDialogs::lineCancel(
    const QString &productName, double quantity, const QStringList &reasons,
    const std::function<bool(LineCancelKind, double, const QString &)> &apply)
{
    TFSatirSil d(dm_, productName, quantity, reasons, apply, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::returnQuantity(const QString &productName, double,
                                    const std::function<bool(const QString &)> &apply)
{
    TFAdetGir d(QStringLiteral("İade"), productName, QString(), QStringLiteral("&İade Et"), apply,
                parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::complimentaryQuantity(const QString &productName, int lineQuantity,
                                           const std::function<bool(const QString &)> &apply)
{
    TFAdetGir d(QStringLiteral("İkram"), productName, QString::number(lineQuantity),
                QStringLiteral("İkram &Et"), apply, parent_);
    return d.exec() == QDialog::Accepted;
}

bool QtCheckDialogs::unitPrice(const QString &productName, double currentPrice,
                               const std::function<bool(const QString &)> &apply)
{
    TFAdetGir d(QStringLiteral("Birim Fiyat Değiştir"), productName,
                numberText(currentPrice, dm_.decimalSeparator), QStringLiteral("Fiyati &Değiştir"),
                apply, parent_);
    return d.exec() == QDialog::Accepted;
}

std::optional<QString> QtCheckDialogs::cancelReason(const QStringList &reasons)
{
    TFIptal d(reasons, parent_);
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.reason();
}

void QtCheckDialogs::extraRequests(TFDM &dm)
{
    TFEk d(dm, parent_);
    d.exec();
}

bool QtCheckDialogs::checkName(TFDM &dm)
{
    TFANoVer d(dm, parent_);
    return d.exec() == QDialog::Accepted;
}

// ---- the payment step of a closed check's cancel --------------------------------------

void QtCancelPayment::payAndPrint(TFDM &dm, const QString &cardType, std::optional<double>)
{
    // The credit limit serves the hotel room payment; the restaurant close checks an
    // account's limit itself ("Harcama Limitini Kontrol Et").
    PaymentSession session(dm, rights_, services_);
    session.setChosenCardType(cardType);
    if (session.sumCheck() && session.OdemeAlveYazdir())
        return;
    if (!dm.hasCheck())
        return;
    TFKarttanOdemeAl dialog(session, QString(), parent_);
    dialog.exec();
}

// ---- the main window's check screens ---------------------------------------------------

CheckScreens::CheckScreens(TFDM &dm, Rights &rights, CheckPrinting &printing,
                           OrderDispatch &dispatch, QWidget *parent)
    : printer(printing)
    , orders(dispatch)
    , dialogs(dm, parent)
    , cancelPayment(rights, PaymentServices {&printer, &orders, nullptr, nullptr}, parent)
{
}

std::unique_ptr<CheckScreens> connectCheckScreens(TFMain &w, Rights &rights,
                                                  CheckPrinting &printing, OrderDispatch &dispatch)
{
    TFDM &dm = w.dm();
    auto screens = std::make_unique<CheckScreens>(dm, rights, printing, dispatch, &w);
    CheckScreens *p = screens.get();
    w.setCheckDialogs(&p->dialogs, &p->cancelPayment);
    auto putAway = [&w, &dm] {
        dm.UnloadCheck();
        dm.MRPageDuzenle();
        w.refreshCheck();
    };
    // A closed check printed again as its closing copy was (the reprint of check printing).
    auto reprintClosed = [&dm, &printing, putAway] {
        dm.FisNoVer(); // nothing on a closed check: it keeps its receipt number
        printing.PrintCheck(dm, CheckPrintKind::Final);
        putAway();
    };
    w.addOption(QStringLiteral("Kap. Çek Ya&z"), QStringLiteral("Kap. Çek &Yaz"),
                QStringLiteral("KAPALI CEK YAZDIR"), [&w, reprintClosed] {
                    if (w.pickClosedCheck())
                        reprintClosed();
                });
    // The whole check again from its first line, the lines of an earlier bill included.
    w.addOption(QStringLiteral("Ba&ştan Yazdır"), QStringLiteral("Ba&ştan Yazdır"),
                QStringLiteral("BASTAN YAZDIR"), [&w, &dm, &printing, reprintClosed] {
                    if (!dm.hasCheck()) {
                        dm.db().ui().ShowPosMessage(QStringLiteral("Dolu Bir Masayı Seçiniz"),
                                                    false, 16, QStringLiteral("red"));
                        return;
                    }
                    if (dm.isClosed()) {
                        reprintClosed();
                        return;
                    }
                    printing.PrintCheck(dm, CheckPrintKind::Interim);
                    w.refreshCheck();
                });
    auto invoice = [&w, &dm, &rights, p, putAway] {
        if (!w.pickClosedCheck())
            return;
        PaymentSession session(dm, rights,
                               PaymentServices {&p->printer, nullptr, nullptr, nullptr});
        const QString text = session.invoiceText();
        dm.db().ui().ShowPosMessage(
            QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız "), false, 16,
            QStringLiteral("maroon"));
        QString error;
        if (!p->printer.printText(dm, text, &error))
            dm.db().ui().ShowError(error);
        putAway();
    };
    w.addOption(QStringLiteral("&Fatura"), QString(), QString(), invoice);
    w.addOption(QString(), QStringLiteral("&Fatura Kes"), QStringLiteral("FATURA YAZDIR"), invoice);
    return screens;
}

} // namespace zadu
