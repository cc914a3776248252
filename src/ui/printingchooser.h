#pragma once

// The small choosers of printing: the printer chooser "Yazici Seçimi" (TFDosCikti),
// the template chooser "Formu Seçiniz", and the hooks that lend the screens to the
// printing logic.

#include "printing/printing.h"

#include <QDialog>
#include <QStringList>

class QComboBox;
class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;

class TFDosCikti : public QDialog
{
    Q_OBJECT
public:
    TFDosCikti(const QStringList &printers, const QString &preselect, QWidget *parent = nullptr);
    QString printer() const;
    QComboBox *list() const { return list_; }

private:
    QComboBox *list_;
};

class TFFormSec : public QDialog
{
    Q_OBJECT
public:
    // canDesign: the template design right ("Yeni Rapor Ekle" button).
    TFFormSec(Gateway &g, Printing &printing, bool canDesign, QWidget *parent = nullptr);
    QString chosen() const;
    QListWidget *list() const { return list_; }
    QPushButton *addButton() const { return add_; }

private:
    Gateway &g_;
    Printing &printing_;
    QListWidget *list_;
    QPushButton *add_;
};

// The preview window, the printer chooser, the save dialog, the editor and the template
// design right, lent to the printing logic.
class QtPrintScreens : public PrintScreens
{
public:
    QtPrintScreens(Gateway &g, QWidget *parent);
    void preview(Printing &printing, const QString &caption, const QStringList &lines) override;
    QString askSavePath(const QString &folder, const QString &filter, const QString &suffix) override;
    std::optional<QString> choosePrinter(const QStringList &printers, const QString &preselect) override;
    void editFile(const QString &path) override;
    bool hasRight(const QString &right) override;

private:
    Gateway &g_;
    QWidget *parent_;
};

} // namespace zadu
