/*
 * Both hashes are filled and emptied under one stamp: stampRead() decides whether they stay, and a
 * lookup that misses returns nullopt.
 */
#include "productcache.h"

namespace zadu {

void ProductCache::stampRead(const QVariant &stamp)
{
    bool ok = false;
    // A null stamp skips the conversion, so ok stays false and it takes the same way out as an
    // unreadable one.
    const qint64 s = stamp.isNull() ? 0 : stamp.toLongLong(&ok);
    if (!ok) {
        on_ = false;
        products_.clear();
        prices_.clear();
        return;
    }
    // stamp_ keeps its old value while off, so after 7, NULL, 7 only the on_ test lets the cache
    // switch on again.
    if (on_ && s == stamp_)
        return;
    on_ = true;
    stamp_ = s;
    products_.clear();
    prices_.clear();
}

std::optional<ProductFacts> ProductCache::product(qint64 stokId) const
{
    if (!on_)
        return std::nullopt;
    const auto it = products_.constFind(stokId);
    if (it == products_.constEnd())
        return std::nullopt;
    return *it;
}

void ProductCache::keepProduct(const ProductFacts &p)
{
    if (on_)
        products_.insert(p.stokId, p);
}

std::optional<DepartmentPrice> ProductCache::departmentPrice(const QString &department,
                                                             qint64 stokId) const
{
    if (!on_)
        return std::nullopt;
    const auto it = prices_.constFind({department, stokId});
    if (it == prices_.constEnd())
        return std::nullopt;
    // An entry with found false is still a hit, distinct from nullopt.
    return *it;
}

void ProductCache::keepDepartmentPrice(const QString &department, qint64 stokId,
                                       const DepartmentPrice &p)
{
    if (on_)
        prices_.insert({department, stokId}, p);
}

} // namespace zadu
