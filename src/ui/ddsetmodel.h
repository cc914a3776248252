#pragma once

// A QAbstractTableModel over a TDDSet, so that list screens show a dataset in a
// QTableView. It holds no rows itself: it reads the dataset and follows its changes.
// Edits made through the view go into the dataset; without batch mode each edited
// cell is saved at once.

#include "db/ddset.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QSet>

namespace zadu {

// Header roles of the grids' data fields, read by the screen translation: the column's
// name, and its Turkish caption whatever translation is shown over it.
enum FieldHeaderRole {
    FieldNameRole = Qt::UserRole + 101,
    FieldTurkishRole = Qt::UserRole + 102,
    // The data module whose fields these are ("TFDM"); empty: fields of the screen.
    FieldModuleRole = Qt::UserRole + 103,
};
// The component name of a data field (its display label): "fld" + the column in capitals.
QString FieldComponentName(const QString &column);

class TDDSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit TDDSetModel(TDDSet &dataset, QObject *parent = nullptr);
    ~TDDSetModel() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // A display label shown over the caption (a translation); an empty value drops it.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Caption shown for a column instead of its name.
    void setCaption(const QString &column, const QString &caption);
    void setEditable(bool on) { editable_ = on; }
    // A card number column: shown with all but its last four characters hidden.
    void setMaskedColumn(const QString &column) { masked_.insert(column.toUpper()); }
    TDDSet &dataset() const { return ds_; }

private:
    TDDSet &ds_;
    int observer_ = 0;
    bool editable_ = false;
    QHash<QString, QString> captions_;
    QSet<QString> masked_;
    QHash<QString, QString> labels_;
};

} // namespace zadu
