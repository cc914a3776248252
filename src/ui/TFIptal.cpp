/*
 * Asks for the reason of a cancellation from a given list. The first reason is preselected, the OK
 * button accepts only while a line is current, and a double click accepts at once.
 */
#include "TFIptal.h"

#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "touchwidgets.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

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

// Returns the current line even after the dialog was cancelled, so the caller must look at the
// result of exec first. Empty when no line is current.
QString TFIptal::reason() const
{
    return list_->currentItem() ? list_->currentItem()->text() : QString();
}

} // namespace zadu
