#pragma once

// A small restaurant for the day-end tests and benchmarks: two departments with their
// depots, food and drink products with income groups and a recipe, one waiter, and a
// helper that writes a check (open or closed) with its lines and payments directly,
// as the payment dialog would have left it.

#include "db/gateway.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace zadu::test {

struct LineSpec
{
    int stokId = 1;
    double adet = 1;
    double price = 10;
    double indoran = 0; // fraction
    QString aciklama;
};

struct CheckSpec
{
    qint64 fc = 0;
    QString dep = QStringLiteral("1");
    QString masano = QStringLiteral("Z5"); // "Z" in front: closed
    QDate tarih;                           // invalid: the program date
    QString tur = QStringLiteral("SATIS");
    double nakit = 0, kk = 0, acik = 0, ticket = 0;
    QString kkturu;
    bool fisli = true;
    int kisi = 2;
    QTime closedAt = QTime(12, 30);        // invalid: no closing time
    QString garson = QStringLiteral("01");
    int musteriId = 0;
    QString musteriKodu, musteriAdi;
    double mkno = 0;
    QString dturu;
    double dovizToplam = 0, dovizKuru = 0;
    QString modano;
    QList<LineSpec> lines;
    // Paid in cash when no payment is given and the check is closed.
    bool payCashWhenUnpaid = true;
};

// Departments "1" SALON (depots D1 food, D2 drink) and "2" BAR (no depots); products
// 1 KOFTE (food), 2 AYRAN (drink), 3 KIYMA (ingredient of KOFTE, 0.15 per portion at
// 200), 4 CAY (no food mark); income groups Y YIYECEK and I ICECEK; waiter 01 ALI.
void seedRestaurant(Gateway &g);

// Writes the check and its lines in one transaction; returns TOPLAM.
double insertCheck(Gateway &g, const CheckSpec &c);

// Per program day, the sales of the line view (open and archived checks alike).
QMap<QDate, double> salesPerDay(Gateway &g);

// How many times the check is found in the working and in the archive tables, and
// how many lines it has in each.
struct Placement
{
    int working = 0, archived = 0, workingLines = 0, archivedLines = 0;
};
Placement placementOf(Gateway &g, qint64 fc);

} // namespace zadu::test
