#pragma once

// "Pos Satis Analiz": the sold lines of the check-line view summed per combination of
// their dimensions, and the pivot the screen lays them out in.
//
// Date rule: both dates → TARIH between them; only the first → from it on; only the
// second → up to it; neither → no rows at all.
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it.

#include "db/rows.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

struct AnalysisField
{
    const char *column; // column of the analysis rows
    const char *caption; // the field's caption in the pivot
    bool measure; // summed in the data area
};

// The 26 fields of the pivot in their order.
const QList<AnalysisField> &analysisFields();
// The caption of a column ("" when unknown) and back.
QString analysisCaption(const QString &column);
QString analysisColumn(const QString &caption);

class PosAnalysis
{
public:
    explicit PosAnalysis(Gateway &db);
    // The analysis rows. cashier: the code whose GARSON.DEPKODU limits the departments
    // when ("POS Analiz", "Kasiyer Sadece Kendi Departmanlarini Gorsun") is "1".
    Rows prepare(const QDate &from, const QDate &to, const QString &cashier);
    // Statements sent by the last prepare (benchmarks).
    int lastStatements() const { return statements_; }

private:
    Gateway &db_;
    int statements_ = 0;
};

// Where the fields of the pivot stand: row fields outer first, column fields, the
// measure summed. The starting layout: rows "Stok Gurup Adı", "Stok Adı"; columns
// "Saat"; data "Tutar".
struct PivotLayout
{
    QStringList rows;
    QStringList columns;
    QString data;
    static PivotLayout standard();
    bool operator==(const PivotLayout &o) const = default;
};

// The pivot: one line per distinct row key, one column per distinct column key (both
// sorted), the sums and the totals of lines and columns.
struct Pivot
{
    QList<QStringList> rowKeys;
    QList<QStringList> columnKeys;
    QHash<QString, double> cells; // rowIndex + "|" + columnIndex
    QList<double> rowTotals;
    QList<double> columnTotals;
    double total = 0;
    double cell(int row, int column) const
    {
        return cells.value(QStringLiteral("%1|%2").arg(row).arg(column));
    }
};

Pivot buildPivot(const Rows &rows, const PivotLayout &layout);
// The pivot as a table: the row field captions, one column per column key (keys joined
// by " / "), "Toplam"; the last line holds the column totals.
Rows pivotTable(const Pivot &pivot, const PivotLayout &layout);

// The layout in ini form; false with *error when the file cannot be written or read.
bool savePivotLayout(const PivotLayout &layout, const QString &path, QString *error = nullptr);
bool loadPivotLayout(PivotLayout *layout, const QString &path, QString *error = nullptr);

} // namespace zadu
