#pragma once

// "Müşteri Çoklu İndirim Uygulama": the discount of a check shared out over several
// customers. The check's customer rows (ADSINDIRIM) are listed and can be deleted; a
// touch on a customer tile adds a row (at most one per person); "&Kaydet" turns the
// rows into the check's discount rate; "&Vazgeç" closes and keeps the rows.

#include "check/checkdiscounts.h"

#include <QDialog>

class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace zadu {

class Gateway;

class TFMusteriCokluIndirim : public QDialog
{
    Q_OBJECT
public:
    TFMusteriCokluIndirim(Gateway &db, CheckDiscounts &discounts, QWidget *parent = nullptr);

    QTableWidget *rows() const { return rows_; }
    // The customer tiles shown, in order.
    QList<QPushButton *> customerTiles() const { return tiles_; }
    QPushButton *button(const QString &caption) const;
    QString searchText() const { return search_; }

private:
    void reloadRows();
    void showCustomers();
    void letter(const QString &key);

    Gateway &db_;
    CheckDiscounts &discounts_;
    QList<CheckDiscounts::CustomerRow> rowData_;
    QTableWidget *rows_ = nullptr;
    QWidget *tileArea_ = nullptr;
    QGridLayout *tileGrid_ = nullptr;
    QList<QPushButton *> tiles_;
    QString search_;
};

} // namespace zadu
