/*
 * Reads a template file into lines and fills them from top to bottom, returning the text together
 * with the dataset it ended on. The order of lines matters: a query line replaces the detail
 * dataset for everything below it, a line with braces expands into a block, and the rest are
 * filled one by one. A Filler holds the state of a single run, and a refusal by the user or a
 * failed query ends it early. Settings, questions and queries go through the environment, here
 * backed by the Gateway. The text helpers keep field widths exact, which column positions depend
 * on.
 */
#include "templateengine.h"
#include "templatefiller.h"

#include "db/gateway.h"
#include "db/readonlyquery.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <iconv.h>

namespace zadu {

// ---- the gateway-backed environment ---------------------------------------------

std::unique_ptr<Rows> GatewayTemplateEnv::runQuery(const QString &sql, const QVariantList &params,
                                                   QString *error)
{
    // A database failure becomes a null result with its text, so the filler can end with a message
    // and no exception leaves the fill. error must not be null.
    try {
        auto r = std::make_unique<Rows>(queryReadOnly(g_, sql, params));
        r->first();
        return r;
    } catch (const SqlFailure &e) {
        *error = e.message();
        return nullptr;
    }
}
QDate GatewayTemplateEnv::programDate() { return g_.ProgramDate(); }
QDateTime GatewayTemplateEnv::now() { return g_.clock().now(); }
QString GatewayTemplateEnv::setting(const QString &s, const QString &k, const QString &d)
{
    return g_.ReadSetting(s, k, d);
}
QString GatewayTemplateEnv::terminalSetting(const QString &s, const QString &k, const QString &d)
{
    return g_.ReadTerminalSetting(s, k, d);
}
QString GatewayTemplateEnv::userName() { return g_.identity().userCode; }
QString GatewayTemplateEnv::databaseName()
{
    // Without a server the last part of the file path serves as the name: "/data/shop.db" gives
    // "shop.db".
    return g_.config().serverMode ? g_.config().databaseName : g_.config().filePath.section(QLatin1Char('/'), -1);
}
bool GatewayTemplateEnv::askContinue(const QString &q) { return g_.ui().AskConfirm(q); }
void GatewayTemplateEnv::showMessage(const QString &t) { g_.ui().ShowWarning(t); }
QString GatewayTemplateEnv::translate(const QString &t)
{
    return g_.ui().Translate(t);
}

// ---- helpers --------------------------------------------------------------------

namespace templatefill {

QChar at(const QString &s, qsizetype i)
{
    // A position outside the string reads as a blank, so parsing code can look before the start or
    // past the end without its own checks.
    return i >= 0 && i < s.size() ? s[i] : kBlank;
}

void put(QString &s, qsizetype i, QChar c)
{
    if (i >= 0 && i < s.size())
        s[i] = c;
}

bool isDigit(QChar c)
{
    // ASCII digits only; QChar::isDigit would also accept those of other scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Float and currency columns: the numbers of plain lines.
bool isFloatValue(const QVariant &v)
{
    const int t = v.typeId();
    return !v.isNull() && (t == QMetaType::Double || t == QMetaType::Float);
}

// Every numeric column: the numbers of block rows.
bool isNumericValue(const QVariant &v)
{
    // A null of a numeric type still reports that type, so it is tested first. A null then prints
    // as an empty field and not as 0.
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

QString variantText(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight is taken as a plain date and printed without hours.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 prints as 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return v.toString();
    }
}

bool isTimeName(const QString &name)
{
    return name.contains(QLatin1String("SAAT"), Qt::CaseInsensitive)
        || name.contains(QLatin1String("TIME"), Qt::CaseInsensitive);
}

// "HH:MM" of a date-time; of a text, the five characters from two before its ":".
QString timeText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().toString(QStringLiteral("hh:mm"));
    if (v.typeId() == QMetaType::QTime)
        return v.toTime().toString(QStringLiteral("hh:mm"));
    const QString s = variantText(v);
    const qsizetype c = s.indexOf(QLatin1Char(':'));
    if (c < 0)
        return s;
    // "Sat 09:05:30" gives "09:05". In "9:05" only one character stands before the colon, and the
    // lower bound keeps the start at 0.
    return s.mid(std::max<qsizetype>(0, c - 2), 5);
}

// The name inside a field: the first ":" and the character after it go, then blanks.
QString fieldName(QString e)
{
    // "TUTAR:2" becomes "TUTAR".
    const qsizetype c = e.indexOf(QLatin1Char(':'));
    if (c >= 0)
        e.remove(c, 2);
    e.remove(kBlank);
    return e;
}

// A column of a dataset by name, or by position (from 0) when the name holds ".".
int columnOf(const Rows *r, const QString &name)
{
    if (!r)
        return -1;
    // "3." means the column at position 3. Text that is no number or a position outside the
    // dataset gives -1, like an unknown position in no dataset at all.
    if (name.contains(QLatin1Char('.'))) {
        QString n = name;
        n.remove(n.indexOf(QLatin1Char('.')), 1);
        bool ok = false;
        const int pos = n.toInt(&ok);
        return ok && pos >= 0 && pos < r->columns().size() ? pos : -1;
    }
    return r->columnIndex(name);
}

double applyMillions(double v, bool mul, bool div)
{
    if (mul)
        v *= 1000000.0;
    if (div)
        v /= 1000000.0;
    return v;
}

// Blanks "*M" and "/M" and reports which were there.
void takeMillionMarks(QString &e, bool *mul, bool *div)
{
    *mul = *div = false;
    qsizetype i;
    // Two blanks replace each mark, so the text keeps its length and the positions after it. A
    // repeated mark still sets its flag just once.
    while ((i = e.indexOf(QLatin1String("*M"))) >= 0) {
        *mul = true;
        e.replace(i, 2, QStringLiteral("  "));
    }
    while ((i = e.indexOf(QLatin1String("/M"))) >= 0) {
        *div = true;
        e.replace(i, 2, QStringLiteral("  "));
    }
}

QString pad(QString s, qsizetype len, QChar c)
{
    // Only lengthens: a text already at or over len comes back unchanged.
    if (s.size() < len)
        s += QString(len - s.size(), c);
    return s;
}

// A line made from a block line, cut at the column where the block line has its break
// mark. Values never move that column (every field is replaced by exactly its width),
// so an "é" inside a value ("Café") is data and stays where it is.
QStringList splitAtColumn(const QString &line, qsizetype col)
{
    // A line too short to reach the column, such as an emptied row, stays in one piece.
    if (col < 0 || col >= line.size())
        return {line};
    // The mark itself is dropped. Where another character has taken its place, as in a ruled line,
    // that character opens the second part.
    const qsizetype rest = line.at(col) == kLineBreak ? col + 1 : col;
    return {line.left(col), line.mid(rest)};
}

QString upperName(const QString &n)
{
    return n.toUpper();
}

} // namespace templatefill

// Returns exactly w characters, which lets callers replace a field without moving the columns
// behind it. An overlong value keeps its first w characters, whatever the alignment.
QString fitField(const QString &value, int w, Align align)
{
    if (w <= 0)
        return {};
    QString v = value.left(w);
    v.replace(QLatin1Char('['), templatefill::kBlank)
        .replace(QLatin1Char(']'), templatefill::kBlank);
    const int n = int(v.size());
    if (align == Align::Right)
        return QString(w - n, templatefill::kBlank) + v;
    if (align == Align::Centre) {
        // For w = 10 and a value of 4 characters this gives 4 blanks in front and, after padding,
        // 2 behind.
        const int l = (w - n + 2) / 2; // ceil((w - n + 1) / 2)
        v = QString(l, templatefill::kBlank) + v;
    }
    return templatefill::pad(v, w, templatefill::kBlank).left(w);
}

bool readTemplateFile(const QString &path, QStringList *lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // One invalid sequence is enough to discard the decoded text and read all bytes again in the
    // older code page.
    if (utf8.hasError()) {
        // Templates written on the old terminals are in the Windows Turkish code page.
        text.clear();
        iconv_t cd = iconv_open("UTF-8", "CP1254");
        if (cd != iconv_t(-1)) {
            // A CP1254 character needs at most three bytes in UTF-8, so four per input byte always
            // suffice.
            QByteArray out(bytes.size() * 4 + 4, '\0');
            char *in = const_cast<char *>(bytes.constData());
            size_t inLeft = size_t(bytes.size());
            char *o = out.data();
            size_t outLeft = size_t(out.size());
            iconv(cd, &in, &inLeft, &o, &outLeft);
            iconv_close(cd);
            // iconv has moved o to the end of its output, so the difference is the length of the
            // converted text.
            text = QString::fromUtf8(out.constData(), o - out.constData());
        } else {
            // Latin-1 accepts every byte, so the template stays readable without a converter,
            // though some Turkish letters come out as others.
            text = QString::fromLatin1(bytes);
        }
    }
    // A byte order mark left in place would shift the columns of the first line by one.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The pairs are replaced first; the other way round each "\r\n" would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    *lines = text.split(QLatin1Char('\n'));
    // Splitting leaves an empty entry after the final line end. Only that one goes, so "A\n\n"
    // still gives "A" and one blank line.
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

// ---- the filler -----------------------------------------------------------------

namespace templatefill {

namespace {
const QString kQueryMarker = QStringLiteral(">>>>>>>>>>>>>>>");
} // namespace

FillResult Filler::run(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size() && !stopped_; ++i) {
        const QString &line = lines[i];
        // The marker line and the query line after it are both consumed and print nothing. A
        // marker on the last line ends the fill.
        if (line.contains(kQueryMarker)) {
            if (i + 1 >= lines.size())
                break;
            QString sql = lines[++i];
            if (!opt_.filterCondition.isEmpty()) {
                qsizetype p = 0;
                while ((p = sql.indexOf(QLatin1String("WHERE"), p)) >= 0) {
                    const QString ins = opt_.filterCondition + QStringLiteral(" AND ");
                    // Position p + 6 lies behind "WHERE" and its blank, so "WHERE A=1" with the
                    // condition "B=2" becomes "WHERE B=2 AND A=1". The search goes on behind the
                    // inserted text, so a WHERE inside the condition is not extended again.
                    sql.insert(p + 6, ins);
                    p += 6 + ins.size();
                }
            }
            // "BUGUN" outside quotes becomes a bound program date; inside a quoted
            // literal it can only be the date's text.
            QVariantList params;
            QString bound;
            bool quoted = false;
            for (qsizetype k = 0; k < sql.size(); ++k) {
                // A doubled quote inside a literal flips the flag twice and leaves it as it was.
                if (sql[k] == QLatin1Char('\''))
                    quoted = !quoted;
                if (sql.mid(k, 5) == QLatin1String("BUGUN")) {
                    const QDate d = env_.programDate();
                    if (quoted) {
                        bound += d.toString(QStringLiteral("yyyy-MM-dd"));
                    } else {
                        bound += QLatin1Char('?');
                        // The scan runs left to right, so the values are in the order of the
                        // placeholders written here.
                        params << QDateTime(d, QTime(0, 0));
                    }
                    // With the step of the loop this skips the five letters of the word.
                    k += 4;
                    continue;
                }
                bound += sql[k];
            }
            QString error;
            std::unique_ptr<Rows> rows = env_.runQuery(bound, params, &error);
            if (!rows) {
                result_.ok = false;
                result_.error = QStringLiteral("Şablondaki sorgu çalışmadı: ") + error;
                return std::move(result_);
            }
            // The result owns the dataset, so detail_ stays valid after the Filler is gone. A
            // later query frees the earlier dataset, and the pointer is therefore renewed at once.
            result_.ownedDetail = std::move(rows);
            detail_ = result_.ownedDetail.get();
            continue;
        }
        if (line.contains(QLatin1Char('{')) && line.contains(QLatin1Char('}'))) {
            if (!blockLine(line))
                break;
            continue;
        }
        out_ << plainLine(line);
    }
    // Half a document must not reach a printer, so the lines are dropped. The error stays empty,
    // which PrintReportTemplate takes as a sign to show no message.
    if (stopped_) {
        result_.ok = false;
        out_.clear();
    }
    result_.lines = out_;
    result_.detail = detail_;
    // Moves the result out of the Filler, which therefore serves for one run only.
    return std::move(result_);
}

} // namespace templatefill

FillResult fillTemplate(TemplateEnv &env, const QStringList &templateLines, Rows *header, Rows *detail,
                        const FillOptions &options)
{
    templatefill::Filler f(env, header, detail, options);
    return f.run(templateLines);
}

} // namespace zadu
