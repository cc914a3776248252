// The block line of a template: one printed row per detail row, with group and
// subgroup headers and footers, grand totals and the closing lines of the block.

#include "templatefiller.h"

#include "numberformat.h"

#include <algorithm>

namespace zadu::templatefill {

// Builds a footer from the block line by putting a text of exactly the field's width over each
// field, so the start of the next field stays valid. Fields without a total become blanks. The
// caller supplies the value, which lets one routine serve subgroup, group and grand totals.
QString Filler::totalsLine(const QString &t, const QList<BlockField> &fields,
                           const std::function<double(int)> &value, bool suffix) const
{
    QString line = t;
    for (const BlockField &f : fields) {
        QString text;
        if (f.totalled()) {
            const double v = f.column <= kMaxColumn ? value(f.column) : 0.0;
            // A "~" followed by a digit sets the decimals, so "~3" gives three and a bare "~" two.
            // Currency, money and marked computed fields get two, other totals none.
            int d = 0;
            if (f.c1 == QLatin1Char('~'))
                d = isDigit(f.c2) ? f.c2.digitValue() : 2;
            else if (f.c1 == QLatin1Char('$') || f.c1 == QChar(0x20AC) || f.money || (f.computed && f.ba))
                d = 2;
            text = formatNumber(applyMillions(v, f.mul, f.div), d);
            // The mark is added before fitting, so it counts towards the width of the field.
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

// Runs in the middle of a row, as soon as the group field shows a new key. It closes the old
// group, opens the new one when furtherRows is set, and restarts the group sums.
void Filler::groupFooterHeader(const QString &t, const QList<BlockField> &fields, const QString &key,
                               bool furtherRows)
{
    const qsizetype brk = breakCol_;
    // With a break column the rule spans only the part before the cut. For a break at column 40,
    // len is 41 and the rule is 39 characters long.
    const qsizetype len = brk >= 0 ? brk + 1 : t.size();
    // An empty previous key means no group is open, so the first group of a block gets a header
    // without a footer above it.
    if (!prevGroup_.isEmpty()) {
        emitLine(pad(QStringLiteral(" "), len - 3, QLatin1Char('_')) + QLatin1Char('_'));
        // The new row's numbers read so far are already in group_, so they are taken off again.
        // With 10 and 20 in the old group and 5 in the new row, group_ holds 35 and the footer
        // shows 30. Fields after the group field are in neither array yet, so their position does
        // not matter.
        QString tl = totalsLine(
            t, fields, [this](int n) { return group_[n] - row_[n] + 0.00000000001; }, true);
        // The label is 8 characters and the count 4, exactly the 12 columns cut from the line, so
        // the totals stay in their columns for counts up to 9999. A total lying in the first 12
        // columns is covered.
        tl = QStringLiteral(" Adet : %1").arg(rowsInGroup_, 4) + tl.mid(12);
        emitLine(tl);
        out_ << QString();
    }
    if (furtherRows) {
        // These templates print the bare key as heading, without the label and the dotted rule.
        // When bold is on, it is wrapped in ESC sequences whose second character comes from the
        // settings.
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
    // The new group starts with what its first row has contributed so far, 5 in the example above,
    // and not with zero. Fields still to be read add themselves afterwards.
    group_ = row_;
    rowsInGroup_ = 0;
}

// Works like the group version but in two halves that can be switched off. A group change wants
// only the footer of the old subgroup, the first subgroup of a group only its header, and the end
// of the block only the last footer.
void Filler::subgroupFooterHeader(const QString &t, const QList<BlockField> &fields, bool noTotals,
                                  bool noHeader, bool furtherRows)
{
    if (!noTotals && !prevSub_.isEmpty()) {
        emitLine(pad(QStringLiteral("   "), t.size() - 3, QLatin1Char('.')) + QLatin1Char('.'));
        QString tl = totalsLine(
            t, fields, [this](int n) { return sub_[n] - row_[n] + 0.00000000001; }, false);
        // Again 12 characters, 8 of label and 4 of count, to match the part cut off.
        tl = QStringLiteral("   Adet:%1").arg(rowsInSub_, 4) + tl.mid(12);
        emitLine(tl);
        out_ << QString();
    }
    if (!noHeader && furtherRows)
        out_ << pad(QStringLiteral("   Alt Grup : ") + curSub_.left(std::max<qsizetype>(0, t.size() - 6)),
                    t.size() - 1, QLatin1Char('.'));
    // After a subgroup change row_ holds the complete new row, so the new sums begin with it.
    sub_ = row_;
    rowsInSub_ = 0;
}

// Prints a whole block and returns false only when the user stopped at a missing column. The sums
// depend on the order within a row: read the fields, print footers and headers, print the row,
// then count it.
bool Filler::blockLine(QString t)
{
    // 1. Minimum rows: two digits after "}", read only when at least three characters
    //    follow it.
    const qsizetype closeBrace = t.indexOf(QLatin1Char('}'));
    // The filler lines come after the grand totals: "}10 " with 7 detail rows adds 3 empty lines.
    int minRows = 0;
    if (t.size() - closeBrace - 1 >= 3) {
        bool ok = false;
        minRows = t.mid(closeBrace + 1, 2).toInt(&ok);
        if (!ok || minRows < 0)
            minRows = 0;
    }
    // Drops the row count digits from the printed pattern. From here on the length of t is the
    // width of the block.
    t.truncate(closeBrace + 1);

    // 2. Page header lines: the two lines above.
    result_.pageHeader1 = out_.size() >= 2 ? out_[out_.size() - 2] : QString();
    result_.pageHeader2 = out_.size() >= 1 ? out_.last() : QString();
    const bool isList = upperName_.contains(QLatin1String(".LST")) || upperName_.contains(QLatin1String(".RPR"));
    if (isList && !opt_.filterDescription.isEmpty()) {
        // The description goes above the two header lines, which were saved before it and so do
        // not contain it. The blank line is inserted first and pushed down by the text, which
        // leaves it between the description and the headers. The lower bound of 0 covers a
        // template with fewer than two lines above the block.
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
    // Done before parsing and without changing the length, so field positions match the printed
    // columns. openBrace is kept because it sets the indent of the separator further down.
    put(t, openBrace, kBlank);
    put(t, t.indexOf(QLatin1Char('}')), kBlank);
    const QList<BlockField> fields = parseBlock(t);
    breakCol_ = -1;
    // Finds the first break mark outside the fields; a mark within a field belongs to that field's
    // text. The column is fixed here, before values are put in, and stays -1 when the line has no
    // such mark.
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
    // A template can hold several blocks, so sums, counters and keys start afresh in each.
    row_.fill(0);
    sub_.fill(0);
    group_.fill(0);
    grand_.fill(0);
    rowsInBlock_ = rowsInGroup_ = rowsInSub_ = 0;
    prevGroup_.clear();
    prevSub_.clear();
    curSub_.clear();
    bool askedInBlock = false;

    // Exact names, unlike the substring tests used elsewhere here. In these templates a row enters
    // the totals only under the KODU rule applied in the row loop.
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
    // The column tests come before the reads they guard. YAZCOUNT in the header must be non-zero
    // as well, otherwise all rows print.
    const bool skipPrinted = opt_.printAndLeave && upperName_ != QLatin1String("SIPARIS.RPF") && header_
        && header_->hasColumn(QStringLiteral("YAZCOUNT")) && header_->value(QStringLiteral("YAZCOUNT")).toDouble() != 0
        && detail_->hasColumn(QStringLiteral("YAZ"));

    const int rowCount = detail_->count();
    for (int r = 0; r < rowCount; ++r) {
        detail_->seek(r);
        // Cleared for each row, so a text or missing column counts as 0 in a computed field and
        // leaves no number from the row before.
        row_.fill(0);
        QString line = t;
        // A KODU of "100" enters the sums while "100.01" is printed without being added.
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
                // A difference of sums and not of row values, which makes it a running balance.
                // With 100 in column a and then 30 in column b, the rows show 100 and 70. It is
                // stored under its own column so that the totals line can print it.
                if (inArrays) {
                    grand_[n] = grand_[f.a] - grand_[f.b];
                    group_[n] = group_[f.a] - group_[f.b];
                    sub_[n] = sub_[f.a] - sub_[f.b];
                }
                // Taken from the narrowest level the block has: subgroup, then group, then the
                // whole block.
                v = hasSub_ ? sub_[f.a] - sub_[f.b] : hasGroup_ ? group_[f.a] - group_[f.b] : grand_[f.a] - grand_[f.b];
                numeric = true;
            } else if (f.computed) {
                // Reads only what fields handled earlier have stored for this row, so operands
                // must come before the computed field. The result is stored too and can feed a
                // later one.
                const double x = row_[f.a], y = row_[f.b];
                const char op = f.op.toLatin1();
                // Division by zero and an unknown operator both give 0.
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
                    // On the first row each missing column asks its own question; later rows ask
                    // only if none was asked before. Names beginning with "3" stay blank without a
                    // question.
                    if ((r == 0 || !askedInBlock) && !f.name.startsWith(QLatin1Char('3'))) {
                        askedInBlock = true;
                        if (!env_.askContinue(f.name + env_.translate(QStringLiteral(" isimli alan hatali ; Devam Edilsin mi ?")))) {
                            stopped_ = true;
                            return false;
                        }
                    }
                } else {
                    const QVariant val = detail_->value(col);
                    // Tested before the number and text cases. A time-named column that holds
                    // plain text falls through and prints unchanged.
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
                // Scaling touches only the printed text. With "/M", 2500000 prints as 2.5 million
                // units while the sums keep 2500000, so the totals line scales once and not twice.
                text = formatNumber(applyMillions(v, f.mul, f.div), d);
                if (f.computed && f.ba)
                    text += v > 0 ? QStringLiteral(" (B)") : v < 0 ? QStringLiteral(" (A)") : QStringLiteral(" (-)");
            }
            // Taken before fitting, so two groups that differ only beyond the field width still
            // count as different and the heading can show the longer text.
            const QString key = text;
            line.replace(f.start, f.width, fitField(text, f.width, f.align));
            // The old subgroup is closed before its group, and both before the current row is
            // printed, because line is only put out after the field loop.
            if (f.group && key != prevGroup_) {
                if (hasSub_ && rowsInSub_ > 0)
                    subgroupFooterHeader(t, fields, false, true, true);
                groupFooterHeader(t, fields, key, true);
                // Forces a subgroup heading in the new group even when the subgroup key is the
                // same as before.
                prevSub_.clear();
                prevGroup_ = key;
            }
            if (f.subgroup)
                curSub_ = key;
        }
        // Waits until all fields are read, so a group heading comes first and the row is complete
        // in row_. In a group without rows yet the footer is left out, because the group change
        // has already printed it.
        if (hasSub_ && curSub_ != prevSub_) {
            subgroupFooterHeader(t, fields, rowsInGroup_ == 0, false, true);
            prevSub_ = curSub_;
        }
        // The two control characters put in front of the line move its break column by two, which
        // emitLine has to be told.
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
        // Only the text is emptied: the row still goes through emitLine, the sums and the
        // counters.
        if (skipPrinted && detail_->value(QStringLiteral("YAZ")).toInt() != 0)
            line.clear();
        emitLine(line, shift);
        // Counted after printing, so a footer triggered by the next row shows only the rows of the
        // part it closes.
        ++rowsInBlock_;
        ++rowsInGroup_;
        ++rowsInSub_;
    }

    // 10. The last footers.
    row_.fill(0);
    // row_ was zeroed just before, so these footers subtract nothing and show the full sums. No
    // headings follow, and a block without rows prints no footer.
    if (hasSub_ && rowsInSub_ > 0)
        subgroupFooterHeader(t, fields, false, true, false);
    if (hasGroup_)
        groupFooterHeader(t, fields, QString(), false);

    if (kodu3Only && upperName_ != QLatin1String("FMIZAN0.LST") && upperName_ != QLatin1String("FMIZAN1.LST")
        && upperName_.endsWith(QLatin1String(".LST")) && upperName_.startsWith(QLatin1String("FMIZAN"))
        && env_.setting(QStringLiteral("Genel Tanimlar"), QStringLiteral("Mizanda Bakiye Sutunlarini Fark Alarak Hesapla"),
                        QStringLiteral("0"))
            == QLatin1String("1")) {
        // Replaces the summed columns 5 and 6 by the net of columns 3 and 4, with the surplus on
        // one side only: 900 and 650 give 250 and 0.
        grand_[5] = std::max(0.0, grand_[3] - grand_[4]);
        grand_[6] = std::max(0.0, grand_[4] - grand_[3]);
    }

    // 11. Separator.
    const qsizetype brk = breakCol_;
    // Up to the break column the line is brk + 1 long, a blank and then "=" signs. Without a break
    // it keeps the indent of the opening brace and ends at the width of the block.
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
        // Counts every printed row, including those left out of the sums by the KODU rule.
        out_ << QStringLiteral(" ");
        out_ << QStringLiteral(" _______________");
        out_ << env_.translate(QStringLiteral(" Listelenen")) + QStringLiteral("%1").arg(rowsInBlock_, 5);
    }
    out_ << QStringLiteral(" ");
    // The loop ends on the last row; whoever reads the dataset next, such as another block or an
    // export, finds it at the start.
    detail_->first();
    return true;
}

} // namespace zadu::templatefill
