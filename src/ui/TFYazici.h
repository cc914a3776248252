#pragma once

// The printer definition screen "Yazıcı Ayarları" (TFYazici): for each department (and
// table group in table-group mode) the check, invoice and four order printers, and for
// each printer named its code page and ESC t byte. The code page belongs to the printer
// (every definition naming it shares it); an empty code page follows the terminal's
// setting.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace zadu {

class Gateway;

class TFYazici : public QDialog
{
    Q_OBJECT
public:
    explicit TFYazici(Gateway &g, QWidget *parent = nullptr);

    QListWidget *departments() const { return departments_; }
    QListWidget *tableGroups() const { return groups_; }
    QComboBox *printerBox(int i) const { return boxes_[i]; } // 0 check, 1 invoice, 2..5 places 1..4
    QComboBox *codePageBox(int i) const { return codePages_[i]; } // empty: terminal's
    QLineEdit *escTEdit(int i) const { return escT_[i]; } // empty: none
    QLabel *modeLabel() const { return mode_; }
    void save(); // "&Kaydet"

private:
    QString prefix() const;
    QStringList tails() const;
    void load();
    void loadCodePage(int i);

    Gateway &g_;
    QListWidget *departments_;
    QListWidget *groups_ = nullptr;
    QComboBox *boxes_[6];
    QComboBox *codePages_[6];
    QLineEdit *escT_[6];
    QLabel *mode_;
};

} // namespace zadu
