/*
 * Encodes text for a printer by feeding one character at a time to a single iconv handle, which is
 * opened per call and closed before returning.
 */
#include "codepage.h"

#include <cerrno>
#include <iconv.h>

namespace zadu {

QString oemCodePageKey()
{
    return QStringLiteral("DOS Çıktısı Kod Sayfası");
}

QByteArray toOemCodePage(const QString &text, const QString &codePage)
{
    iconv_t cd = iconv_open(codePage.toLatin1().constData(), "UTF-16LE");
    if (cd == iconv_t(-1))
        return text.toLatin1();
    QByteArray out;
    out.reserve(text.size());
    // Character by character, so that one that cannot be converted costs only itself.
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t buf[2];
        size_t inLen = 2;
        buf[0] = text[i].unicode();
        // A surrogate pair is converted and skipped as one unit, so an unconvertible one costs a
        // single "?" instead of two.
        if (text[i].isHighSurrogate() && i + 1 < text.size()) {
            buf[1] = text[i + 1].unicode();
            inLen = 4;
            ++i;
        }
        char *in = reinterpret_cast<char *>(buf);
        char outBuf[8];
        char *o = outBuf;
        size_t outLen = sizeof outBuf;
        if (iconv(cd, &in, &inLen, &o, &outLen) == size_t(-1)) {
            // Returns iconv to its initial state so the failure cannot affect the next character.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(outBuf, o - outBuf);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace zadu
