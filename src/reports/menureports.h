#pragma once

// The stored report definitions of the main menu's "Raporlar": each entry runs one
// definition file of the folder "RPR/" of the terminal home through the report menu
// guard (list right, "Raporlama Şifresi", file present), then its query ("Sorgu": the
// date span of the dated ones), then fills the definition as a text report template
// from the rows read here and shows the result in the report preview.
//
// Definitions are never fetched from anywhere: a missing file is reported as missing
// (folder + name + " Dosyası Bulunamadı") and nothing runs. The demo installation
// copies the shipped definitions once (SeedReportDefinitions).
//
// Date span of the dated reports: both dates given → TARIH between them; only the
// first → from it; only the second → up to it; neither → no rows.

#include "db/rows.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;
class Printing;

enum class MenuReport {
    OpenChecks = 0, // "Açık Adisyonlar": the checks not closed, by department and table
    ChecksOfDates = 1, // "Tarih Aralıklı Adisyon Listesi": current and archived checks
    Returned = 2, // "İade Edilen Ürünler": lines with a negative quantity
    Complimentary = 3, // "İkram Edilen Ürünler": lines given free, at their card price
    AccountBalances = 4, // "Cari Borç Alacak Listesi": debit, credit and balance per account
    WaiterBonus = 5, // "Garson Prim Analizi": sales and bonus per waiter and product group
};

struct MenuReportDef
{
    MenuReport report;
    QString caption; // the menu entry
    QString file; // the definition in RPR/
    bool dated; // asks the date span
};

// The six entries in menu order.
const QList<MenuReportDef> &MenuReportDefs();
const MenuReportDef &MenuReportDefOf(MenuReport r);

// The folder of the definitions, ending in "/".
QString ReportDefinitionFolder(Gateway &g);

// The detail rows a report is filled from (header: BASTARIH, BITTARIH).
Rows MenuReportRows(Gateway &g, MenuReport report, const QDate &from, const QDate &to);

// Fills the definition and shows it in the preview. Caller duty: the guard has let
// the report run (GuardMenuReport). A definition that cannot be read shows its
// message; returns false then.
bool RunMenuReport(Gateway &g, Printing &printing, MenuReport report, const QDate &from,
                   const QDate &to);

// Copies the definitions of sourceDir that the home lacks into RPR/ (the demo
// installation); the names copied.
QStringList SeedReportDefinitions(Gateway &g, const QString &sourceDir);

} // namespace zadu
