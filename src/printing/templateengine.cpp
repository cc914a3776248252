#include "templateengine.h"

#include "numberformat.h"

#include "db/amountwords.h"
#include "printercommands.h"

#include "db/gateway.h"

#include <QFile>
#include <QStringDecoder>
#include <array>
#include <cmath>
#include <iconv.h>

namespace zadu {

// ---- the gateway-backed environment ---------------------------------------------

std::unique_ptr<Rows> GatewayTemplateEnv::runQuery(const QString &sql, const QVariantList &params,
                                                   QString *error)
{
    try {
        auto r = std::make_unique<Rows>(g_.query(sql, params));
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
    return g_.config().serverMode ? g_.config().databaseName : g_.config().filePath.section(QLatin1Char('/'), -1);
}
bool GatewayTemplateEnv::askContinue(const QString &q) { return g_.ui().AskConfirm(q); }
void GatewayTemplateEnv::showMessage(const QString &t) { g_.ui().ShowWarning(t); }

// ---- helpers --------------------------------------------------------------------

namespace {

const QChar kBlank(' ');
const QChar kLineBreak(0x00E9); // "é"
const QString kQueryMarker = QStringLiteral(">>>>>>>>>>>>>>>");
constexpr int kMaxColumn = 200;

QChar at(const QString &s, qsizetype i)
{
    return i >= 0 && i < s.size() ? s[i] : kBlank;
}

void put(QString &s, qsizetype i, QChar c)
{
    if (i >= 0 && i < s.size())
        s[i] = c;
}

bool isDigit(QChar c)
{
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
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd.MM.yyyy"));
        return dt.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case QMetaType::Double:
    case QMetaType::Float:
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
    return s.mid(std::max<qsizetype>(0, c - 2), 5);
}

// The name inside a field: the first ":" and the character after it go, then blanks.
QString fieldName(QString e)
{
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
    if (s.size() < len)
        s += QString(len - s.size(), c);
    return s;
}

// A line made from a block line, cut at the column where the block line has its break
// mark. Values never move that column (every field is replaced by exactly its width),
// so an "é" inside a value ("Café") is data and stays where it is.
QStringList splitAtColumn(const QString &line, qsizetype col)
{
    if (col < 0 || col >= line.size())
        return {line};
    const qsizetype rest = line.at(col) == kLineBreak ? col + 1 : col;
    return {line.left(col), line.mid(rest)};
}

QString upperName(const QString &n)
{
    return n.toUpper();
}

} // namespace

QString fitField(const QString &value, int w, Align align)
{
    if (w <= 0)
        return {};
    QString v = value.left(w);
    v.replace(QLatin1Char('['), kBlank).replace(QLatin1Char(']'), kBlank);
    const int n = int(v.size());
    if (align == Align::Right)
        return QString(w - n, kBlank) + v;
    if (align == Align::Centre) {
        const int l = (w - n + 2) / 2; // ceil((w - n + 1) / 2)
        v = QString(l, kBlank) + v;
    }
    return pad(v, w, kBlank).left(w);
}

bool readTemplateFile(const QString &path, QStringList *lines)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = f.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        // Templates written on the old terminals are in the Windows Turkish code page.
        text.clear();
        iconv_t cd = iconv_open("UTF-8", "CP1254");
        if (cd != iconv_t(-1)) {
            QByteArray out(bytes.size() * 4 + 4, '\0');
            char *in = const_cast<char *>(bytes.constData());
            size_t inLeft = size_t(bytes.size());
            char *o = out.data();
            size_t outLeft = size_t(out.size());
            iconv(cd, &in, &inLeft, &o, &outLeft);
            iconv_close(cd);
            text = QString::fromUtf8(out.constData(), o - out.constData());
        } else {
            text = QString::fromLatin1(bytes);
        }
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    *lines = text.split(QLatin1Char('\n'));
    if (!lines->isEmpty() && lines->last().isEmpty())
        lines->removeLast();
    return true;
}

// ---- the filler -----------------------------------------------------------------

namespace {

struct BlockField
{
    int start = 0, width = 0, column = 0;
    QChar c1; // the prefix as written (before "~" and "|" turn into "+" and ">")
    QChar c2;
    bool mul = false, div = false;
    bool rowNumber = false, group = false, subgroup = false;
    bool computed = false, runningDiff = false, ba = false;
    int a = 0, b = 0;
    QChar op;
    int decimals = 0;
    Align align = Align::Left;
    QString name;
    bool money = false;
    bool totalled() const
    {
        return c1 == QLatin1Char('+') || c1 == QLatin1Char('~') || c1 == QLatin1Char('$')
            || c1 == QChar(0x20AC);
    }
};

using Totals = std::array<double, kMaxColumn + 1>;

class Filler
{
public:
    Filler(TemplateEnv &env, Rows *header, Rows *detail, const FillOptions &o)
        : env_(env)
        , header_(header)
        , detail_(detail)
        , opt_(o)
        , upperName_(upperName(o.templateName))
    {
    }

