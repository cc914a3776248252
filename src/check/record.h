#pragma once

// One row of a working dataset: its values by upper-case column name, whether it
// already exists in the database, and which columns were changed since it was last
// saved. SaveCheck turns that into INSERT / UPDATE statements.

#include "checkcolumns.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>

namespace zadu {

class Record
{
public:
    Record() = default;
    // A row read from the database (stored, nothing changed).
    static Record stored(QHash<QString, QVariant> values)
    {
        Record r;
        r.v_ = std::move(values);
        r.stored_ = true;
        return r;
    }

    // Column names are upper-case throughout the check code.
    QVariant value(const QString &col) const { return v_.value(col); }
    bool has(const QString &col) const { return v_.contains(col); }
    bool isNull(const QString &col) const
    {
        const auto it = v_.constFind(col);
        return it == v_.constEnd() || it->isNull();
    }
    // Null and text that is not a number read as 0.
    double num(const QString &col) const { return v_.value(col).toDouble(); }
    qint64 integer(const QString &col) const { return v_.value(col).toLongLong(); }
    QString str(const QString &col) const { return v_.value(col).toString(); }
    // Bit columns: any non-zero number or true.
    bool flag(const QString &col) const
    {
        const QVariant v = v_.value(col);
        return v.typeId() == QMetaType::Bool ? v.toBool() : v.toDouble() != 0;
    }
    QDateTime dateTime(const QString &col) const { return v_.value(col).toDateTime(); }

    void set(const QString &col, const QVariant &value)
    {
        // The value as stored is kept for the first change, so that a save that lost
        // to another terminal can tell whether the row changed there meanwhile.
        if (stored_ && !changed_.contains(col))
            original_.insert(col, v_.value(col));
        v_.insert(col, value);
        changed_.insert(col);
    }
    // A value the database already holds (set by the statement that wrote it).
    void setStoredValue(const QString &col, const QVariant &value) { v_.insert(col, value); }
    // The stored value of a changed column (the current value when unchanged).
    QVariant original(const QString &col) const
    {
        return changed_.contains(col) ? original_.value(col) : v_.value(col);
    }
    void setNull(const QString &col) { set(col, QVariant()); }

    bool isStored() const { return stored_; }
    bool isDirty() const { return !stored_ || !changed_.isEmpty(); }
    const QSet<QString> &changed() const { return changed_; }
    const QHash<QString, QVariant> &values() const { return v_; }
    // After a successful save.
    void markSaved()
    {
        stored_ = true;
        changed_.clear();
        original_.clear();
    }

private:
    QHash<QString, QVariant> v_;
    QSet<QString> changed_;
    QHash<QString, QVariant> original_;
    bool stored_ = false;
};

} // namespace zadu
