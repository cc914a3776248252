#pragma once

// The menu the terminal sells from, as its maintenance screens keep it: product groups
// (STOKGRUP, TURU 'URUN'), product cards (STOK, TURU 'Mamul'), their extra requests
// (OZELLIK) and their prices per department (UFIYAT).
//
// Several terminals edit the same rows. A row is saved by sending only the columns the
// user changed, on the condition that each of them still holds the value the screen
// read: a column that another terminal changed meanwhile is never overwritten, and the
// losing side gets OperationStopped with the message saying so (the row is then to be
// read again). Columns nobody here changed keep what the other terminal wrote.
//
// Invariants kept here:
// - SDEPART is department codes joined by "," with no blanks and nothing after the
//   last; membership is a whole-code test, never a substring.
// - UFIYAT has at most one row per (STOKID, DEPART): the inserts skip existing pairs
//   and the database's unique key refuses a second one made at the same moment.
// - A group with products, or a product with prices or extra requests, is not deleted.
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it.

#include "db/rows.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zadu {

class Gateway;

// One entry of the sales-department chooser.
struct DepartmentChoice
{
    QString code;
    QString shown; // KODU + ":" + ADI
    bool ticked = false;
};

class ProductCatalog
{
public:
    explicit ProductCatalog(Gateway &db);

    // ---- opening the screen ------------------------------------------------------------
    // The table repair before the group and product lists open: every column of
    // STOKGRUP and STOK that the screen shows and saves but the table lacks (a database
    // made by an older program) is added. The names added; a column the database
    // refuses is reported by the gateway and the list opens without it.
    QStringList repairLists();

    // ---- reading (ordered by code) -------------------------------------------------
    // groups and products repair the tables once and read again when reading fails for
    // a reason other than a lost connection.
    Rows groups();
    Rows products(const QString &groupCode);
    Rows extras(qint64 stokId);
    // The product's prices with DEPARTMAN = the department's name.
    Rows prices(qint64 stokId);
    // The department price list: UFIYATID, DEPART, DEPARTMAN, FIYAT, STOKID, DOVIZK,
    // URUNADI, KARTFIYATI, SUBEID, GGRUP, GGRUPADI; one department, or all when empty.
    Rows departmentPrices(const QString &department = QString());
    // Departments with TUR 'B' (KODU, ADI) ordered by KODU then ADI.
    Rows salesOutlets();

    // ---- new rows ----------------------------------------------------------------------
    // Inserts a group (TURU "URUN", POSAKTIF 1); throws OperationStopped when the code
    // is empty or taken.
    void addGroup(const QString &code, const QString &name);
    // The code proposed for a new product of the group: one above the numerically
    // largest all-digit code of the group, as wide as that code, skipping codes already
    // used anywhere in STOK; the group code + "01" when the group has none.
    QString proposeCode(const QString &groupCode);
    // Inserts a product of the group (GRUP, TURU "Mamul", the proposed code when code
    // is empty); its STOKID.
    qint64 addProduct(const QString &groupCode, const QString &name,
                      const QString &code = QString());
    qint64 addExtra(qint64 stokId, const QString &name);
    qint64 addPrice(qint64 stokId, const QString &department, double price);

    // ---- changes -------------------------------------------------------------------------
    // Sends the columns of values that differ from original (the row as read) to the
    // row of table whose key column keyColumn has original[keyColumn]. Throws
    // OperationStopped when the row is gone or another terminal changed one of those
    // columns; nothing is written then.
    void save(const QString &table, const QString &keyColumn, const QVariantMap &original,
              const QVariantMap &values);
    // Deletions; refused (OperationStopped with the reason) while rows depend on them.
    void removeGroup(const QString &code);
    void removeProduct(qint64 stokId);
    void removeExtra(qint64 id);
    void removePrice(qint64 id);

    // ---- sales departments ---------------------------------------------------------------
    // Every sales outlet (KODU + ":" + ADI), ticked when sdepart holds its code; with
    // allDepartments every department row, shown as KODU, a blank and ADI.
    QList<DepartmentChoice> salesDepartments(const QString &sdepart, bool allDepartments = false);
    // Copies the product's stored SDEPART to every other product of its group, in one
    // transaction; the number of products changed.
    int applyDepartmentsToGroup(qint64 stokId);
    // "Tüm Departmanları Ekle": a price row at the card price for every outlet with
    // 0 < ISLEMTURU <= 3 that has none for the product; the number added.
    int addAllDepartments(qint64 stokId);
    // "Bu Departmana Tüm Ürünleri Ekle": after the confirmation, a price row at the
    // card price for every product that has none in the department; the number added
    // (0 when declined).
    int addAllProducts(const QString &department);

private:
    Rows readRepairing(const QString &sql, const QVariantList &params);
    // Runs an insert that skips existing pairs; one more try when a second terminal's
    // insert of the same pair won the race (its rows then are skipped).
    int insertMissingPrices(const QString &sql, const QVariantList &params);
    Gateway &db_;
};

// Whole-code membership and the stored form of a department list.
bool departmentListHas(const QString &list, const QString &code);
QString departmentListJoin(const QStringList &codes);

} // namespace zadu
