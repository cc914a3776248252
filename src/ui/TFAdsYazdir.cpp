/*
 * Builds the card-entry dialog in code and passes the entered text to the reprint call. The keypad
 * edits the same line field as the keyboard, and both the confirm button and Return lead to
 * start(). The outcome is kept in last_, so the caller can still read it once the dialog has
 * closed.
 */
#include "TFAdsYazdir.h"
#include "touchstyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFAdsYazdir::TFAdsYazdir(CheckPrinting &checks, TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , checks_(checks)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Adisyonu Tekrar Yazdir"));
    auto *v = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Kartı Okutunuz...."));
    QFont f = label->font();
    f.setPointSize(16);
    label->setFont(f);
    v->addWidget(label);
    card_ = new QLineEdit;
    card_->setFont(f);
    card_->setMinimumHeight(48);
    v->addWidget(card_);
    auto *g = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),  QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"),  QStringLiteral("2"),
           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("Sil")};
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys[i]);
        b->setFont(f);
        b->setMinimumSize(80, kTouchLarge);
        // Three keys to a row: "0" has index 9 and lands in row 3, column 0; "Sil" has index 11
        // and lands in row 3, column 2.
        g->addWidget(b, i / 3, i % 3);
        keys_ << b;
        const QString k = keys[i];
        // The key text is captured by value because the loop's variables are gone when the click
        // comes. insert() replaces a selection, so after a failed try the first digit starts a new
        // number.
        connect(b, &QPushButton::clicked, this, [this, k] {
            if (k == QLatin1String("Sil"))
                card_->backspace();
            else
                card_->insert(k);
            card_->setFocus();
        });
    }
    v->addLayout(g);
    auto *h = new QHBoxLayout;
    auto *go = new QPushButton(QStringLiteral("&Tekrar Yazdır"));
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"));
    for (QPushButton *b : {go, cancel}) {
        b->setFont(f);
        b->setMinimumHeight(kTouchLarge);
        h->addWidget(b);
    }
    // Added to the same list so that key() finds them too, by their full text including the "&".
    keys_ << go << cancel;
    v->addLayout(h);
    connect(go, &QPushButton::clicked, this, &TFAdsYazdir::start);
    connect(card_, &QLineEdit::returnPressed, this, &TFAdsYazdir::start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton *TFAdsYazdir::key(const QString &text) const
{
    for (QPushButton *b : keys_)
        if (b->text() == text)
            return b;
    return nullptr;
}

void TFAdsYazdir::start()
{
    last_ = checks_.Reprint(dm_, card_->text());
    if (last_ == CheckPrinting::ReprintResult::Printed)
        accept();
    else
        card_->selectAll();
}

} // namespace zadu
