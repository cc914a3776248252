#pragma once

// The printer definition screen "Yazıcı Ayarları" (TFYazici): for each department (and
// table group in table-group mode) the check, invoice and four order printers.

#include <QDialog>

class QComboBox;
class QLabel;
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
    QLabel *modeLabel() const { return mode_; }
    void save(); // "&Kaydet"

private:
    QString prefix() const;
    QStringList tails() const;
    void load();

    Gateway &g_;
    QListWidget *departments_;
    QListWidget *groups_ = nullptr;
    QComboBox *boxes_[6];
    QLabel *mode_;
};

} // namespace zadu
