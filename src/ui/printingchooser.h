#pragma once

// The small choosers of printing: the printer chooser "Yazici Seçimi" (TFDosCikti),
// the template chooser "Formu Seçiniz", and the hooks that lend the screens to the
// printing logic.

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
    TFFormSec(Gateway &g, bool canDesign, QWidget *parent = nullptr);
    QString chosen() const;
    QListWidget *list() const { return list_; }
    QPushButton *addButton() const { return add_; }

private:
    Gateway &g_;
    QListWidget *list_;
    QPushButton *add_;
};

// Installs the preview window, the printer chooser, the save dialog, the editor and the
// template design right into the printing logic's hooks (printScreens()).
void installPrintingScreens(Gateway &g, QWidget *parent = nullptr);

} // namespace zadu
