/*
 * Shows the check's amounts in a chosen currency and takes the foreign amount handed over. A tab
 * change runs recompute(), which refills the amounts, the units and the input field from the
 * session. Typing and keypad presses run showChange(), which passes a readable amount to the
 * session and shows the change it returns. Leaving the field or paying runs readAmount(), which
 * also reformats the field and refuses unreadable text. The session holds the edits until
 * postEdits() stores them or dropEdits() discards them.
 */
#include "TFDovizOdeme.h"

#include "keypadentry.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "payment/amounttext.h"
#include "screenhelpers.h"
#include "touchwidgets.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabBar>
#include <QVBoxLayout>

namespace zadu {

namespace {
QString money(double v)
{
    return formatAmount(v);
}
} // namespace

TFDovizOdeme::TFDovizOdeme(PaymentSession &session, QWidget *parent)
    : QDialog(parent)
    , s_(session)
{
    setObjectName(QStringLiteral("TFDovizOdeme"));
    setWindowTitle(QStringLiteral("Dövizli Ödeme"));
    setTouchFont(this, 12);
    auto *root = new QVBoxLayout(this);
    currencies_ = new QTabBar(this);
    currencies_->setObjectName(QStringLiteral("currencies"));
    // The tab texts are also the currency codes that recompute() hands to DovizHesapla, so
    // changing one changes the lookup and not just the caption.
    for (const char *c : {"TL", "EURO", "USD", "GBP", "SEK", "JPY", "CAD", "DKK"})
        currencies_->addTab(QString::fromLatin1(c));
    root->addWidget(currencies_);

    auto *g = new QGridLayout;
    // The order must match the amounts list in recompute(), which fills values_ by index: row 1 is
    // "K.Kartı" and gets v.card.
    captions_ = {QStringLiteral("Nakit"), QStringLiteral("K.Kartı"), QStringLiteral("Ticket"),
                 QStringLiteral("Açık"), QStringLiteral("Toplam")};
    for (int i = 0; i < captions_.size(); ++i) {
        auto *value = new QLabel(this);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        setTouchFont(value, 16, true);
        auto *unit = new QLabel(this);
        setTouchFont(unit, 14);
        unit->setMinimumWidth(64);
        g->addWidget(new QLabel(captions_[i], this), i, 0);
        g->addWidget(value, i, 1);
        g->addWidget(unit, i, 2);
        values_ << value;
        units_ << unit;
    }
    amount_ = new QLineEdit(this);
    amount_->setObjectName(QStringLiteral("DOVIZTOPLAM"));
    amount_->setAlignment(Qt::AlignRight);
    amount_->setMinimumHeight(48);
    setTouchFont(amount_, 16);
    // The keypad writes only into the amount field.
    entry_ = new KeypadEntry(this);
    entry_->watch(amount_);
    entry_->setTarget(amount_);
    change_ = new QLabel(this);
    change_->setObjectName(QStringLiteral("paraUstu"));
    change_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setTouchFont(change_, 18, true);
    // Five captions take rows 0 to 4, so the amount goes to row 5 and the change to row 6.
    const int r = int(captions_.size());
    g->addWidget(new QLabel(QStringLiteral("Alınan Döviz"), this), r, 0);
    g->addWidget(amount_, r, 1);
    g->addWidget(new QLabel(QStringLiteral("Para Üstü"), this), r + 1, 0);
    g->addWidget(change_, r + 1, 1);
    g->setColumnStretch(1, 1);
    root->addLayout(g);

    auto *keys = new QHBoxLayout;
    for (const char *k : {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ",", "Sil"}) {
        const QString text = QString::fromLatin1(k);
        QPushButton *b = makeTouchButton(text, this, kTouch);
        b->setObjectName(QStringLiteral("key_") + text);
        // Keys that take no focus leave the cursor in the amount field; otherwise a press would
        // end the editing there and trigger readAmount() through editingFinished.
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QPushButton::clicked, this, [this, text] { key(text); });
        keys->addWidget(b);
    }
    root->addLayout(keys);

