/*
 * Shows the text of one file for editing: showEvent fills the box through LoadNotes, the save
 * button hands the whole text to SaveNotes and accepts, and the other button rejects without
 * writing.
 */
#include "TFRestRNot.h"

#include "reservations/listfiles.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFRestRNot::TFRestRNot(QString path, QWidget *parent)
    : QDialog(parent)
    , path_(std::move(path))
{
    setWindowTitle(QStringLiteral("Notlar"));
    text_ = new QPlainTextEdit;
    text_->setObjectName(QStringLiteral("notes"));
    auto *save = new QPushButton(QStringLiteral("&Kaydet"));
    auto *close = new QPushButton(QStringLiteral("&Vazgeç"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(text_);
    lay->addLayout(buttons);
    resize(520, 380);
    connect(save, &QPushButton::clicked, this, [this] {
        // A file that cannot be written is let go, as the lists are.
        SaveNotes(path_, text_->toPlainText());
        accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// Loading here and not in the constructor makes the box show the file as it stands when the dialog
// appears.
void TFRestRNot::showEvent(QShowEvent *e)
{
    text_->setPlainText(LoadNotes(path_));
    QDialog::showEvent(e);
}

} // namespace zadu
