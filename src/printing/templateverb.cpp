#include "templateverb.h"

#include "reporttemplate.h"
#include "templatefiles.h"
#include "textprint.h"

#include "app/cli.h"

#include <cstdio>

namespace zadu {

namespace {
void err(const QString &s)
{
    std::fprintf(stderr, "%s\n", s.toUtf8().constData());
}

std::unique_ptr<Rows> runSelect(Gateway &g, const QString &sql, const QVariantList &params)
{
    try {
        auto r = std::make_unique<Rows>(g.query(sql, params));
        r->first();
        return r;
    } catch (const SqlFailure &e) {
        err(QStringLiteral("Sorgu çalışmadı: ") + e.message());
        return nullptr;
    }
}
} // namespace

int templateVerb(CliContext &c)
{
    const QString usage = QStringLiteral(
        "kullanım: zadu template render AD [--check FISCOUNTER | --header-sql \"SELECT ...\"] [--sql \"SELECT ...\"]");
    const QString check = c.takeOption(QStringLiteral("--check"));
    const QString headerSql = c.takeOption(QStringLiteral("--header-sql"));
    QString detailSql = c.takeOption(QStringLiteral("--sql"));
    QStringList rest = c.args;
    if (!rest.isEmpty() && rest.first() == QLatin1String("template"))
        rest.removeFirst();
    if (rest.size() != 2 || rest[0] != QLatin1String("render") || (!check.isEmpty() && !headerSql.isEmpty())) {
        err(usage);
        return 2;
    }
    const QString name = rest[1];
    if (!c.open())
        return 1;
    Gateway &g = *c.gateway;
    SeedTemplates(g.home(), shippedTemplatesDir());

    std::unique_ptr<Rows> header, detail;
    if (!check.isEmpty()) {
        bool ok = false;
        const qint64 fis = check.toLongLong(&ok);
        if (!ok) {
            err(QStringLiteral("FISCOUNTER bir sayı olmalı: ") + check);
            return 2;
        }
        header = runSelect(g, QStringLiteral("SELECT * FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
        if (!header)
            return 1;
        if (header->isEmpty()) {
            err(QStringLiteral("Adisyon bulunamadı: ") + check);
            return 1;
        }
        if (detailSql.isEmpty()) {
            detail = runSelect(g, QStringLiteral("SELECT * FROM ADSSATIR WHERE FISCOUNTER = ? ORDER BY COUNTER"), {fis});
            if (!detail)
                return 1;
        }
    } else if (!headerSql.isEmpty()) {
        header = runSelect(g, headerSql, {});
        if (!header)
            return 1;
    }
    if (!detailSql.isEmpty()) {
        detail = runSelect(g, detailSql, {});
        if (!detail)
            return 1;
    }

    FillResult r = fillTemplateFile(g, name, header.get(), detail.get());
    if (!r.ok) {
        err(r.error.isEmpty() ? QStringLiteral("Yazdırma durduruldu") : r.error);
        return 1;
    }
    const QStringList out = pageTextLines(r.lines, r.pageHeader1, r.pageHeader2, textPagingFromSettings(g));
    // Printer commands may hold NUL bytes: write by length, never as C strings.
    for (const QString &l : out) {
        const QByteArray b = (l + QLatin1Char('\n')).toUtf8();
        std::fwrite(b.constData(), 1, size_t(b.size()), stdout);
    }
    std::fflush(stdout);
    return 0;
}

} // namespace zadu
