#pragma once

// The line grid's model over the current check's working lines. Lines already sent to
// the kitchen are painted in the sent colour.
//
// In-place editing, where the settings allow it: the quantity with list entry or with
// manual prices, the unit price with manual prices only, the course ("Servis") of a
// line not yet sent. With list entry a last, empty row takes a product code (or a
// barcode) and adds that product. Sent and printed lines are never editable.

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <functional>

namespace zadu {

class TFDM;

class CheckLineModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static QColor sentColour() { return QColor(255, 222, 206); }

    CheckLineModel(TFDM &dm, QObject *parent = nullptr);
    // Columns shown: person (H), course (SERVIS), line discount, amount; font size of
    // name, quantity and price (0 = the grid's own).
    void setOptions(bool person, bool course, bool discount, bool amount, int fontSize);
    void reload();
    // listEntry: ("Gorunum", "Listeden Giris Aktif"); priceEditable: the department's
    // manual price setting.
    void setEditing(bool listEntry, bool priceEditable);
    bool anyEditing() const { return listEntry_ || priceEditable_ || cols_.contains(QStringLiteral("SERVIS")); }
    // The column index of a line column, -1 when not shown.
    int columnOf(const QString &name) const { return int(cols_.indexOf(name)); }
    // True while a typed value is being stored (the view is closing its editor).
    bool committing() const { return inSetData_; }
    // Adds a product typed into the empty last row; true when a line was added.
    std::function<bool(const QString &code)> addByCode;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    // The headers are the display labels of the check module's line fields: a label
    // set here (a translation) is shown over the Turkish caption.
    bool setHeaderData(int section, Qt::Orientation o, const QVariant &value,
                       int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

private:
    QHash<QString, QString> labels_;
    bool appendRowShown() const;

    TFDM &dm_;
    QStringList cols_;
    int fontSize_ = 0;
    bool listEntry_ = false;
    bool priceEditable_ = false;
    bool inSetData_ = false;
};


// Enter in a cell editor posts the value and moves on to the next editable cell.
class NextCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    bool eventFilter(QObject *editor, QEvent *event) override;
};

} // namespace zadu
