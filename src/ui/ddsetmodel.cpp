/*
 * Presents an open dataset as a table model and writes cell edits back into it. Row count, columns
 * and values are read from the dataset on each request, so there is no copy to keep in step; an
 * observer set up in the constructor turns dataset changes into model signals and is removed in
 * the destructor. The dataset is held by reference and must outlive the model. Header texts are
 * kept here in two layers, the captions and the labels laid over them.
 */
#include "ddsetmodel.h"

#include "devices/cardmask.h"

#include <QDateTime>

namespace zadu {

TDDSetModel::TDDSetModel(TDDSet &dataset, QObject *parent)
    : QAbstractTableModel(parent)
    , ds_(dataset)
{
    observer_ = ds_.addObserver([this](TDDSet::Change c, int row) {
        switch (c) {
        case TDDSet::Change::RowChanged:
            // A row outside the current count is dropped, as there is no cell to announce for it.
            // The signal spans column 0 to the last one; qMax keeps that end at 0 when there are
            // no columns.
            if (row >= 0 && row < rowCount())
                emit dataChanged(index(row, 0), index(row, qMax(0, columnCount() - 1)));
            break;
        case TDDSet::Change::CurrentMoved:
            break;
        default:
            // Rows came or went: the views read everything again.
            beginResetModel();
            endResetModel();
            break;
        }
    });
}

TDDSetModel::~TDDSetModel()
{
    ds_.removeObserver(observer_);
}

int TDDSetModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and the cells of a table have no children; a closed dataset counts
    // as empty.
    return parent.isValid() || !ds_.isOpen() ? 0 : ds_.recordCount();
}

int TDDSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() || !ds_.isOpen() ? 0 : int(ds_.columns().size());
}

QVariant TDDSetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant v = ds_.value(index.row(), index.column());
    // A secret is shown as dots; it is edited on the record page, behind a password field.
    if (ds_.isSecret(index.row(), index.column()))
        return v.toString().isEmpty() ? QVariant(QString()) : QVariant(QStringLiteral("••••••"));
    // Only the display role is masked; the edit role falls through to the plain value below.
    if (role == Qt::DisplayRole && !masked_.isEmpty()
        && masked_.contains(ds_.columns().value(index.column()).toUpper()))
        return maskedCardNumber(v.toString());
    if (role == Qt::DisplayRole && v.metaType().id() == QMetaType::QDateTime) {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a date without a time: 5 March 2024 00:00 gives
        // "05.03.2024", the same day at 14:30 gives "05.03.2024 14:30".
        return dt.time() == QTime(0, 0) ? dt.toString(QStringLiteral("dd.MM.yyyy"))
                                        : dt.toString(QStringLiteral("dd.MM.yyyy HH:mm"));
    }
    return v;
}

QString FieldComponentName(const QString &column)
{
    return QStringLiteral("fld") + column.toUpper();
}

QVariant TDDSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical)
        return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
    // value() gives an empty name for a section out of range, where at() would assert.
    const QString name = ds_.columns().value(section);
    switch (role) {
    case Qt::DisplayRole:
        return labels_.value(name, captions_.value(name, name));
    case FieldNameRole:
        return name;
    case FieldTurkishRole:
        return captions_.value(name, name);
    default:
        return {};
    }
}

bool TDDSetModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                                int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole)
        || section < 0 || section >= ds_.columns().size())
        return false;
    const QString name = ds_.columns().at(section);
    if (value.toString().isEmpty())
        labels_.remove(name);
    else
        labels_.insert(name, value.toString());
    emit headerDataChanged(orientation, section, section);
    return true;
}

bool TDDSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !editable_)
        return false;
    // setValue takes a column but no row, so the edited row must be made current first; the
    // dataset's position therefore moves with the edit.
    ds_.seek(index.row());
    if (!ds_.setValue(ds_.columns().value(index.column()), value))
        return false;
    // In batch mode the post only moves the change into the held batch.
    return ds_.post();
}

Qt::ItemFlags TDDSetModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_ && index.isValid() && !ds_.isSecret(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void TDDSetModel::setCaption(const QString &column, const QString &caption)
{
    captions_.insert(column.toUpper(), caption);
}

} // namespace zadu
