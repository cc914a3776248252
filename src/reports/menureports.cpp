/*
 * Runs the fixed set of menu reports: a run reads the report's definition file, queries its rows,
 * fills the file as a text template and hands the lines to the preview. One constant table ties
 * each report to its caption and file, and both the run and the first-time copying of definitions
 * take the file names from it. The dated reports build their condition through one helper, so they
 * treat a missing date alike. Nothing is kept between runs besides that table.
 */
#include "menureports.h"

#include "db/gateway.h"
#include "printing/printing.h"
#include "printing/templateengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zadu {

namespace {

// The date condition of a dated report on column; false when no date is given.
bool dateCondition(const QString &column, const QDate &from, const QDate &to, QString *where,
                   QVariantList *params)
{
    // Each "?" gets its value in the same step, so the text and the parameters keep the same
    // order. For 1 to 31 March the result is "TARIH >= ? AND TARIH < ?" with 1 March and 1 April.
    QStringList parts;
    if (from.isValid()) {
        parts << column + QStringLiteral(" >= ?");
        *params << from;
    }
    if (to.isValid()) {
        // The whole last day, whatever time of day a row carries.
        parts << column + QStringLiteral(" < ?");
        *params << to.addDays(1);
    }
    *where = parts.join(QStringLiteral(" AND "));
    // False makes the caller return empty rows; its query would otherwise end in a bare WHERE.
    return !parts.isEmpty();
}

// An open result with columns but no lines. The names have to match the select list of the query
// it replaces, so that a template meets the same fields with and without dates.
Rows noRows(const QStringList &columns)
{
    Rows r;
    r.setColumns(columns);
    r.setOpen(true);
    return r;
}

} // namespace

const QList<MenuReportDef> &MenuReportDefs()
{
    // The order must follow the values of MenuReport, because MenuReportDefOf() uses the value as
    // the index: Returned = 2 is the third entry.
    static const QList<MenuReportDef> defs = {
        {MenuReport::OpenChecks, QStringLiteral("Açık Adisyonlar"), QStringLiteral("TPAAL.RPR"),
         false},
        {MenuReport::ChecksOfDates, QStringLiteral("Tarih Aralıklı Adisyon Listesi"),
         QStringLiteral("TPGAL.RPR"), true},
        {MenuReport::Returned, QStringLiteral("İade Edilen Ürünler"), QStringLiteral("POSIADE.RPR"),
         true},
        {MenuReport::Complimentary, QStringLiteral("İkram Edilen Ürünler"),
         QStringLiteral("POSIKRAM.RPR"), true},
        {MenuReport::AccountBalances, QStringLiteral("Cari Borç Alacak Listesi"),
         QStringLiteral("TPCariBA.RPR"), false},
        {MenuReport::WaiterBonus, QStringLiteral("Garson Prim Analizi"),
         QStringLiteral("TPGPA.RPR"), true},
    };
    return defs;
}

const MenuReportDef &MenuReportDefOf(MenuReport r)
{
    return MenuReportDefs().at(int(r));
}

QString ReportDefinitionFolder(Gateway &g)
{
    return g.homePath(QStringLiteral("RPR")) + QLatin1Char('/');
}

