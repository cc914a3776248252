#include "testpage.h"

#include "printsink.h"

namespace zadu {

QString turkishTestLetters()
{
    return QStringLiteral("ÇĞİÖŞÜçğıöşü");
}

QByteArray testPageBytes(const PrinterCodePage &cp, const QString &printer)
{
    const QString text = QStringLiteral("ZADU Test Sayfası\r\n") + printer + QStringLiteral("\r\n")
        + QStringLiteral("Kod Sayfası: ") + cp.name + QStringLiteral("\r\n") + turkishTestLetters()
        + QStringLiteral("\r\n") + QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789\r\n");
    QByteArray out("\x1b@"); // ESC @: the printer starts from its defaults
    out += codePageSelection(cp);
    out += encodeForPrinter(text, cp);
    out += "\r\n\r\n\r\n\x1dV\x01"; // feed, then GS V 1: partial cut
    return out;
}

QString testPageOutcome(const PrintResult &r)
{
    if (r.ok())
        return QStringLiteral("Test Sayfası yazdırıldı")
            + (r.printerState.isEmpty() ? QString() : QStringLiteral(" (") + r.printerState + QLatin1Char(')'));
    const QString why = r.printerState.isEmpty() ? (printErrorText(r.error) + QLatin1Char(' ') + r.detail).trimmed()
                                                 : r.printerState;
    return (r.maybePrinted ? QStringLiteral("Test Sayfası yarıda kaldı: ") : QStringLiteral("Test Sayfası yazdırılamadı: "))
        + why;
}

} // namespace zadu
