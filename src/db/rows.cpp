/*
 * Turns column names into positions through an upper-case hash and reads cells by position, so
 * each row must hold its values in setColumns order.
 */
#include "rows.h"

namespace zadu {

void Rows::clear()
{
    cols_.clear();
    index_.clear();
    data_.clear();
    pos_ = 0;
    open_ = false;
}

void Rows::setColumns(const QStringList &cols)
{
    cols_.clear();
    index_.clear();
    for (const QString &c : cols) {
        const QString u = c.toUpper();
        // The first of two equal names wins: for "id, ID" the name finds 0, and column 1 is
        // reachable only by number.
        if (!index_.contains(u))
            index_.insert(u, int(cols_.size()));
        cols_ << u;
    }
}

int Rows::columnIndex(const QString &name) const
{
    auto it = index_.constFind(name.toUpper());
    return it == index_.constEnd() ? -1 : *it;
}

QVariant Rows::value(const QString &name) const
{
    const int c = columnIndex(name);
    // seek() takes any number and next() can run past the end, so both bounds are tested.
    if (c < 0 || pos_ < 0 || pos_ >= data_.size())
        return {};
    return data_[pos_][c];
}

QVariant Rows::value(int column) const
{
    if (column < 0 || column >= cols_.size() || pos_ < 0 || pos_ >= data_.size())
        return {};
    return data_[pos_][column];
}

QVariant Rows::value(int row, const QString &name) const
{
    const int c = columnIndex(name);
    // Leaves the current row out of it, so pos_ neither matters nor moves.
    if (c < 0 || row < 0 || row >= data_.size())
        return {};
    return data_[row][c];
}

} // namespace zadu
