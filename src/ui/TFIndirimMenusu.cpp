#include "TFIndirimMenusu.h"

#include "screenhelpers.h"

#include "check/checkdiscounts.h"
#include "check/tfdm.h"
#include "touchstyle.h"
#include "touchwidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

const QStringList kRates = {"0", "5", "10", "15", "20", "25", "50", "100"};

// Digits and one decimal separator.
QValidator *numberValidator(QObject *parent)
{
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*[.,]?[0-9]*")),
                                           parent);
}

std::optional<double> number(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || v < 0)
        return std::nullopt;
    return v;
}

QString amountText(double v)
{
    return QString::number(v, 'f', 2);
}

} // namespace

TFIndirimMenusu::TFIndirimMenusu(TFDM &dm, CheckDiscounts &discounts, QWidget *parent)
    : QDialog(parent)
    , dm_(dm)
    , discounts_(discounts)
    , saved_(dm.header())
{
    setWindowTitle(QStringLiteral("İndirim Menüsü"));
    setObjectName(QStringLiteral("TFIndirimMenusu"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    v->addLayout(top);

    auto *form = new QFormLayout;
    top->addLayout(form, 3);
    const auto combo = [this](const char *name) {
        auto *c = new QComboBox(this);
        c->setObjectName(QString::fromLatin1(name));
        c->setEditable(true);
        c->addItems(kRates);
        c->lineEdit()->setValidator(numberValidator(c));
        c->setMinimumHeight(kTouchCompact);
        setTouchFont(c, 14);
        return c;
    };
    const auto edit = [this](const char *name, bool numeric) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        if (numeric)
            e->setValidator(numberValidator(e));
        e->setMinimumHeight(kTouchCompact);
        setTouchFont(e, 14);
        return e;
    };
    rate_ = combo("INDORAN");
    service_ = combo("SERVISORAN");
    serviceAmount_ = edit("SERVISTUTAR", true);
    discountAmount_ = edit("INDTUTAR", true);
    explanation_ = edit("INDSEBEP", false);
    explanation_->setMaxLength(100);
    lineTotal_ = new QLabel(this);
    netTotal_ = new QLabel(this);
    for (QLabel *l : {lineTotal_, netTotal_})
        setTouchFont(l, 16);
    netTotal_->setObjectName(QStringLiteral("netTotal"));
    form->addRow(QStringLiteral("İndirim"), rate_);
    form->addRow(QStringLiteral("İndirim Tutarı"), discountAmount_);
    form->addRow(QStringLiteral("Ser&vis"), service_);
    form->addRow(QStringLiteral("Servis Tutarı"), serviceAmount_);
    form->addRow(QStringLiteral("Satır Toplamı"), lineTotal_);
    form->addRow(QStringLiteral("Net Toplam"), netTotal_);
    form->addRow(QStringLiteral("İndirim Açıklama"), explanation_);

    // The preset rates as large radio buttons.
    auto *presets = new QGroupBox(QStringLiteral("% İnd Oranını Seçiniz"), this);
    auto *pv = new QVBoxLayout(presets);
    auto *group = new QButtonGroup(this);
    for (const char *r : {"0", "5", "10", "15", "20", "25", "50"}) {
        auto *b = new QRadioButton(QString::fromLatin1(r), presets);
        b->setObjectName(QStringLiteral("preset") + QString::fromLatin1(r));
        b->setFocusPolicy(Qt::NoFocus);
        setTouchFont(b, 14);
        pv->addWidget(b);
        group->addButton(b);
        connect(b, &QRadioButton::clicked, this, [this, r] {
            dm_.setIndOran(QString::fromLatin1(r).toDouble());
            refresh();
        });
    }
    top->addWidget(presets, 1);

    const auto onRate = [this] {
        if (closing_)
            return;
        if (const auto r = number(rate_->currentText());
            r && *r != dm_.header().num(QStringLiteral("INDORAN")))
            dm_.setIndOran(*r);
        refresh();
    };
    connect(rate_, &QComboBox::textActivated, this, onRate);
    connect(rate_->lineEdit(), &QLineEdit::editingFinished, this, onRate);
    const auto onService = [this] {
        if (closing_)
            return;
        if (const auto r = number(service_->currentText());
            r && *r != dm_.header().num(QStringLiteral("SERVISORAN"))) {
            dm_.setServisOran(*r);
            dm_.AdisyonToplamHesapla();
        }
        refresh();
    };
    connect(service_, &QComboBox::textActivated, this, onService);
    connect(service_->lineEdit(), &QLineEdit::editingFinished, this, onService);
    connect(discountAmount_, &QLineEdit::editingFinished, this, [this] {
        if (closing_)
            return;
        if (const auto a = number(discountAmount_->text());
            a && *a != dm_.header().num(QStringLiteral("INDTUTAR")))
            dm_.setIndTutar(*a);
        refresh();
    });
    connect(serviceAmount_, &QLineEdit::editingFinished, this, [this] {
        if (closing_)
            return;
        if (const auto a = number(serviceAmount_->text());
            a && *a != dm_.header().num(QStringLiteral("SERVISTUTAR")))
            dm_.setServisTutar(*a);
        refresh();
    });

    // Keypads and the per-person calculator.
    auto *tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("pages"));
    v->addWidget(tabs);
    const auto keyPage = [this](const QStringList &keys, int columns) {
        auto *page = new QWidget;
        auto *g = new QGridLayout(page);
        g->setSpacing(3);
        for (int i = 0; i < keys.size(); ++i) {
            QPushButton *b = makeTouchButton(keys[i], page, 48, kTouchCompact, 14);
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, k = keys[i]] { keyTouched(k); });
            g->addWidget(b, i / columns, i % columns);
        }
        return page;
    };
    tabs->addTab(keyPage({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ",", "Sil"}, 6),
                 QStringLiteral("123"));
    QStringList letters;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'W')
            letters << QString(QLatin1Char(c));
    letters << QStringLiteral("/");
    tabs->addTab(keyPage(letters, 9), QStringLiteral("ABC"));

    auto *calc = new QWidget;
    auto *ch = new QHBoxLayout(calc);
    auto *cf = new QFormLayout;
    ch->addLayout(cf);
    // The calculator's own digits: the keypad pages are hidden while it shows.
    ch->addWidget(keyPage({"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ",", "Sil"}, 4));
    persons_ = edit("persons", true);
    persons_->setParent(calc);
    checkPersons_ = new QLabel(calc);
    checkPersons_->setObjectName(QStringLiteral("checkPersons"));
    personRate_ = combo("personRate");
    personRate_->setParent(calc);
    personRate_->clear();
    personRate_->addItems({"0", "5", "10", "15", "20", "25", "50", "75", "100"});
    personRate_->setCurrentText(QStringLiteral("50"));
    QPushButton *hesapla = makeTouchButton(QStringLiteral("Hesapla"), calc, 120, kTouchCompact, 14);
    hesapla->setObjectName(QStringLiteral("hesapla"));
    cf->addRow(QStringLiteral("İndirimli Kişi"), persons_);
    cf->addRow(QStringLiteral("Adisyon Kişi"), checkPersons_);
    cf->addRow(QStringLiteral("İndirim Oranı"), personRate_);
    cf->addRow(QString(), hesapla);
    const int calcPage = tabs->addTab(calc, QStringLiteral("Hesapla"));
    connect(tabs, &QTabWidget::currentChanged, this, [this, calcPage](int i) {
        if (i == calcPage)
            persons_->setText(QString::number(dm_.header().integer(QStringLiteral("KISI"))));
    });
    connect(hesapla, &QPushButton::clicked, this, [this] {
        if (discounts_.perPerson(persons_->text(), personRate_->currentText())) {
            explanation_->setText(dm_.header().str(QStringLiteral("INDSEBEP")));
            refresh();
        }
    });

    auto *buttons = new QHBoxLayout;
    v->addLayout(buttons);
    QPushButton *apply
        = makeTouchButton(QStringLiteral("İndirimi &Uygula"), this, 180, kTouchDialog, 14);
    QPushButton *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140, kTouchDialog, 14);
    buttons->addStretch();
    buttons->addWidget(apply);
    buttons->addWidget(cancel);
    connect(apply, &QPushButton::clicked, this, [this] {
        // A value still being typed counts as entered.
        for (QLineEdit *e :
             {rate_->lineEdit(), service_->lineEdit(), discountAmount_, serviceAmount_})
            if (e->isModified()) {
                e->setModified(false);
                emit e->editingFinished();
            }
        if (discounts_.applyMenu(explanation_->text())) {
            closing_ = true;
            accept();
        }
    });
    connect(cancel, &QPushButton::clicked, this, &TFIndirimMenusu::reject);
    explanation_->setText(dm_.header().str(QStringLiteral("INDSEBEP")));
    refresh();
}

QPushButton *TFIndirimMenusu::button(const QString &caption) const
{
    return buttonByCaption(this, caption);
}

void TFIndirimMenusu::reject()
{
    // The header as it was when the menu opened, totals included; a field that loses
    // the focus while the menu closes changes nothing any more.
    closing_ = true;
    QDialog::reject();
    dm_.header() = saved_;
}

void TFIndirimMenusu::refresh()
{
    const Record &h = dm_.header();
    const auto show = [](QComboBox *c, double v) { c->setEditText(QString::number(v)); };
    show(rate_, h.num(QStringLiteral("INDORAN")));
    show(service_, h.num(QStringLiteral("SERVISORAN")));
    discountAmount_->setText(amountText(h.num(QStringLiteral("INDTUTAR"))));
    serviceAmount_->setText(amountText(h.num(QStringLiteral("SERVISTUTAR"))));
    lineTotal_->setText(amountText(h.num(QStringLiteral("TOPLAM"))));
    netTotal_->setText(amountText(h.num(QStringLiteral("TOPLAM"))));
    checkPersons_->setText(QString::number(h.integer(QStringLiteral("KISI"))));
}

void TFIndirimMenusu::keyTouched(const QString &key)
{
    // The field that has (or gets, once the window is active) the focus.
    auto *e = qobject_cast<QLineEdit *>(focusWidget());
    if (!e || !isAncestorOf(e))
        return;
    if (key == QLatin1String("Sil")) {
        e->clear();
        return;
    }
    const QString next = e->text() + key;
    int pos = int(next.size());
    QString probe = next;
    if (e->validator() && e->validator()->validate(probe, pos) == QValidator::Invalid)
        return; // a number field takes digits and the separator only
    e->setText(next);
}

} // namespace zadu
