#pragma once

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace zadu {

// A client-side static cursor: the rows of a query held in memory, with a current
// row. Column names are kept upper-case, so lookups do not depend on the engine's
// case folding. Values are already converted to the program's types.
class Rows
{
public:
    void clear();
    void setColumns(const QStringList &cols);
    void append(const QVariantList &row) { data_.append(row); }

    bool isOpen() const { return open_; }
    void setOpen(bool o) { open_ = o; }
    int count() const { return int(data_.size()); }
    bool isEmpty() const { return data_.isEmpty(); }
    bool eof() const { return pos_ >= data_.size(); }
    bool bof() const { return pos_ <= 0; }
    int position() const { return pos_; }
    void first() { pos_ = 0; }
    void next() { ++pos_; }
    void prior()
    {
        if (pos_ > 0)
            --pos_;
    }
    void last() { pos_ = data_.isEmpty() ? 0 : int(data_.size()) - 1; }
    void seek(int i) { pos_ = i; }

    const QStringList &columns() const { return cols_; }
    int columnIndex(const QString &name) const;
    bool hasColumn(const QString &name) const { return columnIndex(name) >= 0; }

    // Current row. An unknown column or no current row gives an invalid QVariant.
    QVariant value(const QString &name) const;
    QVariant value(int column) const;
    QVariant value(int row, const QString &name) const;
    QString str(const QString &name) const { return value(name).toString(); }
    double num(const QString &name) const { return value(name).toDouble(); }
    qint64 integer(const QString &name) const { return value(name).toLongLong(); }
    bool flag(const QString &name) const { return value(name).toInt() != 0; }
    QDateTime dateTime(const QString &name) const { return value(name).toDateTime(); }
    QDate date(const QString &name) const { return value(name).toDate(); }
    bool isNull(const QString &name) const { return value(name).isNull(); }

    const QVariantList &row(int i) const { return data_[i]; }
    QVariantList &rowRef(int i) { return data_[i]; }

private:
    QStringList cols_;
    QHash<QString, int> index_;
    QList<QVariantList> data_;
    int pos_ = 0;
    bool open_ = false;
};

} // namespace zadu
