#pragma once

// Shared by the sources of the template engine (templateengine.cpp, templatefields.cpp,
// templateblock.cpp) and by nothing else: the field helpers and the filler that walks a
// template's lines.

#include "templateengine.h"

#include <QList>
#include <array>
#include <functional>

namespace zadu::templatefill {

const QChar kBlank(' ');
const QChar kLineBreak(0x00E9); // "é"
constexpr int kMaxColumn = 200;

QChar at(const QString &s, qsizetype i);
void put(QString &s, qsizetype i, QChar c);
bool isDigit(QChar c);
// Float and currency columns: the numbers of plain lines.
bool isFloatValue(const QVariant &v);
// Every numeric column: the numbers of block rows.
bool isNumericValue(const QVariant &v);
QString variantText(const QVariant &v);
bool isTimeName(const QString &name);
// "HH:MM" of a date-time; of a text, the five characters from two before its ":".
QString timeText(const QVariant &v);
// The name inside a field: the first ":" and the character after it go, then blanks.
QString fieldName(QString e);
// A column of a dataset by name, or by position (from 0) when the name holds ".".
int columnOf(const Rows *r, const QString &name);
double applyMillions(double v, bool mul, bool div);
// Blanks "*M" and "/M" and reports which were there.
void takeMillionMarks(QString &e, bool *mul, bool *div);
QString pad(QString s, qsizetype len, QChar c);
// A line made from a block line, cut at the column where the block line has its break
// mark. Values never move that column (every field is replaced by exactly its width),
// so an "é" inside a value ("Café") is data and stays where it is.
QStringList splitAtColumn(const QString &line, qsizetype col);
QString upperName(const QString &n);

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

} // namespace zadu::templatefill
