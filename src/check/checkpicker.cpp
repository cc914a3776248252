/*
 * Reads a department's checks into plain rows and searches them in memory, without going back to
 * the database. The label links the steps: startLabel picks it from the settings, secondLine turns
 * it into the text of a tile, and find uses it to choose the field to compare. A label that is not
 * recognised falls through to the last branch, so its spelling must be the same in all three.
 */
#include "checkpicker.h"

#include "db/gateway.h"
#include "db/rows.h"

namespace zadu {

CheckPicker::CheckPicker(Gateway &db)
    : db_(db)
{
}

QList<PickerRow> CheckPicker::rows(const QString &department, PickerScope scope, bool fiscalOnly)
{
    QString sql = QStringLiteral(
        "SELECT FISCOUNTER, MASANO, TOPLAM, MODANO, ADISYONNO, MUSKARTNO FROM ADISYON "
        "WHERE DEPKODU = ?");
    // WithClosed adds no condition. A row whose MASANO is null appears only in that scope, because
    // neither LIKE nor NOT LIKE is true for null.
    if (scope == PickerScope::Open)
        sql += QStringLiteral(" AND UPPER(MASANO) NOT LIKE 'Z%'");
    else if (scope == PickerScope::OnlyClosed)
        sql += QStringLiteral(" AND UPPER(MASANO) LIKE 'Z%'");
    // A null FISLI counts as 0 and is left out.
    if (fiscalOnly)
        sql += QStringLiteral(" AND COALESCE(FISLI, 0) <> 0");
    sql += QStringLiteral(" ORDER BY FISCOUNTER DESC");
    // A failed read is an error the staff see (the strict query throws), never an
    // empty list.
    const Rows r = db_.query(sql, {department});
    QList<PickerRow> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("FISCOUNTER")).toLongLong(),
                    r.value(i, QStringLiteral("MASANO")).toString(),
                    r.value(i, QStringLiteral("TOPLAM")).toDouble(),
                    r.value(i, QStringLiteral("MODANO")).toString(),
                    r.value(i, QStringLiteral("ADISYONNO")).toString(),
                    r.value(i, QStringLiteral("MUSKARTNO")).toString()});
    return out;
}

QString CheckPicker::startLabel(bool tableList)
{
    // This setting is asked first, so "AdisyonNo" wins when both are switched on.
    if (db_.ReadSetting(QStringLiteral("Kapali Adisyon Listesi"),
                        QStringLiteral("2.Satirda ADISYONNO goster"), QStringLiteral("0"))
        == QLatin1String("1"))
        return QStringLiteral("AdisyonNo");
    if (db_.ReadSetting(QStringLiteral("Adisyon Listesi"), QStringLiteral("KartNo Ile Ara"),
                        QStringLiteral("0"))
        == QLatin1String("1"))
        return QStringLiteral("Kart No");
    return tableList ? QStringLiteral("MasaNo") : QStringLiteral("ÇekNo");
}

QString CheckPicker::secondLine(const PickerRow &r, const QString &label)
{
    if (label == QLatin1String("AdisyonNo"))
        return r.name;
    if (label == QLatin1String("Kart No"))
        return r.cardNo;
    // Both "ÇekNo" and "MasaNo" end here.
    return QString::number(r.fisCounter);
}

// With rows in the order given by rows, the first hit is the newest check: "12" under "ÇekNo"
// finds 1000123. An empty text is part of every number, so there it hits row 0; under the
// whole-text labels it hits the first row whose field is empty.
int CheckPicker::find(const QList<PickerRow> &rows, const QString &label, const QString &text,
                      int current)
{
    for (int i = 0; i < rows.size(); ++i) {
        const PickerRow &r = rows[i];
        bool hit = false;
        // The Ç lies outside ASCII, so this label is compared as a UTF-16 literal; QLatin1String
        // would read its UTF-8 bytes as separate characters.
        if (label == QStringLiteral("ÇekNo"))
            hit = QString::number(r.fisCounter).contains(text, Qt::CaseInsensitive);
        else if (label == QLatin1String("AdisyonNo"))
            hit = r.name.compare(text, Qt::CaseInsensitive) == 0;
        else if (label == QLatin1String("Kart No"))
            hit = r.cardNo.compare(text, Qt::CaseInsensitive) == 0;
        else
            hit = r.tableNo.contains(text, Qt::CaseInsensitive);
        if (hit)
            return i;
    }
    return current;
}

} // namespace zadu