    const DialogButtons bottom = addDialogButtons(*this, *root, QStringLiteral("&Ödeme Al"), 160,
                                                  kTouchLarge, QStringLiteral("&Vazgeç"), [this] {
                                                      s_.dropEdits();
                                                      reject();
                                                  });
    bottom.cancel->setObjectName(QStringLiteral("Vazgec"));
    QPushButton *pay = bottom.ok;
    pay->setObjectName(QStringLiteral("OdemeAl"));
    pay->setStyleSheet(QStringLiteral("background: #2e7d32; color: white"));

    // Connected only after the tabs were added: the first addTab() emits currentChanged, and
    // recompute() needs the labels and the amount field, which did not exist then.
    connect(currencies_, &QTabBar::currentChanged, this, [this](int) { recompute(); });
    // The change follows the typing; the field itself is formatted only when it is
    // left or confirmed.
    connect(amount_, &QLineEdit::textEdited, this, [this] { showChange(); });
    connect(amount_, &QLineEdit::editingFinished, this, [this] { readAmount(); });
    connect(pay, &QPushButton::clicked, this, [this] {
        runShowingErrors(
            s_.dm().db(),
            [this] {
                // Paying reads the field once more; a refused amount skips postEdits(), and either
                // failure leaves the dialog open.
                if (readAmount() && s_.postEdits())
                    accept();
            },
            StopShown::ErrorBox, SqlShown::Reported);
    });
    recompute();
    amount_->setFocus();
    resize(640, 480);
}

QLabel *TFDovizOdeme::valueLabel(const QString &caption) const
{
    const int i = int(captions_.indexOf(caption));
    return i < 0 ? nullptr : values_.value(i);
}

QPushButton *TFDovizOdeme::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

void TFDovizOdeme::recompute()
{
    runShowingErrors(
        s_.dm().db(),
        [this] {
            const QString code = currencies_->tabText(currencies_->currentIndex());
            const CurrencyView v = s_.DovizHesapla(code);
            const QList<double> amounts = {v.cash, v.card, v.ticket, v.account, v.total};
            for (int i = 0; i < values_.size(); ++i) {
                values_[i]->setText(money(amounts[i]));
                units_[i]->setText(code);
            }
            // The field starts at the cash part in the new currency. The old change is cleared
            // because it belonged to the amount entered under the previous tab.
            amount_->setText(money(v.cash));
            entry_->filled();
            change_->clear();
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

void TFDovizOdeme::key(const QString &k)
{
    entry_->press(k);
    // Called directly, because textEdited reports the user's typing and not text set by code with
    // setText().
    showChange();
}

void TFDovizOdeme::showChange()
{
    // Half-typed text that does not parse only clears the change, without a message; the session
    // keeps the last amount it was given.
    const std::optional<double> v = parseAmount(amount_->text());
    if (v)
        change_->setText(s_.setForeignAmount(*v));
    else
        change_->clear();
}

bool TFDovizOdeme::readAmount()
{
    // The refusal's window takes the focus from the field: that is not a second reading.
    if (reading_)
        return false;
    QScopedValueRollback<bool> reading(reading_, true);
    // Runs before the parse, so that anything it still changes in the field is read too.
    entry_->takePending();
    const std::optional<double> v = parseAmount(amount_->text());
    if (!v) {
        s_.dm().db().ui().ShowPosMessage(amountUnreadableText(amount_->text()), false, 20,
                                         QStringLiteral("red"));
        // The refused text is replaced by the amount held in the header, so the field does not
        // keep an entry that was never taken over.
        amount_->setText(money(s_.header().num(QStringLiteral("DOVIZTOPLAM"))));
        entry_->filled();
        return false;
    }
    change_->setText(s_.setForeignAmount(*v));
    amount_->setText(money(*v));
    entry_->filled();
    return true;
}

} // namespace zadu
