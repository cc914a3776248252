/*
 * Asks how much of a check line to cancel, why, and as which of two kinds, then passes the answer
 * to the apply_ callback. The quantity lives as text in qty_: value() parses it, the
 * dm_.cancelQuantity functions decide the permitted amount, and the result is written back with
 * the same decimal separator. run() collects quantity and reason, and the callback's answer
 * decides whether the dialog closes.
 */
#include "TFSatirSil.h"

#include "TFKarttanOdemeAl.h"
#include "TFMain.h"
#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "payment/paymentsession.h"
#include "printing/checkprint.h"
#include "touchwidgets.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zadu {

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
    // Starts with the whole line, so cancelling all of it needs no typing.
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
    // Typed text is corrected when the field is left or Enter is pressed, not on each key, so
    // half-typed numbers are left alone.
    connect(qty_, &QLineEdit::editingFinished, this, [this] {
        qty_->setText(numberText(dm_.cancelQuantityTyped(value(), lineQty_), dm_.decimalSeparator));
    });

    // Without reasons the box, its edit button and the letter keyboard are not created and reason_
    // stays null.
    if (!reasons.isEmpty()) {
        auto *rrow = new QHBoxLayout;
        reason_ = new QComboBox(this);
        reason_->setEditable(true);
        reason_->addItems(reasons);
        setTouchFont(reason_, 16);
        reason_->setMinimumHeight(48);
        QPushButton *editReasons = makeTouchButton(QStringLiteral("..."), this, kTouchLarge);
        editReasons->setObjectName(QStringLiteral("editReasons"));
        // openUrl does not wait for the editor, and the box keeps the list it was given at
        // construction.
        connect(editReasons, &QPushButton::clicked, this, [this] {
            // The reasons file is edited in the system's text editor.
            QDesktopServices::openUrl(QUrl::fromLocalFile(
                dm_.db().homePath(QStringLiteral("OPT/AdisyonSatirSilSebep.txt"))));
        });
        rrow->addWidget(reason_, 1);
        rrow->addWidget(editReasons);
        v->addLayout(rrow);
        // Keys are added at the end of the text, wherever the cursor stands.
        v->addWidget(makeLetterKeyboard(this, false, [this](const QString &k) {
            reason_->setEditText(reason_->currentText() + k);
        }));
    }
    auto *buttons = new QHBoxLayout;
    // The captions tell the kinds apart by stock: İptal leaves it alone, Zayii takes the goods off
    // it. The dialog only passes the kind on.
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

// Turns the shown text into a number: with a comma as separator, "1,5" becomes "1.5" and then 1.5.
// Empty or unreadable text counts as the full line quantity.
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

// The quantity is checked once more here, so the result does not depend on editingFinished having
// come before the click. If apply_ returns false, the dialog stays open with its entries kept.
void TFSatirSil::run(LineCancelKind kind)
{
    const double q = dm_.cancelQuantityTyped(value(), lineQty_);
    if (apply_(kind, q, reason_ ? reason_->currentText().trimmed() : QString()))
        accept();
}

} // namespace zadu