    FillResult run(const QStringList &lines);

private:
    QString plainLine(const QString &line);
    QString plainValue(QString e, int w);
    bool blockLine(QString t); // false: stopped
    QList<BlockField> parseBlock(const QString &t) const;
    QString totalsLine(const QString &t, const QList<BlockField> &fields,
                       const std::function<double(int)> &value, bool suffix) const;
    void groupFooterHeader(const QString &t, const QList<BlockField> &fields, const QString &key,
                           bool furtherRows);
    void subgroupFooterHeader(const QString &t, const QList<BlockField> &fields, bool noTotals,
                              bool noHeader, bool furtherRows);
    // shift: characters put in front of the block line's text (the bold command).
    void emitLine(const QString &line, qsizetype shift = 0)
    {
        for (const QString &l : splitAtColumn(line, breakCol_ < 0 ? -1 : breakCol_ + shift))
            out_ << l;
    }

    TemplateEnv &env_;
    Rows *header_;
    Rows *detail_;
    FillOptions opt_;
    QString upperName_;
    QStringList out_;
    FillResult result_;

    // Block state.
    Totals row_ {}, sub_ {}, group_ {}, grand_ {};
    int rowsInBlock_ = 0, rowsInGroup_ = 0, rowsInSub_ = 0;
    qsizetype breakCol_ = -1; // the block line's "é" outside its fields; -1 none
    QString prevGroup_, prevSub_, curSub_;
    bool hasGroup_ = false, hasSub_ = false;
    bool stopped_ = false;
};

FillResult Filler::run(const QStringList &lines)
{
    for (qsizetype i = 0; i < lines.size() && !stopped_; ++i) {
        const QString &line = lines[i];
        if (line.contains(kQueryMarker)) {
            if (i + 1 >= lines.size())
                break;
            QString sql = lines[++i];
            if (!opt_.filterCondition.isEmpty()) {
                qsizetype p = 0;
                while ((p = sql.indexOf(QLatin1String("WHERE"), p)) >= 0) {
                    const QString ins = opt_.filterCondition + QStringLiteral(" AND ");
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
                if (sql[k] == QLatin1Char('\''))
                    quoted = !quoted;
                if (sql.mid(k, 5) == QLatin1String("BUGUN")) {
                    const QDate d = env_.programDate();
                    if (quoted) {
                        bound += d.toString(QStringLiteral("yyyy-MM-dd"));
                    } else {
                        bound += QLatin1Char('?');
                        params << QDateTime(d, QTime(0, 0));
                    }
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
    if (stopped_) {
        result_.ok = false;
        out_.clear();
    }
    result_.lines = out_;
    result_.detail = detail_;
    return std::move(result_);
}

QString Filler::plainLine(const QString &line)
{
    QString s = DecodePrinterCommands(line, [this](const QString &m) { env_.showMessage(m); });
    // Each pass replaces one bracket expression by a value of the same width in which
    // "[" and "]" are blanks, so every pass removes one "[" and the loop ends.
    while (true) {
        const qsizetype open = s.indexOf(QLatin1Char('['));
        if (open < 0)
            break;
        const qsizetype close = s.indexOf(QLatin1Char(']'), open);
        if (close < 0)
            break;
        const int w = int(close - open + 1);
        s.replace(open, w, plainValue(s.mid(open, w), w));
    }
    return s;
}

QString Filler::plainValue(QString e, int w)
{
    put(e, 0, kBlank);
    put(e, w - 1, kBlank);
    bool mul, div;
    takeMillionMarks(e, &mul, &div);

    bool inWords = false;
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
    if (name == QLatin1String("PYETKILI")) {
        text = env_.userName();
    } else if (name == QLatin1String("GTARIH")) {
        text = env_.now().date().toString(QStringLiteral("dd.MM.yyyy"));
    } else if (name == QLatin1String("BUGUN")) {
        text = pdate.toString(QStringLiteral("dd.MM.yyyy"));
    } else if (name.startsWith(QLatin1String("BUGUN+")) && !name.mid(6).isEmpty()
               && [&] { bool ok; name.mid(6).toInt(&ok); return ok; }()) {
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
        const int col = columnOf(header_, name);
        if (col < 0) {
            text = QStringLiteral("UNDEFINED");
        } else {
            const QVariant v = header_->value(col);
            const bool money = name.contains(QLatin1Char('$')) || name.contains(QChar(0x20AC));
            if (isTimeName(name)) {
                text = timeText(v);
            } else if (inWords) {
                text = amountInWords(v.toDouble());
            } else if (isFloatValue(v)) {
                numeric = true;
                number = applyMillions(v.toDouble(), mul, div);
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
        f.c1 = at(e, 1);
        f.c2 = at(e, 2);
        if (f.c2 == QLatin1Char('#'))
            f.rowNumber = true;
        if (f.c1 == QLatin1Char('^')) {
            f.group = true;
            put(e, 1, kBlank);
        } else if (f.c1 == QLatin1Char('_')) {
            f.subgroup = true;
            put(e, 1, kBlank);
        }
        auto num2 = [&](int i) {
            const QString s = e.mid(i, 2);
            bool ok = false;
            const int v = s.trimmed().toInt(&ok);
            return ok && v >= 0 && v <= kMaxColumn ? v : 0;
        };
        if (f.c2 == QLatin1Char('&')) {
            const int base = at(e, 3) == QLatin1Char('&') ? 4 : 3;
            f.runningDiff = base == 4;
            f.computed = !f.runningDiff;
            f.a = num2(base);
            f.op = at(e, base + 2);
            f.b = num2(base + 3);
            f.ba = e.contains(QLatin1String("BA"));
        }
        if (at(e, 1) == QLatin1Char('~')) {
            put(e, 1, QLatin1Char('+'));
            if (isDigit(at(e, 2))) {
                f.decimals = at(e, 2).digitValue();
                put(e, 2, kBlank);
            }
        }
        if (f.computed)
            f.decimals = 2;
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
        f.money = f.name.contains(QLatin1Char('$')) || f.name.contains(QChar(0x20AC));
        fields << f;
        from = close + 1;
    }
    return fields;
}

QString Filler::totalsLine(const QString &t, const QList<BlockField> &fields,
                           const std::function<double(int)> &value, bool suffix) const
{
    QString line = t;
    for (const BlockField &f : fields) {
        QString text;
        if (f.totalled()) {
            const double v = f.column <= kMaxColumn ? value(f.column) : 0.0;
            int d = 0;
            if (f.c1 == QLatin1Char('~'))
                d = isDigit(f.c2) ? f.c2.digitValue() : 2;
            else if (f.c1 == QLatin1Char('$') || f.c1 == QChar(0x20AC) || f.money || (f.computed && f.ba))
                d = 2;
            text = formatNumber(applyMillions(v, f.mul, f.div), d);
            if (suffix && f.computed && f.ba)
                text += v > 0 ? QStringLiteral(" (B)") : v < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
            text = fitField(text, f.width, Align::Right);
        } else {
            text = QString(f.width, kBlank);
        }
        line.replace(f.start, f.width, text);
    }
    return line;
}

void Filler::groupFooterHeader(const QString &t, const QList<BlockField> &fields, const QString &key,
                               bool furtherRows)
{
    const qsizetype brk = breakCol_;
    const qsizetype len = brk >= 0 ? brk + 1 : t.size();
    if (!prevGroup_.isEmpty()) {
        emitLine(pad(QStringLiteral(" "), len - 3, QLatin1Char('_')) + QLatin1Char('_'));
        QString tl = totalsLine(
            t, fields, [this](int n) { return group_[n] - row_[n] + 0.00000000001; }, true);
        tl = QStringLiteral(" Adet : %1").arg(rowsInGroup_, 4) + tl.mid(12);
        emitLine(tl);
        out_ << QString();
    }
    if (furtherRows) {
        if (upperName_.contains(QLatin1String("YEVDEF"))) {
            QString h = QStringLiteral(" ") + key.left(std::max<qsizetype>(0, t.size() - 4));
            if (env_.terminalSetting(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"),
                                     QStringLiteral("0"))
                == QLatin1String("1"))
                h = QString(QChar(27))
                    + QChar(env_.terminalSetting(QStringLiteral("Printer"),
                                                 QStringLiteral("Dos Çıktısında Koyu Yazı Modu"),
                                                 QStringLiteral("71"))
                                .toInt())
                    + h + QChar(27)
                    + QChar(env_.terminalSetting(QStringLiteral("Printer"),
                                                 QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"),
                                                 QStringLiteral("72"))
                                .toInt());
            out_ << h;
        } else {
            const QString h = QStringLiteral(" Grup : ") + key.left(std::max<qsizetype>(0, t.size() - 6));
            out_ << h;
            out_ << pad(QStringLiteral(" "), h.size(), QLatin1Char('.'));
        }
    }
    group_ = row_;
    rowsInGroup_ = 0;
}

void Filler::subgroupFooterHeader(const QString &t, const QList<BlockField> &fields, bool noTotals,
                                  bool noHeader, bool furtherRows)
{
    if (!noTotals && !prevSub_.isEmpty()) {
        emitLine(pad(QStringLiteral("   "), t.size() - 3, QLatin1Char('.')) + QLatin1Char('.'));
        QString tl = totalsLine(
            t, fields, [this](int n) { return sub_[n] - row_[n] + 0.00000000001; }, false);
        tl = QStringLiteral("   Adet:%1").arg(rowsInSub_, 4) + tl.mid(12);
        emitLine(tl);
        out_ << QString();
    }
    if (!noHeader && furtherRows)
        out_ << pad(QStringLiteral("   Alt Grup : ") + curSub_.left(std::max<qsizetype>(0, t.size() - 6)),
                    t.size() - 1, QLatin1Char('.'));
    sub_ = row_;
    rowsInSub_ = 0;
}

bool Filler::blockLine(QString t)
{
    // 1. Minimum rows: two digits after "}", read only when at least three characters
    //    follow it.
    const qsizetype closeBrace = t.indexOf(QLatin1Char('}'));
    int minRows = 0;
    if (t.size() - closeBrace - 1 >= 3) {
        bool ok = false;
        minRows = t.mid(closeBrace + 1, 2).toInt(&ok);
        if (!ok || minRows < 0)
            minRows = 0;
    }
    t.truncate(closeBrace + 1);

    // 2. Page header lines: the two lines above.
    result_.pageHeader1 = out_.size() >= 2 ? out_[out_.size() - 2] : QString();
    result_.pageHeader2 = out_.size() >= 1 ? out_.last() : QString();
    const bool isList = upperName_.contains(QLatin1String(".LST")) || upperName_.contains(QLatin1String(".RPR"));
    if (isList && !opt_.filterDescription.isEmpty()) {
        const qsizetype at2 = std::max<qsizetype>(0, out_.size() - 2);
        out_.insert(at2, QString());
        out_.insert(at2, QStringLiteral(" ") + opt_.filterDescription.trimmed().left(std::max<qsizetype>(0, t.size() - 1)));
    }
    // 3. Without a detail dataset the block is only its closing blank line.
    if (!detail_) {
        out_ << QStringLiteral(" ");
        return true;
    }

    // 4. Braces print as blanks.
    const qsizetype openBrace = t.indexOf(QLatin1Char('{'));
    put(t, openBrace, kBlank);
    put(t, t.indexOf(QLatin1Char('}')), kBlank);
    const QList<BlockField> fields = parseBlock(t);
    breakCol_ = -1;
    for (qsizetype i = t.indexOf(kLineBreak); i >= 0 && breakCol_ < 0;
         i = t.indexOf(kLineBreak, i + 1)) {
        bool inField = false;
        for (const BlockField &f : fields)
            inField |= i >= f.start && i < f.start + f.width;
        if (!inField)
            breakCol_ = i;
    }
    hasGroup_ = hasSub_ = false;
    for (const BlockField &f : fields) {
        hasGroup_ |= f.group;
        hasSub_ |= f.subgroup;
    }
    row_.fill(0);
    sub_.fill(0);
    group_.fill(0);
    grand_.fill(0);
    rowsInBlock_ = rowsInGroup_ = rowsInSub_ = 0;
    prevGroup_.clear();
    prevSub_.clear();
    curSub_.clear();
    bool askedInBlock = false;

    const bool kodu3Only = [&] {
        static const char *const names[] = {"FMIZAN.LST", "FMIZAN0.LST", "FMIZAN1.LST", "FMIZANKUM0.LST",
                                            "FMIZAN2.LST", "FMIZAN3.LST", "FMIZANX.LST", "FMUHFISI.RPF",
                                            "YEVDEF.RPR"};
        for (const char *n : names)
            if (upperName_ == QLatin1String(n))
                return true;
        return false;
    }();
    const bool boldByFont = env_.terminalSetting(QStringLiteral("Printer"), QStringLiteral("FONT Alanina Göre Koyu Yaz"),
                                                 QStringLiteral("0"))
        == QLatin1String("1");
    const int fontCol = detail_->columnIndex(QStringLiteral("Font"));
    const bool skipPrinted = opt_.printAndLeave && upperName_ != QLatin1String("SIPARIS.RPF") && header_
        && header_->hasColumn(QStringLiteral("YAZCOUNT")) && header_->value(QStringLiteral("YAZCOUNT")).toDouble() != 0
        && detail_->hasColumn(QStringLiteral("YAZ"));

    const int rowCount = detail_->count();
    for (int r = 0; r < rowCount; ++r) {
        detail_->seek(r);
        row_.fill(0);
        QString line = t;
        const bool countRow = !kodu3Only || detail_->str(QStringLiteral("KODU")).trimmed().size() == 3;
        for (const BlockField &f : fields) {
            const int n = f.column;
            const bool inArrays = n <= kMaxColumn;
            QString text;
            bool numeric = false;
            double v = 0;
            if (f.rowNumber) {
                text = QString::number(rowsInBlock_ + 1);
            } else if (f.runningDiff) {
                if (inArrays) {
                    grand_[n] = grand_[f.a] - grand_[f.b];
                    group_[n] = group_[f.a] - group_[f.b];
                    sub_[n] = sub_[f.a] - sub_[f.b];
                }
                v = hasSub_ ? sub_[f.a] - sub_[f.b] : hasGroup_ ? group_[f.a] - group_[f.b] : grand_[f.a] - grand_[f.b];
                numeric = true;
            } else if (f.computed) {
                const double x = row_[f.a], y = row_[f.b];
                const char op = f.op.toLatin1();
                v = op == '+' ? x + y : op == '-' ? x - y : op == '*' ? x * y : op == '/' ? (y == 0 ? 0 : x / y) : 0;
                if (inArrays) {
                    row_[n] = v;
                    if (countRow) {
                        grand_[n] += v;
                        group_[n] += v;
                        sub_[n] += v;
                    }
                }
                numeric = true;
            } else {
                const int col = columnOf(detail_, f.name);
                if (col < 0) {
                    if ((r == 0 || !askedInBlock) && !f.name.startsWith(QLatin1Char('3'))) {
                        askedInBlock = true;
                        if (!env_.askContinue(f.name + env_.translate(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?")))) {
                            stopped_ = true;
                            return false;
                        }
                    }
                } else {
                    const QVariant val = detail_->value(col);
                    if (isTimeName(f.name) && (val.typeId() == QMetaType::QDateTime || val.typeId() == QMetaType::QTime)) {
                        text = timeText(val);
                    } else if (isNumericValue(val)) {
                        v = val.toDouble();
                        numeric = true;
                        if (inArrays) {
                            row_[n] = v;
                            if (countRow) {
                                grand_[n] += v;
                                group_[n] += v;
                                sub_[n] += v;
                            }
                        }
                    } else {
                        text = variantText(val);
                    }
                }
            }
            if (numeric) {
                const int d = (f.money || f.computed) ? 2 : f.decimals;
                text = formatNumber(applyMillions(v, f.mul, f.div), d);
                if (f.computed && f.ba)
                    text += v > 0 ? QStringLiteral(" (B)") : v < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
            }
            const QString key = text;
            line.replace(f.start, f.width, fitField(text, f.width, f.align));
            if (f.group && key != prevGroup_) {
                if (hasSub_ && rowsInSub_ > 0)
                    subgroupFooterHeader(t, fields, false, true, true);
                groupFooterHeader(t, fields, key, true);
                prevSub_.clear();
                prevGroup_ = key;
            }
            if (f.subgroup)
                curSub_ = key;
        }
        if (hasSub_ && curSub_ != prevSub_) {
            subgroupFooterHeader(t, fields, rowsInGroup_ == 0, false, true);
            prevSub_ = curSub_;
        }
        qsizetype shift = 0;
        if (boldByFont && fontCol >= 0 && detail_->value(fontCol).toInt() == 1) {
            const int on = env_.terminalSetting(QStringLiteral("Printer"), QStringLiteral("Dos Çıktısında Koyu Yazı Modu"),
                                                QStringLiteral("71"))
                               .toInt();
            const int off = env_.terminalSetting(QStringLiteral("Printer"),
                                                 QStringLiteral("Dos Çıktısında Koyu Yazı Modu İptali"),
                                                 QStringLiteral("72"))
                                .toInt();
            line = QString(QChar(27)) + QChar(char16_t(on & 0xFF)) + line + QChar(27) + QChar(char16_t(off & 0xFF));
            shift = 2;
        }
        if (skipPrinted && detail_->value(QStringLiteral("YAZ")).toInt() != 0)
            line.clear();
        emitLine(line, shift);
        ++rowsInBlock_;
        ++rowsInGroup_;
        ++rowsInSub_;
    }

    // 10. The last footers.
    row_.fill(0);
    if (hasSub_ && rowsInSub_ > 0)
        subgroupFooterHeader(t, fields, false, true, false);
    if (hasGroup_)
        groupFooterHeader(t, fields, QString(), false);

    if (kodu3Only && upperName_ != QLatin1String("FMIZAN0.LST") && upperName_ != QLatin1String("FMIZAN1.LST")
        && upperName_.endsWith(QLatin1String(".LST")) && upperName_.startsWith(QLatin1String("FMIZAN"))
        && env_.setting(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                        QStringLiteral("0"))
            == QLatin1String("1")) {
        grand_[5] = std::max(0.0, grand_[3] - grand_[4]);
        grand_[6] = std::max(0.0, grand_[4] - grand_[3]);
    }

    // 11. Separator.
    const qsizetype brk = breakCol_;
    QString sep;
    if (brk >= 0)
        sep = QString(std::max<qsizetype>(0, brk + 1 - 2), QLatin1Char('='));
    else
        sep = pad(QString(std::max<qsizetype>(0, openBrace), kBlank), t.size() - 2, QLatin1Char('='));
    out_ << QStringLiteral(" ") + sep + QLatin1Char('=');

    // 12. Grand totals.
    emitLine(totalsLine(t, fields, [this](int n) { return grand_[n]; }, true));

    // 13. Filler lines up to the minimum row count.
    for (int k = rowsInBlock_; k < minRows; ++k)
        out_ << QString();

    // 14. The row count of lists.
    if (!upperName_.contains(QLatin1String(".RPF"))
        && env_.terminalSetting(QStringLiteral("Rapor Ciktisi"), QStringLiteral("Listelenen Kismi Yazsin"),
                                QStringLiteral("1"))
            == QLatin1String("1")) {
        out_ << QStringLiteral(" ");
        out_ << QStringLiteral(" _______________");
        out_ << env_.translate(QStringLiteral(" Listelenen")) + QStringLiteral("%1").arg(rowsInBlock_, 5);
    }
    out_ << QStringLiteral(" ");
    detail_->first();
    return true;
}

} // namespace

FillResult fillTemplate(TemplateEnv &env, const QStringList &templateLines, Rows *header, Rows *detail,
                        const FillOptions &options)
{
    Filler f(env, header, detail, options);
    return f.run(templateLines);
}

} // namespace zadu
