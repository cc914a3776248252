#include "TFMainLines.h"

#include "check/tfdm.h"
#include "check/totals.h"

#include <QFont>

namespace zadu {

CheckLineModel::CheckLineModel(TFDM &dm, QObject *parent)
    : QAbstractTableModel(parent)
    , dm_(dm)
{
    setOptions(false, false, false, false, 0);
}

void CheckLineModel::setOptions(bool person, bool course, bool discount, bool amount, int fontSize)
{
    beginResetModel();
    cols_.clear();
    if (person)
        cols_ << QStringLiteral("H");
    cols_ << QStringLiteral("URUNADI") << QStringLiteral("ADET") << QStringLiteral("BIRIMFIYAT");
    if (amount)
        cols_ << QStringLiteral("TUTAR");
    if (discount)
        cols_ << QStringLiteral("IORAN");
    if (course)
        cols_ << QStringLiteral("SERVIS");
    fontSize_ = fontSize;
    endResetModel();
}

void CheckLineModel::reload()
{
    beginResetModel();
    endResetModel();
}

int CheckLineModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : dm_.lineCount(); }

int CheckLineModel::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(cols_.size()); }

QVariant CheckLineModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= cols_.size())
        return {};
    static const QHash<QString, QString> titles = {{QStringLiteral("H"), QStringLiteral("H")},
                                                   {QStringLiteral("URUNADI"), QStringLiteral("Ürün")},
                                                   {QStringLiteral("ADET"), QStringLiteral("Adet")},
                                                   {QStringLiteral("BIRIMFIYAT"), QStringLiteral("Fiyat")},
                                                   {QStringLiteral("TUTAR"), QStringLiteral("Tutar")},
                                                   {QStringLiteral("IORAN"), QStringLiteral("İnd.")},
                                                   {QStringLiteral("SERVIS"), QStringLiteral("Servis")}};
    return titles.value(cols_[section]);
}

QVariant CheckLineModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= dm_.lineCount())
        return {};
    const Record &l = dm_.line(index.row());
    const QString col = cols_.value(index.column());
    if (role == Qt::BackgroundRole) {
        // Sent: SIP neither empty nor 0.
        if (!l.isNull(QStringLiteral("SIP")) && l.flag(QStringLiteral("SIP")))
            return sentColour();
        return {};
    }
    if (role == Qt::TextAlignmentRole)
        return col == QLatin1String("URUNADI") ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                               : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    if (role == Qt::FontRole && fontSize_ > 0
        && (col == QLatin1String("URUNADI") || col == QLatin1String("ADET") || col == QLatin1String("BIRIMFIYAT"))) {
        QFont f;
        f.setPointSize(fontSize_);
        return f;
    }
    if (role != Qt::DisplayRole)
        return {};
    if (col == QLatin1String("URUNADI")) {
        const QString text = l.str(QStringLiteral("ACIKLAMA"));
        const QString name = l.str(QStringLiteral("URUNADI"));
        return text.isEmpty() ? name : name + QStringLiteral(" (") + text + QLatin1Char(')');
    }
    if (col == QLatin1String("ADET"))
        return QLocale(QLocale::Turkish).toString(l.num(QStringLiteral("ADET")), 'g', 10);
    if (col == QLatin1String("BIRIMFIYAT"))
        return QLocale(QLocale::Turkish).toString(l.num(QStringLiteral("BIRIMFIYAT")), 'f', 2);
    if (col == QLatin1String("TUTAR"))
        return QLocale(QLocale::Turkish).toString(lineAmount(l), 'f', 2);
    if (col == QLatin1String("IORAN"))
        return lineDiscountText(l);
    return l.value(col);
}

} // namespace zadu
