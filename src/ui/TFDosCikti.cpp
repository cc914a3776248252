/*
 * Asks the user for a printer: the constructor fills an editable combo box with the given names,
 * and printer() returns the text it holds. The dialog result tells the caller whether to print or
 * not.
 */
#include "TFDosCikti.h"

#include "TFCikti.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "printing/printers.h"
#include "printing/templatefiles.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFDosCikti::TFDosCikti(const QStringList &printers, const QString &preselect, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TFDosCikti"));
    setWindowTitle(QStringLiteral("Yazici Seçimi"));
    auto *v = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Lütfen &Yaziciyi Seçiniz :"), this);
    list_ = new QComboBox(this);
    list_->setEditable(true);
    list_->addItems(printers);
    list_->setMinimumWidth(320);
    list_->setMinimumHeight(36);
    label->setBuddy(list_);
    // findText() compares the whole name, with case. If preselect is not found, the box stays on
    // its first entry.
    const int i = list_->findText(preselect);
    if (i >= 0)
        list_->setCurrentIndex(i);
    v->addWidget(label);
    v->addWidget(list_);
    auto *h = new QHBoxLayout;
    h->addStretch();
    auto *ok = new QPushButton(QStringLiteral("Ya&zdir"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    ok->setMinimumHeight(40);
    cancel->setMinimumHeight(40);
    ok->setDefault(true);
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TFDosCikti::printer() const
{
    // The box is editable, so this can be a name outside the list, or empty.
    return list_->currentText().trimmed();
}

} // namespace zadu
