#pragma once

// "Restoran - Masa Tanım": the restaurants (by SIRA) and, below, the tables of the
// selected one (by number). A cell edited is stored at once through the booking book;
// a refusal is shown and the grids are read again.

#include "reservations/restaurantbook.h"

#include <QDialog>

class QTableWidget;

namespace zadu {

class Gateway;

class TFRestMasa : public QDialog
{
    Q_OBJECT
public:
    explicit TFRestMasa(Gateway &g, QWidget *parent = nullptr);

    QTableWidget *restaurantGrid() const { return restaurants_; }
    QTableWidget *tableGrid() const { return tables_; }
    // Navigator actions, also reached by the buttons under each grid.
    void addRestaurant();
    void removeRestaurant();
    void addTable(const QString &number, int seats);
    void removeTable();

private:
    void readRestaurants(qint64 select = 0);
    void readTables();
    void restaurantEdited(int row);
    void tableEdited(int row);
    qint64 currentRestaurant() const;
    template<class F> void guarded(F &&f);

    Gateway &g_;
    RestaurantBook book_;
    bool filling_ = false;
    QTableWidget *restaurants_ = nullptr;
    QTableWidget *tables_ = nullptr;
};

} // namespace zadu
