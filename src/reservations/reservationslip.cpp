/*
 * Prints the slip, the day list and the three span reports of the reservations. The functions
 * share one path: query the data, build a header dataset of a single row, and hand it with the
 * detail rows, if there are any, to PrintReportTemplate(), whose result goes back to the caller.
 * ReservationReportRows() keeps the queries of the span reports apart from their printing.
 */
#include "reservationslip.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "printing/printers.h"
#include "printing/reporttemplate.h"

namespace zadu {

bool PrintReservationSlip(Gateway &g, Printing &printing, qint64 reservation,
                          const QString &department)
{
    // The left join keeps the reservation printable when its restaurant row is gone; RESTADI is
    // then NULL.
    Rows header
        = g.query(QStringLiteral("SELECT R.*, T.RESTADI FROM RESTREZERV R LEFT JOIN RESTTANIM T "
                                 "ON T.RESTID = R.RESTID WHERE R.RESTREZID = ?"),
                  {reservation});
    if (header.isEmpty())
        StopOperation(
            QStringLiteral("Rezervasyon Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
    header.first();
    const QString printer = ResolveCheckPrinter(g, department, QString());
    return PrintReportTemplate(g, printing, QStringLiteral("RestRez.Rpf"), &header, nullptr,
                               printer);
}

} // namespace zadu

namespace zadu {

namespace {

Rows headerRow(const QStringList &columns, const QVariantList &values)
{
    // Builds a dataset by hand where no query supplies one. Columns and values are matched by
    // position, so both lists need the same order and length.
    Rows h;
    h.setColumns(columns);
    h.append(values);
    h.setOpen(true);
    h.first();
    return h;
}

} // namespace

bool PrintReservationList(Gateway &g, Printing &printing, qint64 restaurant, const QDate &day,
                          const QString &department)
{
    const QString name
        = g.value(QStringLiteral("SELECT RESTADI FROM RESTTANIM WHERE RESTID = ?"), {restaurant})
              .toString();
    Rows header = headerRow({QStringLiteral("RESTADI"), QStringLiteral("TARIH")},
                            {name, day.toString(QStringLiteral("dd.MM.yyyy"))});
    Rows rows = g.query(
        QStringLiteral("SELECT MASA, SAAT, ADISOYADI, KISI, CCK, TEL, NOTU FROM RESTREZERV "
                       "WHERE RESTID = ? AND TARIH = ? ORDER BY SAAT, MASA"),
        {restaurant, day});
    return PrintReportTemplate(g, printing, QStringLiteral("RestRezList.LST"), &header, &rows,
                               ResolveCheckPrinter(g, department, QString()));
}

Rows ReservationReportRows(Gateway &g, ReservationReport report, const QDate &from, const QDate &to)
{
    switch (report) {
    case ReservationReport::List:
        return g.query(
            QStringLiteral("SELECT T.RESTADI, R.TARIH, R.MASA, R.SAAT, R.ADISOYADI, R.KISI, R.CCK "
                           "FROM RESTREZERV R JOIN RESTTANIM T ON T.RESTID = R.RESTID "
                           "WHERE R.TARIH >= ? AND R.TARIH <= ? ORDER BY T.SIRA, T.RESTADI, "
                           "R.TARIH, R.SAAT, R.MASA"),
            {from, to});
    // The inner join starts from the reservations, so a day without any gives no row. T.SIRA is in
    // the grouping because the sort order uses it.
    case ReservationReport::DailyTotals:
        return g.query(
            QStringLiteral(
                "SELECT R.TARIH, T.RESTADI, COUNT(*) AS ADET, SUM(COALESCE(R.KISI, 0)) "
                "AS KISI, SUM(COALESCE(R.CCK, 0)) AS CCK FROM RESTREZERV R JOIN "
                "RESTTANIM T ON T.RESTID = R.RESTID WHERE R.TARIH >= ? AND R.TARIH <= ? "
                "GROUP BY R.TARIH, T.RESTADI, T.SIRA ORDER BY R.TARIH, T.SIRA, T.RESTADI"),
            {from, to});
    case ReservationReport::Utilisation:
        break;
    }
    // Capacity over the span: the restaurant's persons a day times the days.
    const int days = int(from.daysTo(to)) + 1;
    // Both ends of the span count: 1 to 3 May gives days = 3. With TKISI 40, KAPASITE is 120, and
    // 30 persons plus 6 children give ORAN = 100.0 * 36 / 120 = 30. The date limits stand in the
    // ON clause, because in a WHERE clause they would drop the restaurants without reservations,
    // which now appear with zeros. The CASE avoids a division by zero when TKISI is 0 or NULL.
    return g.query(
        QStringLiteral(
            "SELECT T.RESTADI, COUNT(R.RESTREZID) AS ADET, "
            "SUM(COALESCE(R.KISI, 0) + COALESCE(R.CCK, 0)) AS KISI, "
            "COALESCE(T.TKISI, 0) * ? AS KAPASITE, "
            "CASE WHEN COALESCE(T.TKISI, 0) = 0 THEN 0.0 ELSE "
            "100.0 * SUM(COALESCE(R.KISI, 0) + COALESCE(R.CCK, 0)) / (T.TKISI * ?) END AS ORAN "
            "FROM RESTTANIM T LEFT JOIN RESTREZERV R ON R.RESTID = T.RESTID AND R.TARIH >= ? "
            "AND R.TARIH <= ? GROUP BY T.RESTID, T.RESTADI, T.TKISI, T.SIRA ORDER BY T.SIRA, "
            "T.RESTADI"),
        {days, days, from, to});
}

bool PrintReservationReport(Gateway &g, Printing &printing, ReservationReport report,
                            const QDate &from, const QDate &to)
{
    // Indexed by the number of the enum value, so the order here must follow ReservationReport.
    static const char *const names[]
        = {"RestRezRapor.LST", "GnlkRestTop.LST", "RestVerAnalizi.LST"};
    Rows header = headerRow(
        {QStringLiteral("BASTARIH"), QStringLiteral("BITTARIH")},
        {from.toString(QStringLiteral("dd.MM.yyyy")), to.toString(QStringLiteral("dd.MM.yyyy"))});
    Rows rows = ReservationReportRows(g, report, from, to);
    return PrintReportTemplate(g, printing, QString::fromLatin1(names[int(report)]), &header,
                               &rows);
}

} // namespace zadu
