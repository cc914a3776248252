/*
 * Offers up to three buttons and keeps the pressed one in choice_, which stays Cancel when the
 * window is closed without a press.
 */
#include "TFFisFaturaSec.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace zadu {

TFFisFaturaSec::TFFisFaturaSec(bool cancelShown, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFFisFaturaSec"));
    setWindowTitle(QStringLiteral("Fiş Fatura Seçimi"));
    auto *h = new QHBoxLayout(this);
    const auto add = [&](const QString &text, ReceiptChoice c) {
        auto *b = new QPushButton(text, this);
        b->setObjectName(text);
        b->setMinimumSize(160, 80);
        connect(b, &QPushButton::clicked, this, [this, c] {
            // Every button ends in accept(), "&İptal" too, so callers must look at choice() and
            // not at the dialog result.
            choice_ = c;
            accept();
        });
        h->addWidget(b);
        return b;
    };
    add(QStringLiteral("&Fatura Kes"), ReceiptChoice::Invoice);
    add(QStringLiteral("&Fiş Kes"), ReceiptChoice::Receipt);
    add(QStringLiteral("&İptal"), ReceiptChoice::Cancel)->setVisible(cancelShown);
}

} // namespace zadu
