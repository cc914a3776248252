/*
 * Vets a statement text, then runs it through the gateway with the connection held read-only for
 * that one query. readOnlyRefusal() judges a masked copy made by codeOnly(), and queryReadOnly()
 * sends the original text on only when no refusal came back. The dialect supplies the statements
 * that go before and after the query.
 */
#include "readonlyquery.h"

#include "gateway.h"

#include <QRegularExpression>

namespace zadu {

namespace {

// The text with comments and quoted parts blanked out, so that keywords and ';' are
// only found where they are SQL.
QString codeOnly(const QString &sql)
{
    QString out = sql;
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            while (i < n && sql[i] != QLatin1Char('\n'))
                out[i++] = QLatin1Char(' ');
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            out[i++] = QLatin1Char(' ');
            out[i++] = QLatin1Char(' ');
            while (i < n && !(sql[i] == QLatin1Char('*') && i + 1 < n && sql[i + 1] == QLatin1Char('/')))
                out[i++] = QLatin1Char(' ');
            for (int k = 0; k < 2 && i < n; ++k)
                out[i++] = QLatin1Char(' ');
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote needs no case of its own: it closes one quoted part and opens the
            // next, so 'a'';' becomes six x and its ';' is not seen.
            out[i++] = QLatin1Char('x');
            while (i < n && sql[i] != c)
                out[i++] = QLatin1Char('x');
            if (i < n)
                out[i++] = QLatin1Char('x');
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace

QString readOnlyRefusal(const QString &sql)
{
    QString code = codeOnly(sql).trimmed();
    // Only one ';' is dropped: "SELECT 1; -- x" passes because the comment is blank by now, while
    // "SELECT 1;;" still holds a ';' and is refused.
    if (code.endsWith(QLatin1Char(';')))
        code.chop(1);
    if (code.contains(QLatin1Char(';')))
        return QStringLiteral("Birden çok SQL cümlesi çalıştırılamaz; yalnız tek bir SELECT sorgusu "
                              "kabul edilir.");
    // Brackets count as separators, so "(SELECT 1)" yields SELECT; a blank text yields an empty
    // word and is refused below.
    const QString first = code.section(QRegularExpression(QStringLiteral("[\\s(]+")), 0, 0,
                                       QString::SectionSkipEmpty)
                              .toUpper();
    if (first != QLatin1String("SELECT") && first != QLatin1String("WITH"))
        return QStringLiteral("Yalnız SELECT sorgusu çalıştırılabilir; bu cümle reddedildi: %1")
            .arg(sql.trimmed().left(60));
    return {};
}

Rows queryReadOnly(Gateway &g, const QString &sql, const QVariantList &params)
{
    const QString refusal = readOnlyRefusal(sql);
    if (!refusal.isEmpty())
        throw SqlFailure(refusal, sql);
    const Dialect d = g.dialect();
    // Read once, before the begin statements run, so that begin and end are chosen for the same
    // transaction state.
    const bool joined = g.inTransaction();
    for (const QString &s : d.readOnlyBegin(joined))
        g.exec(s);
    try {
        Rows rows = g.query(sql, params);
        for (const QString &s : d.readOnlyEnd(joined))
            g.exec(s);
        return rows;
    } catch (...) {
        try {
            for (const QString &s : d.readOnlyEnd(joined))
                g.exec(s);
        } catch (const SqlFailure &) {
            // The statement's own error is the one to report.
        }
        throw;
    }
}

} // namespace zadu
