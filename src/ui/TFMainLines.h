#pragma once

// The line grid's model over the current check's working lines. Lines already sent to
// the kitchen are painted in the sent colour.

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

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

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    TFDM &dm_;
    QStringList cols_;
    int fontSize_ = 0;
};

} // namespace zadu
