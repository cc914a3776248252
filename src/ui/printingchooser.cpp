#include "printingchooser.h"

#include "TFDosCikti.h"
#include "TFFormSec.h"

#include "TFCikti.h"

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

std::optional<QString> QtPrintScreens::choosePrinter(const QStringList &printers,
                                                     const QString &preselect)
{
    TFDosCikti d(printers, preselect, parent_);
    if (d.exec() != QDialog::Accepted || d.printer().isEmpty())
        return std::nullopt;
    return d.printer();
}

QString QtPrintScreens::askSavePath(const QString &folder, const QString &filter,
                                    const QString &suffix)
{
    QFileDialog d(parent_, QString(), folder,
                  filter.section(QLatin1Char('|'), 0, 0) + QStringLiteral(" (")
                      + filter.section(QLatin1Char('|'), 1) + QLatin1Char(')'));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(suffix);
    return d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty() ? d.selectedFiles().first()
                                                                         : QString();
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
