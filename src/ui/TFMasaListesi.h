#pragma once

// "Masa Listesi", the chooser of the persons / waiter / table change: the pages
// "Masalar" ("Yeni Masa Noyu Seçiniz :", the department's tables), "Garsonlar" and
// "Kişi" (a numeric keypad). It opens with the check's table and waiter chosen and the
// persons empty; "&Onayla" needs at least one of them.

#include "check/tabletransfer.h"

#include <QDialog>

class QLineEdit;
class QListWidget;
class QTabWidget;

namespace zadu {

class Gateway;
class TFDM;

class TFMasaListesi : public QDialog
{
    Q_OBJECT
public:
    TFMasaListesi(Gateway &g, TFDM &dm, QWidget *parent = nullptr);
    QTabWidget *pages() const { return pages_; }
    QListWidget *tableList() const { return tables_; }
    QListWidget *waiterList() const { return waiters_; }
    QLineEdit *personsField() const { return persons_; }
    // What was chosen ("&Onayla" accepted the dialog).
    TableTransfer::Change change() const;
    void onayla();

private:
    Gateway &g_;
    TableTransfer ops_;
    QList<TableTransfer::Waiter> waiterItems_;
    QTabWidget *pages_;
    QListWidget *tables_, *waiters_;
    QLineEdit *persons_;
};

} // namespace zadu
