/*
 * Builds a dialog for one value and passes its text unparsed to the caller's function, so checking
 * the number is up to the caller. A false result keeps the dialog open with the text as typed.
 */
#include "TFAdetGir.h"

#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "touchwidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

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
        // Called without a test for an empty function, so the caller has to supply one.
        if (apply_(edit_->text()))
            accept();
    });
}

} // namespace zadu
