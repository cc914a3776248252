#pragma once

// The screens lent to the printing logic: the preview (TFCikti), the printer chooser
// "Yazici Seçimi" (TFDosCikti) and the template chooser "Formu Seçiniz" (TFFormSec).

#include "printing/printing.h"

#include <QStringList>

class QWidget;

namespace zadu {

class Gateway;

// The preview window, the printer chooser, the save dialog, the editor and the template
// design right, lent to the printing logic.
class QtPrintScreens : public PrintScreens
{
public:
    QtPrintScreens(Gateway &g, QWidget *parent);
    void preview(Printing &printing, const QString &caption, const QStringList &lines) override;
    QString askSavePath(const QString &folder, const QString &filter,
                        const QString &suffix) override;
    std::optional<QString> choosePrinter(const QStringList &printers,
                                         const QString &preselect) override;
    void editFile(const QString &path) override;
    bool hasRight(const QString &right) override;

private:
    Gateway &g_;
    QWidget *parent_;
};

} // namespace zadu
