#include "printercommands.h"

namespace zadu {

QString printerCommandFormatMessage()
{
    return QStringLiteral("Yazıcı Komutları Hatalı; Formatı <027015> Şeklinde Olmalı");
}

QString DecodePrinterCommands(const QString &text, const std::function<void(const QString &)> &onError)
{
    QString s = text;
    // Each pass blanks a span of L characters and inserts at most (L - 2) / 3 + 1
    // decoded ones, so the count of non-blank characters falls every pass and the loop
    // ends even when a decoded character is itself a "<" or ">".
    while (true) {
        const qsizetype open = s.indexOf(QLatin1Char('<'));
        if (open < 0)
            break;
        // The span ends at the first ">" after the "<": a ">" standing before it is
        // ordinary text (a comparison in a note, an arrow) and is left alone.
        const qsizetype close = s.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        const QString span = s.mid(open, close - open + 1);
        for (qsizetype i = open; i <= close; ++i)
            s[i] = QLatin1Char(' ');

        QString digits;
        for (QChar c : span)
            if (c != QLatin1Char('<') && c != QLatin1Char('>') && c != QLatin1Char(' '))
                digits += c;

        QString decoded;
        for (qsizetype i = 0; i < digits.size(); i += 3) {
            const QString group = digits.mid(i, 3);
            bool ok = true;
            for (QChar c : group)
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    ok = false;
            if (!ok) {
                if (onError)
                    onError(printerCommandFormatMessage());
                break;
            }
            // A printer takes bytes: a group above 255 is kept modulo 256, as a byte
            // would hold it.
            decoded += QChar(char16_t(group.toInt() % 256));
        }
        s.insert(open, decoded);
    }
    return s;
}

} // namespace zadu
