// The fields of a template: filling the fields of plain lines from the header dataset
// and reading the fields of a block line.

#include "templatefiller.h"

#include "numberformat.h"
#include "printercommands.h"

#include "db/amountwords.h"

#include <algorithm>

namespace zadu::templatefill {

// Printer commands are decoded on the template's own text before any value goes in, so text from
// the dataset never passes through the decoder. Fields are then filled from left to right by
// plainValue.
QString Filler::plainLine(const QString &line)
{
    QString s = DecodePrinterCommands(line, [this](const QString &m) { env_.showMessage(m); });
    // Each pass replaces one bracket expression by a value of the same width in which
    // "[" and "]" are blanks, so every pass removes one "[" and the loop ends.
    while (true) {
        const qsizetype open = s.indexOf(QLatin1Char('['));
        if (open < 0)
            break;
        // Searching from the "[" skips a stray "]" earlier in the line. A "[" that is never closed
        // ends the loop and stays in the line as text.
        const qsizetype close = s.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        // Both brackets count towards the width: "[TUTAR]" prints 7 characters, so the text after
        // a field keeps its column.
        const int w = int(close - open + 1);
        s.replace(open, w, plainValue(s.mid(open, w), w));
    }
    return s;
}

// Works on its own copy of the field, brackets included. Marks and prefixes are overwritten with
// blanks instead of being removed, so positions 1 and 2 still mean the same characters at each
// step; fieldName drops the blanks at the end. Built-in names are tried first, then the columns of
// the header dataset.
QString Filler::plainValue(QString e, int w)
{
    put(e, 0, kBlank);
    put(e, w - 1, kBlank);
    bool mul, div;
    takeMillionMarks(e, &mul, &div);

    bool inWords = false;
    // The "%" takes the prefix position and is blanked, so a field in words matches none of the
    // prefixes below and prints left-aligned.
    if (at(e, 1) == QLatin1Char('%')) {
        inWords = true;
        put(e, 1, kBlank);
    }
    Align align = Align::Left;
    int decimals = 0;
    bool decimalsGiven = false;
    const QChar c1 = at(e, 1);
    if (c1 == QLatin1Char('>')) {
        align = Align::Right;
        decimalsGiven = true;
        put(e, 1, kBlank);
    } else if (c1 == QLatin1Char('~')) {
        align = Align::Right;
        // A digit right after "~" sets the decimals: "[~3TUTAR]" prints TUTAR right-aligned with 3
        // decimals.
        decimals = isDigit(at(e, 2)) ? at(e, 2).digitValue() : 2;
        decimalsGiven = true;
        put(e, 2, kBlank);
        put(e, 1, kBlank);
    } else if (c1 == QChar(0x20AC) || c1 == QLatin1Char('$')) {
        align = Align::Right;
        decimals = 2;
        decimalsGiven = true;
        put(e, 1, kBlank);
    } else if (c1 == QLatin1Char(':')) {
        align = Align::Centre;
        put(e, 1, kBlank);
    }
    const QString name = fieldName(e);

    QString text;
    bool numeric = false;
    double number = 0;
    const QDate pdate = env_.programDate();
    // Built-in names win over the dataset: a header column called BUGUN or FILITRE can't be
    // reached by that name.
    if (name == QLatin1String("PYETKILI")) {
        text = env_.userName();
    } else if (name == QLatin1String("GTARIH")) {
        text = env_.now().date().toString(QStringLiteral("dd.MM.yyyy"));
    } else if (name == QLatin1String("BUGUN")) {
        // BUGUN follows the program date, while GTARIH and BUSAAT read the clock, so the two dates
        // can differ.
        text = pdate.toString(QStringLiteral("dd.MM.yyyy"));
    } else if (name.startsWith(QLatin1String("BUGUN+")) && !name.mid(6).isEmpty()
               && [&] { bool ok; name.mid(6).toInt(&ok); return ok; }()) {
        // With a program date of 28.02.2025, "BUGUN+7" prints 07.03.2025. When the part after "+"
        // is no whole number, the name is looked up as a column instead.
        text = pdate.addDays(name.mid(6).toInt()).toString(QStringLiteral("dd.MM.yyyy"));
    } else if (name == QLatin1String("FILITRE")) {
        text = opt_.filterDescription;
    } else if (name.compare(QLatin1String("UNVAN1"), Qt::CaseInsensitive) == 0) {
        text.clear();
    } else if (name == QLatin1String("UNVAN2")) {
        text = env_.setting(QStringLiteral("Rapor Tasarim"), QStringLiteral("Raporda Standart Unvan2"), QString());
    } else if (name == QLatin1String("BUSAAT")) {
        text = env_.now().time().toString(QStringLiteral("hh:mm"));
    } else if (name.compare(QLatin1String("MAVONIX"), Qt::CaseInsensitive) == 0) {
        const QString db = env_.databaseName();
        text = env_.setting(QStringLiteral("Rapor Baslik"), db, db);
    } else {
        // The header may be null, so it is used only after columnOf has found a column. An unknown
        // name prints UNDEFINED, cut to the field like other text: "[ABCD]" shows "UNDEFI".
        const int col = columnOf(header_, name);
        if (col < 0) {
            text = QStringLiteral("UNDEFINED");
        } else {
            const QVariant v = header_->value(col);
            const bool money = name.contains(QLatin1Char('$')) || name.contains(QChar(0x20AC));
            // The order of these tests matters: a time name is formatted as a time whatever its
            // column type, and words come before the numeric case. Integer columns are not float
            // values, so without a million mark they print as plain text and the decimals of the
            // prefix have no effect.
            if (isTimeName(name)) {
                text = timeText(v);
            } else if (inWords) {
                text = amountInWords(v.toDouble());
            } else if (isFloatValue(v)) {
                numeric = true;
                number = applyMillions(v.toDouble(), mul, div);
                // A currency sign inside the name asks for at least 2 decimals, but "~" has the
                // last word: "[>TUTAR$]" prints 2, "[~1TUTAR$]" prints 1.
                if (money && !(decimalsGiven && c1 == QLatin1Char('~')))
                    decimals = std::max(decimals, 2);
            } else {
                text = variantText(v);
                // A million mark makes the field a number; a value that is no number
                // (NULL included) counts as 0.
                if (mul || div) {
                    numeric = true;
                    number = applyMillions(text.toDouble(), mul, div);
                }
            }
        }
    }
    if (numeric)
        text = formatNumber(number, decimals);
    return fitField(text, w, align);
}

// Only reads the block line; t stays unchanged, so each start and width can be used on the same
// text for every row. Fields are numbered from 1 in the order written, and computed fields refer
// to others by these numbers.
QList<BlockField> Filler::parseBlock(const QString &t) const
{
    QList<BlockField> fields;
    int column = 0;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = t.indexOf(QLatin1Char('['), from);
        if (open < 0)
            break;
        const qsizetype close = t.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        BlockField f;
        f.start = int(open);
        f.width = int(close - open + 1);
        f.column = ++column;
        QString e = t.mid(open, f.width);
        put(e, 0, kBlank);
        put(e, f.width - 1, kBlank);
        takeMillionMarks(e, &f.mul, &f.div);
        // The prefix is saved here before the steps below rewrite it in e, because totalled() must
        // still tell "~" from "|" later.
        f.c1 = at(e, 1);
        f.c2 = at(e, 2);
        if (f.c2 == QLatin1Char('#'))
            f.rowNumber = true;
        // A group or subgroup mark uses up the prefix position, so such a field gets no alignment
        // prefix and stays left-aligned.
        if (f.c1 == QLatin1Char('^')) {
            f.group = true;
            put(e, 1, kBlank);
        } else if (f.c1 == QLatin1Char('_')) {
            f.subgroup = true;
            put(e, 1, kBlank);
        }
        // Reads a two-character column number. Text that is no number, a negative or one above
        // kMaxColumn gives 0, which no field has, and the result always fits as an index into
        // Totals.
        auto num2 = [&](int i) {
            const QString s = e.mid(i, 2);
            bool ok = false;
            const int v = s.trimmed().toInt(&ok);
            return ok && v >= 0 && v <= kMaxColumn ? v : 0;
        };
        // In "[+&01*02]" base is 3, giving a = 1, op "*" and b = 2. A second "&" moves everything
        // one place on and makes the field a running difference instead: "[ &&01-02]" gives a = 1,
        // op "-" and b = 2.
        if (f.c2 == QLatin1Char('&')) {
            const int base = at(e, 3) == QLatin1Char('&') ? 4 : 3;
            f.runningDiff = base == 4;
            f.computed = !f.runningDiff;
            f.a = num2(base);
            f.op = at(e, base + 2);
            f.b = num2(base + 3);
            f.ba = e.contains(QLatin1String("BA"));
        }
        // "~" acts as "+" with optional decimals: "[~2TUTAR]" is right-aligned, totalled and has 2
        // decimals. Without a digit the decimals stay 0 and the character remains part of the
        // name.
        if (at(e, 1) == QLatin1Char('~')) {
            put(e, 1, QLatin1Char('+'));
            if (isDigit(at(e, 2))) {
                f.decimals = at(e, 2).digitValue();
                put(e, 2, kBlank);
            }
        }
        if (f.computed)
            f.decimals = 2;
        // "|" is the same without a total: it turns into ">", which totalled() doesn't accept.
        if (at(e, 1) == QLatin1Char('|')) {
            put(e, 1, QLatin1Char('>'));
            if (isDigit(at(e, 2))) {
                f.decimals = at(e, 2).digitValue();
                put(e, 2, kBlank);
            }
        }
        const QChar p = at(e, 1);
        if (p == QChar(0x20AC) || p == QLatin1Char('$'))
            f.decimals = 2;
        if (p == QLatin1Char('>') || p == QLatin1Char('+') || p == QChar(0x20AC) || p == QLatin1Char('$')) {
            f.align = Align::Right;
            put(e, 1, kBlank);
        } else if (p == QLatin1Char(':')) {
            f.align = Align::Centre;
            put(e, 1, kBlank);
        }
        if (f.rowNumber)
            put(e, 2, kBlank);
        f.name = fieldName(e);
        // The prefix is blanked by now, so only a currency sign within the name itself sets money.
        f.money = f.name.contains(QLatin1Char('$')) || f.name.contains(QChar(0x20AC));
        fields << f;
        // The text isn't replaced here as it is in plainLine, so the search has to move past this
        // field or it would find it again.
        from = close + 1;
    }
    return fields;
}

} // namespace zadu::templatefill
