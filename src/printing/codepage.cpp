/*
 * Turns text into the bytes a printer expects and back again, and looks up or stores the character
 * set of each printer. Code page names first pass through canonicalName, so that aliases meet in
 * one spelling before they are compared or handed to iconv. Encoding and the ESC t selection are
 * separate steps: the text is encoded first and the selection is then inserted as raw bytes, which
 * must not be converted themselves. A lookup starts from the terminal's setting and lets the
 * printer's row replace it, so a missing row or a failed read still yields a usable code page. The
 * table is registered during static initialisation.
 */
#include "codepage.h"

#include "db/gateway.h"
#include "db/schema.h"

#include <cerrno>
#include <iconv.h>

namespace zadu {

namespace {

// Must stay above kRegistered: that initialiser runs registerPrinterTables, which reads this
// string, and the objects of one source file are initialised in the order of their definition.
const QString kTable = QStringLiteral("YAZICITANIM");

// Brings the aliases to one spelling, so " ibm857 " and "857" both give "CP857". An unlisted name
// comes back trimmed and in capitals, and an empty one stays empty: the encoding and decoding
// functions put CP857 in its place.
QString canonicalName(const QString &name)
{
    const QString n = name.trimmed().toUpper();
    if (n == QLatin1String("UTF8"))
        return QStringLiteral("UTF-8");
    if (n == QLatin1String("857") || n == QLatin1String("IBM857"))
        return QStringLiteral("CP857");
    if (n == QLatin1String("437") || n == QLatin1String("IBM437"))
        return QStringLiteral("CP437");
    if (n == QLatin1String("1254") || n == QLatin1String("WINDOWS-1254"))
        return QStringLiteral("CP1254");
    return n;
}

// The letters CP437 lacks, and those it has but that would then print in two styles
// within one word: all Turkish letters go to their ASCII base.
QString foldTurkish(QString s)
{
    // The two arrays run in parallel, letter i of the first becoming letter i of the second; a new
    // pair needs both arrays and the loop bound of 12 changed together.
    static const char16_t from[] = u"ÇĞİÖŞÜçğıöşü";
    static const char to[] = "CGIOSUcgiosu";
    for (QChar &c : s) {
        for (int i = 0; i < 12; ++i) {
            if (c.unicode() == from[i]) {
                c = QLatin1Char(to[i]);
                break;
            }
        }
    }
    return s;
}

// Character by character, so that one that cannot be converted costs only itself.
// Returns false when iconv does not know the code page.
bool iconvEncode(const QString &text, const QString &codePage, QByteArray &out)
{
    // The byte order is named because the units are handed over as they lie in the QString,
    // without a byte order mark; this relies on a little-endian host.
    iconv_t cd = iconv_open(codePage.toLatin1().constData(), "UTF-16LE");
    if (cd == iconv_t(-1))
        return false;
    out.reserve(out.size() + text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        char16_t buf[2];
        size_t inLen = 2;
        buf[0] = text[i].unicode();
        // A surrogate pair has to reach iconv in one call, since half a pair is not a character.
        // An emoji in a CP857 text thus costs one "?" and not two.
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
            // Puts the converter back to its initial state, so that the failed character does not
            // affect the next one.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += '?';
        } else {
            out.append(outBuf, o - outBuf);
        }
    }
    iconv_close(cd);
    return true;
}

// Registered once, before the first database of the process is created.
const bool kRegistered = (registerPrinterTables(SchemaRegistry::instance()), true);

} // namespace

QString oemCodePageKey()
{
    return QStringLiteral("DOS Çıktısı Kod Sayfası");
}

QByteArray toOemCodePage(const QString &text, const QString &codePage)
{
    QByteArray out;
    // iconvEncode fails only when the converter cannot be opened, before anything is written to
    // out.
    if (!iconvEncode(text, codePage, out))
        return text.toLatin1();
    return out;
}

QByteArray encodeForPrinter(const QString &text, const PrinterCodePage &cp)
{
    const QString name = canonicalName(cp.name);
    if (name == QLatin1String("UTF-8"))
        return text.toUtf8();
    if (name == QLatin1String("CP437"))
        return toOemCodePage(foldTurkish(text), name);
    return toOemCodePage(text, name.isEmpty() ? QStringLiteral("CP857") : name);
}

QByteArray codePageSelection(const PrinterCodePage &cp)
{
    // -1 means no selection; the upper bound keeps char() below from cutting a larger number down
    // to a different table.
    if (cp.escT < 0 || cp.escT > 255)
        return {};
    // The hex escape ends before "t", which is no hex digit, so this is ESC followed by "t". With
    // escT 13 the result is 1B 74 0D; with escT 0 it is still three bytes, the last one zero, and
    // therefore not empty.
    QByteArray b("\x1bt");
    b += char(cp.escT);
    return b;
}

