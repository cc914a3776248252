#pragma once

// The products as a new line takes them (STOK: names, group, currency, list price, cost,
// income group, course, mandatory extra) and their department prices (UFIYAT), kept by
// this terminal from one check to the next so that a product touch sends no statement.
//
// Kept correct against every other writer by the product change stamp (db/schema.h),
// which triggers advance with every change of STOK or UFIYAT. Each check this terminal
// opens or loads, and each product page its menu shows, reads the stamp inside a
// statement it sends anyway (the counter draw of a new check, the header read of a
// stored one, the page's product read) and tells stampRead():
//
//   off (no stamp) --stampRead(s)--> on(s, nothing kept)
//   on(s, kept)    --stampRead(s)--> on(s, kept)          nothing changed since s
//   on(s, kept)    --stampRead(t != s)--> on(t, nothing kept)
//   any            --stampRead(NULL)--> off               the database has no stamp
//
// A row is kept only while on, and only rows read after the stamp was read are kept,
// so a kept row is never older than the stamp it is kept under: when the stamp read
// next is still the same, no row changed anywhere since. The rule this gives: a price
// changed on any terminal is charged on every line entered after this terminal next
// opened or loaded a check or showed a product page; until then the price its buttons
// show is the price a line gets. Off, nothing is kept and every touch reads the product.
//
// Caller guarantees: used from the user-interface thread with the check it belongs to.

#include <QHash>
#include <QPair>
#include <QString>
#include <QVariant>
#include <optional>

namespace zadu {

struct ProductFacts
{
    qint64 stokId = 0;
    QString name, ek1, ek2, group, currency, incomeGroup;
    double listPrice = 0, cost = 0;
    int course = 0;
    int mandatoryExtra = 0;
};

// The department price of a product; found false when the department has none.
struct DepartmentPrice
{
    bool found = false;
    double price = 0;
    QString currency;
};

class ProductCache
{
public:
    // The stamp as a statement just read it (NULL: the database has no stamp).
    void stampRead(const QVariant &stamp);
    bool on() const { return on_; }

    std::optional<ProductFacts> product(qint64 stokId) const;
    // Keeps a row just read (nothing while off). A product that does not exist is not
    // kept: it may be added at any time.
    void keepProduct(const ProductFacts &p);

    std::optional<DepartmentPrice> departmentPrice(const QString &department, qint64 stokId) const;
    void keepDepartmentPrice(const QString &department, qint64 stokId, const DepartmentPrice &p);

private:
    bool on_ = false;
    qint64 stamp_ = 0;
    QHash<qint64, ProductFacts> products_;
    QHash<QPair<QString, qint64>, DepartmentPrice> prices_;
};

} // namespace zadu
