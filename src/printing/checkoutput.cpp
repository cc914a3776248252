/*
 * Turns text templates into printer bytes, reads the check header they are filled from, and
 * settles which printer a configured name means. The renderer fills the template, pages the lines
 * and then encodes them. Both header readers share one SQL text and differ in how a failure
 * reaches the caller.
 */
#include "checkoutput.h"

#include "printers.h"
#include "reporttemplate.h"
#include "textprint.h"

#include "db/gateway.h"

namespace zadu {

RenderedText renderTextTemplate(Gateway &g, const QString &templateName, const QString &printer,
                                Rows *header, Rows *detail, const FillOptions &extra,
                                const PrinterCodePage *codePage)
{
    RenderedText out;
    FillResult r = fillTemplateFile(g, templateName, header, detail, extra);
    if (!r.ok) {
        out.error = r.error;
        return out;
    }
    out.ok = true;
    out.lines = r.lines;
    // A template without lines is still ok; data just stays empty.
    if (r.lines.isEmpty())
        return out;
    const QStringList paged
        = pageTextLines(r.lines, r.pageHeader1, r.pageHeader2, textPagingFromSettings(g));
    out.data = spoolBytes(paged, codePage ? *codePage : printerCodePage(g, printer));
    return out;
}

namespace {
// MASAGRUP is a subquery with LIMIT 1, so a table listed twice in MASALAR cannot double the check
// row.
const QString kCheckHeader = QStringLiteral(
    "SELECT A.*, D.ADI AS DEPADI, W.GADI AS GADI, K.GADI AS KASADI, "
    "(SELECT M.MASAGRUP FROM MASALAR M WHERE UPPER(M.DEPART) = UPPER(A.DEPKODU) AND "
    "UPPER(M.MASANO) = UPPER(A.MASANO) LIMIT 1) AS MASAGRUP FROM ADISYON A "
    "LEFT JOIN DEPART D ON D.KODU = A.DEPKODU LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU "
    "LEFT JOIN GARSON K ON K.GKODU = A.KASIYER WHERE A.FISCOUNTER = ?");
}

Rows readCheckHeader(Gateway &g, qint64 fisCounter)
{
    std::unique_ptr<Rows> r = g.OpenQueryOn(kCheckHeader, {fisCounter});
    // A failed read gives empty rows, like an unknown check.
    Rows out = r ? *r : Rows();
    out.first();
    return out;
}

Rows queryCheckHeader(Gateway &g, qint64 fisCounter)
{
    Rows out = g.query(kCheckHeader, {fisCounter});
    out.first();
    return out;
}

QString resolvePrinterName(Gateway &g, const QString &defined)
{
    const QString name = defined.trimmed();
    if (name.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)
        || name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return name;
    const QString chosen = preselectPrinter(availablePrinters(g), name);
    // Without a match the trimmed name is kept.
    return chosen.isEmpty() ? name : chosen;
}

} // namespace zadu