QByteArray selectAfterResets(QByteArray bytes, const PrinterCodePage &cp)
{
    const QByteArray sel = codePageSelection(cp);
    if (sel.isEmpty())
        return bytes;
    // Run this once per job: bytes that already carry the selection after ESC @ would get it a
    // second time, which is why reencodeForPrinter strips the old one first.
    return bytes.replace(QByteArray("\x1b@"), QByteArray("\x1b@") + sel);
}

QString decodeFromPrinter(const QByteArray &bytes, const PrinterCodePage &cp)
{
    QString name = canonicalName(cp.name);
    if (name == QLatin1String("UTF-8"))
        return QString::fromUtf8(bytes);
    // The same default as in encodeForPrinter, so that text encoded under an empty name is read
    // back with the same table.
    if (name.isEmpty())
        name = QStringLiteral("CP857");
    iconv_t cd = iconv_open("UTF-16LE", name.toLatin1().constData());
    if (cd == iconv_t(-1))
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    // Single-byte code pages: one byte at a time, an unmapped byte becomes "?".
    for (char b : bytes) {
        char *in = &b;
        size_t inLen = 1;
        char16_t buf[2];
        char *o = reinterpret_cast<char *>(buf);
        size_t outLen = sizeof buf;
        if (iconv(cd, &in, &inLen, &o, &outLen) == size_t(-1)) {
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
            out += QLatin1Char('?');
        } else {
            out += QString::fromUtf16(buf, (reinterpret_cast<char16_t *>(o) - buf));
        }
    }
    iconv_close(cd);
    return out;
}

QByteArray reencodeForPrinter(const QByteArray &job, const PrinterCodePage &from,
                              const PrinterCodePage &to)
{
    const QString a = canonicalName(from.name), b = canonicalName(to.name);
    // Both parts must match. With equal names but different selection bytes the text stays as it
    // is and only the commands are exchanged.
    if (a == b && from.escT == to.escT)
        return job;
    QByteArray text = job;
    const QByteArray sel = codePageSelection(from);
    // The old selections go before the text is decoded, because a selection byte above 127 would
    // be converted like a letter. From escT 13 to 48, ESC t 13, ESC @, ESC t 13, text becomes ESC
    // @, text here, and leaves as ESC t 48, ESC @, ESC t 48, text.
    if (!sel.isEmpty()) {
        if (text.startsWith(sel))
            text.remove(0, sel.size());
        text.replace(QByteArray("\x1b@") + sel, QByteArray("\x1b@"));
    }
    if (a != b)
        text = encodeForPrinter(decodeFromPrinter(text, from), to);
    return codePageSelection(to) + selectAfterResets(text, to);
}

QList<PrinterCodePage> knownCodePages()
{
    QList<PrinterCodePage> out;
    for (const char *n : {"CP857", "CP1254", "CP437", "UTF-8"}) {
        const QString name = QString::fromLatin1(n);
        out << PrinterCodePage {name, standardEscT(name)};
    }
    return out;
}

int standardEscT(const QString &codePage)
{
    // The character code tables of Epson's ESC/POS (ESC t n): 0 PC437, 13 PC857,
    // 48 WPC1254. UTF-8 printers take no table.
    const QString n = canonicalName(codePage);
    if (n == QLatin1String("CP437"))
        return 0;
    if (n == QLatin1String("CP857"))
        return 13;
    if (n == QLatin1String("CP1254"))
        return 48;
    return -1;
}

PrinterCodePage defaultCodePage(Gateway &g)
{
    const QString cp = g.ReadTerminalSetting(QStringLiteral("Printer"), oemCodePageKey(),
                                             QStringLiteral("CP857"))
                           .trimmed();
    PrinterCodePage out;
    out.name = cp.isEmpty() ? QStringLiteral("CP857") : cp;
    return out;
}

std::optional<PrinterCodePage> storedPrinterCodePage(Gateway &g, const QString &printer)
{
    (void)kRegistered;
    const QString name = printer.trimmed();
    if (name.isEmpty())
        return std::nullopt;
    Rows r = g.query(QStringLiteral("SELECT KODSAYFASI, ESCT FROM YAZICITANIM WHERE ADI = ?"),
                     {name.left(255)});
    r.first();
    // A row may exist only for the printer's other properties; without a code page name it counts
    // as no entry.
    if (r.eof() || r.value(QStringLiteral("KODSAYFASI")).toString().trimmed().isEmpty())
        return std::nullopt;
    PrinterCodePage cp;
    cp.name = r.value(QStringLiteral("KODSAYFASI")).toString().trimmed();
    const QVariant t = r.value(QStringLiteral("ESCT"));
    cp.escT = t.isNull() ? -1 : t.toInt();
    return cp;
}

