#pragma once

// "Pos Satis Analiz": the sold lines between two dates as a pivot (row fields ticked in
// "Satırlar", one column field, one measure) with a chart beside it (sales by hour, by
// weekday, or each group's share). "Hazırla" reads again; the layout is kept in ini
// files under Cross/TFPOSANALIZ/ of the terminal home; "Ekran -> Excel" writes the
// pivot as a spreadsheet into Export/. PosAnalysis does the reading.

#include "db/rows.h"
#include "reports/posanalysis.h"

#include <QDate>
#include <QDialog>
#include <memory>

class QChartView;
class QComboBox;
class QLineEdit;
class QListWidget;
class QTableWidget;

namespace zadu {

class Gateway;

class TFPOSANALIZ : public QDialog
{
    Q_OBJECT
public:
    TFPOSANALIZ(Gateway &db, const QString &cashier, QWidget *parent = nullptr);
    ~TFPOSANALIZ() override;

    QLineEdit *fromDate() const { return from_; }
    QLineEdit *toDate() const { return to_; }
    QTableWidget *pivotGrid() const { return grid_; }
    QComboBox *chartKind() const { return chartKind_; }
    QChartView *chart() const { return chart_; }
    const Pivot &pivot() const { return pivot_; }
    PivotLayout layout() const;
    void setLayout(const PivotLayout &l);
    const Rows &rows() const { return rows_; }
    // The folder of the saved layouts.
    QString layoutFolder() const;
    // Opened with the system's program after the export; off in tests.
    bool openAfterExport = true;

    void prepare();
    void saveLayoutAs();
    void loadLayout();
    // The path written, empty when the export failed (the error is shown).
    QString exportExcel();

private:
    void refresh();
    void drawChart();
    Gateway &db_;
    QString cashier_;
    std::unique_ptr<PosAnalysis> analysis_;
    Rows rows_;
    Pivot pivot_;
    QLineEdit *from_ = nullptr;
    QLineEdit *to_ = nullptr;
    QListWidget *rowFields_ = nullptr;
    QComboBox *columnField_ = nullptr;
    QComboBox *dataField_ = nullptr;
    QComboBox *chartKind_ = nullptr;
    QTableWidget *grid_ = nullptr;
    QChartView *chart_ = nullptr;
    bool settingLayout_ = false;
};

} // namespace zadu
