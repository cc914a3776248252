#pragma once

#include "printing/printing.h"

#include <QDialog>

class QListWidget;
class QPushButton;

namespace zadu {

class Gateway;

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

} // namespace zadu