PrinterCodePage printerCodePage(Gateway &g, const QString &printer)
{
    PrinterCodePage cp = defaultCodePage(g);
    std::optional<PrinterCodePage> stored;
    try {
        stored = storedPrinterCodePage(g, printer);
    } catch (const SqlFailure &e) {
        // A database made before the table existed has no entries: the setting holds.
        if (TableExists(g, kTable))
            g.ReportError(e.message());
        return cp;
    }
    if (!stored)
        return cp;
    if (!stored->name.isEmpty())
        cp.name = stored->name;
    // Taken from the row even when it is -1: a stored code page without a selection byte leaves
    // the printer unswitched, and standardEscT is not consulted.
    cp.escT = stored->escT;
    return cp;
}

QHash<QString, PrinterCodePage> printerCodePages(Gateway &g, const QStringList &printers)
{
    (void)kRegistered;
    const PrinterCodePage fallback = defaultCodePage(g);
    QHash<QString, PrinterCodePage> out;
    QStringList names;
    QVariantList params;
    QStringList marks;
    for (const QString &p : printers) {
        // Every name gets the fallback first, so each early return below already hands back a
        // complete result.
        out.insert(p, fallback);
        const QString name = p.trimmed().left(255);
        // Names that are equal after trimming and cutting share one placeholder: "Bar" and " Bar"
        // are queried once.
        if (!name.isEmpty() && !names.contains(name)) {
            names << name;
            params << name;
            marks << QStringLiteral("?");
        }
    }
    // An empty IN list would not be valid SQL everywhere, and there is nothing to look up.
    if (names.isEmpty())
        return out;
    std::optional<Rows> r;
    try {
        r = g.query(QStringLiteral("SELECT ADI, KODSAYFASI, ESCT FROM YAZICITANIM WHERE ADI IN (")
                        + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                    params);
    } catch (const SqlFailure &e) {
        // A database made before the table existed has no entries: the setting holds.
        if (TableExists(g, kTable))
            g.ReportError(e.message());
        return out;
    }
    for (r->first(); !r->eof(); r->next()) {
        const QString stored = r->value(QStringLiteral("KODSAYFASI")).toString().trimmed();
        if (stored.isEmpty())
            continue;
        PrinterCodePage cp = fallback;
        cp.name = stored;
        const QVariant t = r->value(QStringLiteral("ESCT"));
        cp.escT = t.isNull() ? -1 : t.toInt();
        const QString adi = r->value(QStringLiteral("ADI")).toString();
        // Leads the row back to every spelling the caller passed, since the result is keyed by the
        // names as given.
        for (const QString &p : printers)
            if (p.trimmed().left(255) == adi)
                out.insert(p, cp);
    }
    return out;
}

void storePrinterCodePage(Gateway &g, const QString &printer, const PrinterCodePage &cp)
{
    const QString name = printer.trimmed().left(255);
    if (name.isEmpty())
        return;
    if (cp.name.trimmed().isEmpty()) {
        // The row may hold the printer's other properties (ESCPOS): only the code page goes.
        g.exec(
            QStringLiteral("UPDATE YAZICITANIM SET KODSAYFASI = NULL, ESCT = NULL WHERE ADI = ?"),
            {name});
        return;
    }
    // One statement, so that two terminals saving the same printer at once both land
    // (the later one wins) instead of one failing on the key.
    const QVariant escT
        = cp.escT >= 0 && cp.escT <= 255 ? QVariant(cp.escT) : QVariant(QMetaType(QMetaType::Int));
    g.exec(QStringLiteral(
               "INSERT INTO YAZICITANIM (ADI, KODSAYFASI, ESCT) VALUES (?, ?, ?) ON CONFLICT (ADI) "
               "DO UPDATE SET KODSAYFASI = excluded.KODSAYFASI, ESCT = excluded.ESCT"),
           {name, canonicalName(cp.name).left(20), escT});
}

void registerPrinterTables(SchemaRegistry &r)
{
    using T = ColType;
    // The widths 255 and 20 match the cuts made before names are bound, and the key on ADI is what
    // ON CONFLICT (ADI) in storePrinterCodePage relies on. ESCPOS is not written by that insert,
    // so a new row takes its default.
    r.add({kTable,
           {{"ADI", T::Text, 255, {}, true},
            {"KODSAYFASI", T::Text, 20},
            {"ESCT", T::SmallInt},
            {"ESCPOS", T::Bit, 0, "0"}},
           {"ADI"},
           {}});
}

void ensurePrinterTable(Gateway &g)
{
    (void)kRegistered;
    try {
        // A failure does not reach the caller; later lookups then fall back to the terminal's
        // setting.
        ensureTable(g, kTable);
    } catch (const SqlFailure &e) {
        g.ReportError(e.message());
    }
}

} // namespace zadu
