/*
 * Renders one template from the command line and writes the finished pages as text. The arguments
 * choose where the header and detail rows come from, runSelect loads them through read-only
 * queries, and the filled lines are split into pages before they are written. Messages go to err,
 * so out holds nothing but the printed lines. The exit code is 0 for success, 2 for wrong
 * arguments and 1 when a query, the check lookup or the filling fails.
 */
#include "templateverb.h"

#include "reporttemplate.h"
#include "templatefiles.h"
#include "textprint.h"

#include "db/gateway.h"
#include "db/readonlyquery.h"
#include "db/verbargs.h"

#include <QTextStream>

namespace zadu {

namespace {
// Null means the query failed and the message is already written, so callers only have to return.
// Rows come back placed on the first one.
std::unique_ptr<Rows> runSelect(Gateway &g, const QString &sql, const QVariantList &params,
                                QTextStream &err)
{
    try {
        auto r = std::make_unique<Rows>(queryReadOnly(g, sql, params));
        r->first();
        return r;
    } catch (const SqlFailure &e) {
        err << QStringLiteral("Sorgu çalışmadı: ") << e.message() << Qt::endl;
        return nullptr;
    }
}
} // namespace

int templateVerb(Gateway &g, QStringList args, QTextStream &out, QTextStream &err)
{
    const QString usage = QStringLiteral("kullanım: zadu template render AD [--check FISCOUNTER | "
                                         "--header-sql \"SELECT ...\"] [--sql \"SELECT ...\"]");
    // Options are taken out first, so that only the command words and the template name are left
    // for the count below.
    const QString check = TakeOption(args, QStringLiteral("--check"));
    const QString headerSql = TakeOption(args, QStringLiteral("--header-sql"));
    QString detailSql = TakeOption(args, QStringLiteral("--sql"));
    QStringList rest = args;
    if (!rest.isEmpty() && rest.first() == QLatin1String("template"))
        rest.removeFirst();
    // --check and --header-sql both supply the header, so they exclude each other.
    if (rest.size() != 2 || rest[0] != QLatin1String("render")
        || (!check.isEmpty() && !headerSql.isEmpty())) {
        err << usage << Qt::endl;
        return 2;
    }
    const QString name = rest[1];
    // Copied before the filling, so a shipped template can be rendered in a new home.
    SeedTemplates(g.home(), shippedTemplatesDir());

    std::unique_ptr<Rows> header, detail;
    if (!check.isEmpty()) {
        bool ok = false;
        const qint64 fis = check.toLongLong(&ok);
        if (!ok) {
            err << QStringLiteral("FISCOUNTER bir sayı olmalı: ") + check << Qt::endl;
            return 2;
        }
        header = runSelect(g, QStringLiteral("SELECT * FROM ADISYON WHERE FISCOUNTER = ?"), {fis},
                           err);
        if (!header)
            return 1;
        if (header->isEmpty()) {
            err << QStringLiteral("Adisyon bulunamadı: ") + check << Qt::endl;
            return 1;
        }
        // An --sql given with --check replaces the check's own lines but keeps its header.
        if (detailSql.isEmpty()) {
            detail = runSelect(
                g, QStringLiteral("SELECT * FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY COUNTER"),
                {fis}, err);
            if (!detail)
                return 1;
        }
    } else if (!headerSql.isEmpty()) {
        header = runSelect(g, headerSql, {}, err);
        if (!header)
            return 1;
    }
    if (!detailSql.isEmpty()) {
        detail = runSelect(g, detailSql, {}, err);
        if (!detail)
            return 1;
    }

    // The result may point to the detail rows, so header and detail must outlive it.
    FillResult r = fillTemplateFile(g, name, header.get(), detail.get());
    if (!r.ok) {
        // An empty error means the user chose to stop, which still ends with code 1.
        err << (r.error.isEmpty() ? QStringLiteral("Yazdırma durduruldu") : r.error) << Qt::endl;
        return 1;
    }
    const QStringList lines
        = pageTextLines(r.lines, r.pageHeader1, r.pageHeader2, textPagingFromSettings(g));
    // Printer commands may hold NUL bytes: QString carries them through by length.
    for (const QString &l : lines)
        out << l << '\n';
    out.flush();
    return 0;
}

} // namespace zadu
