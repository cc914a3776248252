#include "printingchooser.h"

#include "printingpreview.h"

#include "db/gateway.h"
#include "login/passwords.h"
#include "printing/printers.h"
#include "printing/templatefiles.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QUrl>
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
    return list_->currentText().trimmed();
}

TFFormSec::TFFormSec(Gateway &g, Printing &printing, bool canDesign, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , printing_(printing)
{
    setObjectName(QStringLiteral("TFFormSec"));
    setWindowTitle(QStringLiteral("Formu Seçiniz"));
    auto *v = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    list_->addItems(templateNames(g_.home()));
    if (list_->count() > 0)
        list_->setCurrentRow(0);
    v->addWidget(list_);
    auto *h = new QHBoxLayout;
    add_ = new QPushButton(QStringLiteral("+"), this);
    add_->setToolTip(QStringLiteral("Yeni Rapor Ekle"));
    add_->setEnabled(canDesign);
    auto *ok = new QPushButton(QStringLiteral("Seçili Olanı &Hazırla"), this);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"), this);
    for (QPushButton *b : {add_, ok, cancel})
        b->setMinimumHeight(40);
    h->addWidget(add_);
    h->addStretch();
    h->addWidget(ok);
    h->addWidget(cancel);
    v->addLayout(h);
    connect(add_, &QPushButton::clicked, this, [this] {
        if (const QListWidgetItem *it = list_->currentItem())
            printing_.openInEditor(g_.homePath(QStringLiteral("Tsr/") + it->text()));
    });
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(360, 420);
}

QString TFFormSec::chosen() const
{
    const QListWidgetItem *it = list_->currentItem();
    return it ? it->text() : QString();
}

QtPrintScreens::QtPrintScreens(Gateway &g, QWidget *parent)
    : g_(g)
    , parent_(parent)
{
}

void QtPrintScreens::preview(Printing &printing, const QString &caption, const QStringList &lines)
{
    TFCikti w(g_, printing, caption, lines, parent_);
    w.exec();
}

std::optional<QString> QtPrintScreens::choosePrinter(const QStringList &printers, const QString &preselect)
{
    TFDosCikti d(printers, preselect, parent_);
    if (d.exec() != QDialog::Accepted || d.printer().isEmpty())
        return std::nullopt;
    return d.printer();
}

QString QtPrintScreens::askSavePath(const QString &folder, const QString &filter, const QString &suffix)
{
    QFileDialog d(parent_, QString(), folder,
                  filter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (") + filter.section(QLatin1Char('|'), 1)
                      + QLatin1Char(')'));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(suffix);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first() : QString();
}

void QtPrintScreens::editFile(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// Who may edit templates: the named password of the right ("Liste Çıktı Tasarımı"),
// asked each time; an empty password lets everyone.
bool QtPrintScreens::hasRight(const QString &right)
{
    return AskNamedPassword(g_, right);
}

} // namespace zadu
