#pragma once

// The happy-hour price list (HHOUR) as the maintenance screen changes it: products
// copied in for every bar department, selected rows updated in bulk, selected rows
// copied to another department.
//
// Invariant kept by copy(): a department holds at most one row per product among the
// rows it copies (an existing row of the target for the same product is replaced), so
// the price never depends on the order the server returns rows in.
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it.

#include <QDateTime>
#include <QList>
#include <QString>

namespace zadu {

class Gateway;
class Rows;

class HappyHourPrices
{
public:
    explicit HappyHourPrices(Gateway &db);

    // Every row of the list with its product and department names, by department and
    // product.
    Rows rows();
    // "Ekle": a row for the product of that code (TURU 'Mamul') in the bar department
    // of that code, 17:00 to 19:00 every day. Refused (false, the staff told) when
    // either code is unknown.
    bool addRow(const QString &productCode, const QString &departmentCode);
    // Deletes the rows, in one transaction.
    void remove(const QList<qint64> &rowIds);

    // "Ürünleri Aktar": only when the list is empty, one row (STOKID, DEPART only) per
    // product (TURU 'Mamul') for every department with TUR 'B'. False when the list was
    // not empty (nothing inserted).
    bool transferProducts();

    // "Seçili Ürünleri Update Et": times, rate and weekdays onto the rows. Refused
    // (false, message shown, nothing written) when the rate is not a number in 0 … 100
    // or the weekdays are not digits 1-7 (Monday = 1).
    bool update(const QList<qint64> &rowIds, const QTime &from, const QTime &to,
                const QString &rateText, const QString &daysText);

    // The record page: one row's fixed price (empty: none), rate, times and weekdays.
    // Refused (false, message shown, nothing written) when the price is not a number
    // of at least 0, the rate as for update(), or the weekdays not digits 1-7.
    bool editRow(qint64 rowId, const QString &priceText, const QTime &from, const QTime &to,
                 const QString &rateText, const QString &daysText);

    // "Seçili Ürünleri Başka Departmana Kopyala": the department's name, or empty when
    // the code is unknown.
    QString departmentName(const QString &code);
    // Copies the rows to department code, replacing the target's rows of the same
    // products. In one transaction.
    bool copy(const QList<qint64> &rowIds, const QString &code);

private:
    Gateway &db_;
};

// A bare time as the time editors store it: on day zero, 30 December 1899.
QDateTime timeOfDay(const QTime &t);

} // namespace zadu
