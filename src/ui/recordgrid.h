#pragma once

// A titled grid of rows with its navigator ("Ekle", "Sil", "Yenile") for the master-data
// screens. It shows rows read by the logic and keeps each row as read; an edited cell
// hands the row as read and the new cell value to `save`, then the owner reads the rows
// again (so a refused save shows what the database holds). Errors of the callbacks are
// shown to the staff (runShowingErrors).
//
// Caller duty: set the callbacks before the first user action; `reload` must call
// setRows.

#include "db/rows.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class QTableWidget;

namespace zadu {

class Gateway;

class RecordGrid : public QWidget
{
    Q_OBJECT
public:
    struct Field
    {
        QString column;
        QString caption;
        bool editable = true;
    };

    RecordGrid(Gateway &db, const QString &title, const QString &keyColumn,
               QWidget *parent = nullptr);

    // The columns shown; without fields every column of the rows is shown, editable
    // except the key and those in readOnly.
    void setFields(const QList<Field> &fields) { fields_ = fields; }
    void setReadOnlyColumns(const QStringList &columns) { readOnly_ = columns; }
    // Shows the rows, keeping the current row by its key when it is still there.
    void setRows(const Rows &rows);
    bool selectKey(const QVariant &key);

    QTableWidget *table() const { return table_; }
    QPushButton *addButton() const { return add_; }
    QPushButton *removeButton() const { return remove_; }
    int rowCount() const { return int(rows_.size()); }
    // The current row as read; empty when there is none.
    QVariantMap current() const;
    QVariant currentValue(const QString &column) const { return current().value(column); }
    // The column of a grid column index.
    QString columnAt(int col) const;
    int columnIndex(const QString &column) const;

    std::function<void(const QVariantMap &original, const QVariantMap &values)> save;
    std::function<void()> add;
    std::function<void(const QVariantMap &original)> remove;
    std::function<void()> reload;

signals:
    void currentChanged();

private:
    void cellEdited(int row, int col);
    void removeCurrent();
    Gateway &db_;
    QString key_;
    QLabel *title_ = nullptr;
    QTableWidget *table_ = nullptr;
    QPushButton *add_ = nullptr;
    QPushButton *remove_ = nullptr;
    QList<Field> fields_;
    QList<Field> shown_;
    QStringList readOnly_;
    QList<QVariantMap> rows_;
    bool filling_ = false;
};

} // namespace zadu