Rows MenuReportRows(Gateway &g, MenuReport report, const QDate &from, const QDate &to)
{
    QString when;
    QVariantList params;
    switch (report) {
    case MenuReport::OpenChecks:
        // The LEFT JOIN keeps a check whose waiter code has no GARSON row; its name is then null.
        // The dates are not used here.
        return g.query(QStringLiteral(
            "SELECT A.DEPKODU, A.MASANO, A.FISCOUNTER, A.GARSONKODU, W.GADI AS GARSONADI, A.KISI, "
            "A.TOPLAM FROM ADISYON A LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU "
            "WHERE A.MASANO NOT LIKE 'Z%' ORDER BY A.DEPKODU, A.MASANO, A.FISCOUNTER"));
    case MenuReport::ChecksOfDates:
        if (!dateCondition(QStringLiteral("TARIH"), from, to, &when, &params))
            return noRows({QStringLiteral("TARIH"), QStringLiteral("DEPKODU"),
                           QStringLiteral("MASANO"), QStringLiteral("FISCOUNTER"),
                           QStringLiteral("GARSONKODU"), QStringLiteral("TOPLAM"),
                           QStringLiteral("ONAKIT"), QStringLiteral("OKK"),
                           QStringLiteral("OACIK")});
        return g.query(
            QStringLiteral("SELECT TARIH, DEPKODU, MASANO, FISCOUNTER, GARSONKODU, TOPLAM, "
                           "ONAKIT, OKK, OACIK FROM TUMADS WHERE ")
                + when + QStringLiteral(" ORDER BY TARIH, FISCOUNTER"),
            params);
    case MenuReport::Returned:
    case MenuReport::Complimentary: {
        // These names repeat the select list below, with TUTAR as the alias of whichever amount
        // column is chosen.
        const QStringList cols
            = {QStringLiteral("TARIH"),     QStringLiteral("MASANO"),  QStringLiteral("FISCOUNTER"),
               QStringLiteral("GARSONADI"), QStringLiteral("STOKADI"), QStringLiteral("ADET"),
               QStringLiteral("TUTAR")};
        if (!dateCondition(QStringLiteral("TARIH"), from, to, &when, &params))
            return noRows(cols);
        // A returned line is counted at what it took off the check; a free line at what
        // the card price would have made.
        const QString what = report == MenuReport::Returned
            ? QStringLiteral("ADET < 0")
            : QStringLiteral("UPPER(COALESCE(ACIKLAMA, '')) = 'IKRAM'");
        const QString amount = report == MenuReport::Returned ? QStringLiteral("TSATIS")
                                                              : QStringLiteral("THEDEFSATIS");
        return g.query(
            QStringLiteral("SELECT TARIH, MASANO, FISCOUNTER, GARSONADI, STOKADI, ADET, ") + amount
                + QStringLiteral(" AS TUTAR FROM QMVX_ADISYONISLEM WHERE ") + what
                + QStringLiteral(" AND ") + when
                + QStringLiteral(" ORDER BY TARIH, FISCOUNTER, COUNTER"),
            params);
    }
    case MenuReport::AccountBalances:
        // The inner join leaves out accounts without movements. The balance is debit minus credit:
        // 500 BORC and 200 ALACAK give a BAKIYE of 300, and a negative figure means the credits
        // are larger.
        return g.query(
            QStringLiteral("SELECT C.KODU, C.UNVANI, SUM(COALESCE(I.BORC, 0)) AS BORC, "
                           "SUM(COALESCE(I.ALACAK, 0)) AS ALACAK, "
                           "SUM(COALESCE(I.BORC, 0)) - SUM(COALESCE(I.ALACAK, 0)) AS BAKIYE "
                           "FROM MVX_CARI C JOIN CARIISL I ON I.CARIID = C.CARIID "
                           "GROUP BY C.KODU, C.UNVANI ORDER BY C.KODU"));
    case MenuReport::WaiterBonus: {
        const QStringList cols = {QStringLiteral("GARSONKODU"), QStringLiteral("GARSONADI"),
                                  QStringLiteral("SGRUPADI"),   QStringLiteral("TUTAR"),
                                  QStringLiteral("ORAN"),       QStringLiteral("PRIM")};
        // The bonus is worked out per waiter and product group: sales of 1000 at a PRIMYUZDESI of
        // 5 give 1000 * 5 / 100.0 = 50. The names and the rate go through MAX because they are not
        // grouping columns.
        if (!dateCondition(QStringLiteral("Q.TARIH"), from, to, &when, &params))
            return noRows(cols);
        // The rate of a waiter and group; a waiter without one earns no bonus there.
        return g.query(
            QStringLiteral(
                "SELECT Q.GARSONKODU, MAX(Q.GARSONADI) AS GARSONADI, MAX(Q.SGRUPADI) AS SGRUPADI, "
                "SUM(Q.TSATIS) AS TUTAR, MAX(COALESCE(P.PRIMYUZDESI, 0)) AS ORAN, "
                "SUM(Q.TSATIS) * MAX(COALESCE(P.PRIMYUZDESI, 0)) / 100.0 AS PRIM "
                "FROM QMVX_ADISYONISLEM Q LEFT JOIN GARSONPRIM P ON P.GARSONKODU = Q.GARSONKODU "
                "AND P.STOKGRUPKODU = Q.SGRUPKODU WHERE ")
                + when
                + QStringLiteral(
                    " GROUP BY Q.GARSONKODU, Q.SGRUPKODU ORDER BY Q.GARSONKODU, Q.SGRUPKODU"),
            params);
    }
    }
    // Reached only with a value outside the enum, since each case above returns.
    return Rows();
}

bool RunMenuReport(Gateway &g, Printing &printing, MenuReport report, const QDate &from,
                   const QDate &to)
{
    const MenuReportDef &def = MenuReportDefOf(report);
    const QString path = ReportDefinitionFolder(g) + def.file;
    QStringList lines;
    // The definition is read before the query, so a missing file costs no database work and leaves
    // nothing to undo.
    if (!readTemplateFile(path, &lines)) {
        g.ui().ShowError(ReportDefinitionFolder(g) + def.file + QStringLiteral(" ")
                         + QStringLiteral("Dosyası Bulunamadı"));
        return false;
    }
    // The header is a single row holding the dates as text; a date that was not given becomes an
    // empty string.
    Rows header;
    header.setColumns({QStringLiteral("BASTARIH"), QStringLiteral("BITTARIH")});
    header.append({from.isValid() ? from.toString(QStringLiteral("dd.MM.yyyy")) : QString(),
                   to.isValid() ? to.toString(QStringLiteral("dd.MM.yyyy")) : QString()});
    header.setOpen(true);
    header.first();
    Rows rows = MenuReportRows(g, report, from, to);
    FillOptions o;
    o.templateName = def.file;
    GatewayTemplateEnv env(g);
    const FillResult r = fillTemplate(env, lines, &header, &rows, o);
    // A failed fill may come without a message; the caller then gets false and nothing is shown
    // here. The preview opens only after a complete fill.
    if (!r.ok) {
        if (!r.error.isEmpty())
            g.ui().ShowError(r.error);
        return false;
    }
    printing.preview(g, def.caption, r.lines);
    return true;
}

QStringList SeedReportDefinitions(Gateway &g, const QString &sourceDir)
{
    QStringList copied;
    if (sourceDir.isEmpty() || !QFileInfo(sourceDir).isDir())
        return copied;
    const QString target = ReportDefinitionFolder(g);
    QDir().mkpath(target);
    for (const MenuReportDef &d : MenuReportDefs()) {
        const QString from = sourceDir + QLatin1Char('/') + d.file;
        const QString to = target + d.file;
        // A definition already in the home is left alone, so local changes survive a repeated
        // call. One missing from the source is skipped without a message.
        if (QFileInfo::exists(to) || !QFileInfo::exists(from))
            continue;
        if (QFile::copy(from, to)) {
            // QFile::copy carries over the source's permissions; a read-only source would leave a
            // copy its owner could not edit.
            QFile::setPermissions(
                to, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
            copied << d.file;
        }
    }
    return copied;
}

} // namespace zadu
