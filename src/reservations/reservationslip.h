#pragma once

// The reservation slip: one stored reservation through the text template "RestRez.Rpf"
// on the check printer of the logged-in department. The header dataset holds every
// column of the reservation and the restaurant's RESTADI.

#include "db/rows.h"

#include <QDate>
#include <QString>

namespace zadu {

class Gateway;
class Printing;

// The caller guarantees that reservation is stored. True when the template was
// processed (a print failure has been shown by the printing layer).
bool PrintReservationSlip(Gateway &g, Printing &printing, qint64 reservation,
                          const QString &department);

} // namespace zadu

namespace zadu {

// The day's reservations of one restaurant through "RestRezList.LST" (header: RESTADI,
// TARIH; rows: the reservations by arrival time).
bool PrintReservationList(Gateway &g, Printing &printing, qint64 restaurant, const QDate &day,
                          const QString &department);

// The reports of the screen's "Raporlar" menu over a span of days (header: BASTARIH,
// BITTARIH).
enum class ReservationReport {
    List = 0, // "Restoran Rezervasyon Listesi": every reservation, by restaurant
    DailyTotals = 1, // "Günlük Restoran Toplamlari": reservations, persons, children a day
    Utilisation = 2, // "Restoran Verimlilik Analizi": persons against capacity × days
};
bool PrintReservationReport(Gateway &g, Printing &printing, ReservationReport report,
                            const QDate &from, const QDate &to);
// The detail rows of a report (what the template is filled from).
Rows ReservationReportRows(Gateway &g, ReservationReport report, const QDate &from,
                           const QDate &to);

} // namespace zadu
