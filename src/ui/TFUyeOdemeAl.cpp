/*
 * Settles one member account from a dialog that works on a single MemberSettlement, m_. The desk
 * loads m_ in the constructor, show2() writes it to the widgets, and readFields() takes the two
 * typed amounts back into it. settle() changes m_ and shows it again, while complete() reads the
 * fields once more and lets the desk book the result. A refused booking leaves the dialog open
 * with its values.
 */
#include "TFUyeOdemeAl.h"

#include "devices/cardmask.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "payment/amounttext.h"
#include "screenhelpers.h"
#include "touchwidgets.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

namespace {
QString money(double v)
{
    return formatAmount(v);
}
} // namespace

TFUyeOdemeAl::TFUyeOdemeAl(Gateway &db, const Session &login, qint64 cariId, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , desk_(db, login)
{
    setObjectName(QStringLiteral("TFUyeOdemeAl"));
    setWindowTitle(QStringLiteral("Ödeme Al "));
    setTouchFont(this, 12);
    // Loaded before the widgets are built; show2() at the end of the constructor displays it.
    m_ = desk_.loadMember(cariId);

    auto *root = new QVBoxLayout(this);
    auto *form = new QFormLayout;
    // The object name given here is the key value() searches by, so renaming one breaks its
    // callers.
    const auto label = [this](const QString &name) {
        auto *l = new QLabel(this);
        l->setObjectName(name);
        setTouchFont(l, 14, true);
        return l;
    };
    till_ = label(QStringLiteral("KASA"));
    account_ = label(QStringLiteral("CARIID"));
    name_ = label(QStringLiteral("UNVANI"));
    card_ = label(QStringLiteral("KARTNO"));
    balance_ = label(QStringLiteral("Bakiye"));
    left_ = label(QStringLiteral("KarttaKalan"));
    paid_ = new QLineEdit(this);
    paid_->setObjectName(QStringLiteral("EKTUTAR1"));
    refund_ = new QLineEdit(this);
    refund_->setObjectName(QStringLiteral("EKTUTAR2"));
    for (QLineEdit *e : {paid_, refund_}) {
        e->setAlignment(Qt::AlignRight);
        e->setMinimumHeight(kTouchCompact);
        setTouchFont(e, 14);
        // "Kartta Kalan" follows the typing; the field is formatted once it is left.
        connect(e, &QLineEdit::textEdited, this, [this] {
            // textEdited reports typing and not setText(), so show2() and the formatting below do
            // not come back here. While either amount is unreadable the remainder keeps its last
            // value.
            if (readFields())
                left_->setText(money(m_.left()));
        });
        connect(e, &QLineEdit::editingFinished, this, [e] {
            // Text that holds no amount stays as typed, so the cashier can correct it.
            if (const std::optional<double> v = parseAmount(e->text()))
                e->setText(money(*v));
        });
    }
    form->addRow(QStringLiteral("Kasa"), till_);
    form->addRow(QStringLiteral("Cari No"), account_);
    form->addRow(QStringLiteral("Ünvanı"), name_);
    form->addRow(QStringLiteral("Kart No"), card_);
    form->addRow(QStringLiteral("Bakiye"), balance_);
    form->addRow(QStringLiteral("Ödenen"), paid_);
    form->addRow(QStringLiteral("İade Edilen"), refund_);
    form->addRow(QStringLiteral("Kartta Kalan"), left_);
    root->addLayout(form);
    root->addStretch(1);

    auto *bottom = new QHBoxLayout;
    QPushButton *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 120);
    cancel->setObjectName(QStringLiteral("Vazgec"));
    QPushButton *settleButton = makeTouchButton(QStringLiteral("Hesabı &Kapat"), this, 150);
    settleButton->setObjectName(QStringLiteral("Kapat"));
    QPushButton *done = makeTouchButton(QStringLiteral("İşlemi &Tamamla"), this, 180);
    done->setObjectName(QStringLiteral("Tamamla"));
    done->setStyleSheet(QStringLiteral("background: #2e7d32; color: white"));
    bottom->addWidget(cancel);
    bottom->addStretch();
    bottom->addWidget(settleButton);
    bottom->addWidget(done);
    root->addLayout(bottom);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(settleButton, &QPushButton::clicked, this, &TFUyeOdemeAl::settle);
    connect(done, &QPushButton::clicked, this, [this] {
        if (complete())
            accept();
    });
    show2();
    resize(620, 480);
}

QLabel *TFUyeOdemeAl::value(const QString &name) const
{
    return findChild<QLabel *>(name);
}

QPushButton *TFUyeOdemeAl::button(const QString &objectName) const
{
    return findChild<QPushButton *>(objectName);
}

bool TFUyeOdemeAl::readFields(QLineEdit **unreadable)
{
    const std::optional<double> paid = parseAmount(paid_->text());
    const std::optional<double> refunded = parseAmount(refund_->text());
    if (paid)
        m_.paid = *paid;
    if (refunded)
        m_.refunded = *refunded;
    // The paid field is named first when both are unreadable; nullptr means both were read.
    if (unreadable)
        *unreadable = !paid ? paid_ : !refunded ? refund_ : nullptr;
    return paid && refunded;
}

void TFUyeOdemeAl::show2()
{
    till_->setText(m_.tillCode);
    account_->setText(QString::number(m_.cariId));
    name_->setText(m_.name);
    card_->setText(maskedCardNumber(m_.cardNo));
    balance_->setText(money(m_.balance));
    paid_->setText(money(m_.paid));
    refund_->setText(money(m_.refunded));
    left_->setText(money(m_.left()));
}

// Works from m_ and not from the texts, and show2() then overwrites both fields, including
// unreadable typing.
void TFUyeOdemeAl::settle()
{
    m_.settle();
    show2();
}

bool TFUyeOdemeAl::complete()
{
    QLineEdit *bad = nullptr;
    // Read again here so that m_ matches the fields at the moment of booking. A false result
    // guarantees that bad points to a field.
    if (!readFields(&bad)) {
        bad->setFocus();
        db_.ui().ShowError(amountUnreadableText(bad->text()));
        return false;
    }
    // An error raised by the desk is shown and becomes false, which keeps the Tamamla button from
    // closing the dialog.
    return runShowingErrors(
        db_, [this] { desk_.completeMember(m_); }, StopShown::ErrorBox, SqlShown::Reported);
}

} // namespace zadu
