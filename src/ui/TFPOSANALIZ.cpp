/*
 * Sold lines are read for a date range, grouped into a pivot grid and drawn as a chart. prepare()
 * fills rows_ through PosAnalysis; refresh() turns rows_ and the layout ticked on screen into
 * pivot_ and the grid, then calls drawChart(), which groups the same rows_ again by the chart's
 * own field. Changing a field therefore regroups the rows in memory without a new read. Layouts
 * pass between the widgets and ini files through layout() and setLayout(), and settingLayout_
 * mutes the change handlers while setLayout() moves the widgets. The Excel export writes pivot_ as
 * refresh() last left it.
 */
#include "TFPOSANALIZ.h"

#include "db/gateway.h"
#include "db/ui.h"
#include "printing/xlsxexport.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPieSeries>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QValueAxis>

namespace zadu {

namespace {

// Used both to fill the date boxes and to parse them, so the two directions have to stay in the
// same format.
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// Gives an invalid QDate for an empty box as well as for unreadable text; prepare() looks at the
// text to tell the two apart.
QDate dateOf(const QLineEdit *e)
{
    return QDate::fromString(e->text().trimmed(), kDateFormat);
}

} // namespace

// Builds the widgets first, then applies the standard layout, then connects the signals. The order
// matters: filling the lists would otherwise set off refresh() while grid_ and chart_ are still
// null.
TFPOSANALIZ::TFPOSANALIZ(Gateway &db, const QString &cashier, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , cashier_(cashier)
    , analysis_(std::make_unique<PosAnalysis>(db))
{
    setWindowTitle(QStringLiteral("Pos Satis Analiz"));
    setObjectName(QStringLiteral("TFPOSANALIZ"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    const QDate today = db_.clock().now().date();
    // The range starts as the whole current month by the gateway's clock: on 10 February 2024 the
    // boxes show 01.02.2024 and 29.02.2024, daysInMonth() taking care of the leap year.
    from_ = new QLineEdit(QDate(today.year(), today.month(), 1).toString(kDateFormat), this);
    from_->setObjectName(QStringLiteral("from"));
    to_ = new QLineEdit(
        QDate(today.year(), today.month(), today.daysInMonth()).toString(kDateFormat), this);
    to_->setObjectName(QStringLiteral("to"));
    for (QLineEdit *e : {from_, to_}) {
        setTouchFont(e, 12);
        e->setMinimumHeight(kTouchCompact);
        e->setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
        e->setMaximumWidth(140);
    }
    QPushButton *copy = makeTouchButton(QStringLiteral("=>"), this, 50, kTouchCompact, 12);
    copy->setObjectName(QStringLiteral("copyDate"));
    QPushButton *prepareButton
        = makeTouchButton(QStringLiteral("Hazırla"), this, 110, kTouchCompact, 12);
    top->addWidget(new QLabel(QStringLiteral("Tarih"), this));
    top->addWidget(from_);
    top->addWidget(copy);
    top->addWidget(to_);
    top->addWidget(prepareButton);
    top->addStretch();
    QPushButton *save
        = makeTouchButton(QStringLiteral("Tasarımı Kaydet"), this, 130, kTouchCompact, 11);
    QPushButton *load
        = makeTouchButton(QStringLiteral("Tasarımı Yukle"), this, 130, kTouchCompact, 11);
    QPushButton *excel
        = makeTouchButton(QStringLiteral("Ekran -> Excel"), this, 130, kTouchCompact, 11);
    top->addWidget(save);
    top->addWidget(load);
    top->addWidget(excel);
    v->addLayout(top);

    auto *split = new QSplitter(Qt::Horizontal, this);
    auto *fields = new QWidget(split);
    auto *f = new QVBoxLayout(fields);
    f->setContentsMargins(0, 0, 0, 0);
    f->addWidget(new QLabel(QStringLiteral("Satırlar"), fields));
    rowFields_ = new QListWidget(fields);
    rowFields_->setObjectName(QStringLiteral("rowFields"));
    f->addWidget(rowFields_, 1);
    f->addWidget(new QLabel(QStringLiteral("Sütunlar"), fields));
    columnField_ = new QComboBox(fields);
    columnField_->setObjectName(QStringLiteral("columnField"));
    // The empty data marks "no column field": layout() leaves columns empty for it, and
    // setLayout() falls back to this entry at index 0.
    columnField_->addItem(QStringLiteral("(Yok)"), QString());
    f->addWidget(columnField_);
    f->addWidget(new QLabel(QStringLiteral("Veri"), fields));
    dataField_ = new QComboBox(fields);
    dataField_->setObjectName(QStringLiteral("dataField"));
    f->addWidget(dataField_);
    // A measure can be chosen just as the data to sum up. Every other field goes into both the row
    // list and the column combo, with the column name kept as item data because the layout works
    // with column names, not captions.
    for (const AnalysisField &a : analysisFields()) {
        const QString caption = QString::fromUtf8(a.caption),
                      column = QString::fromLatin1(a.column);
        if (a.measure) {
            dataField_->addItem(caption, column);
            continue;
        }
        auto *item = new QListWidgetItem(caption, rowFields_);
        item->setData(Qt::UserRole, column);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // An item shows a check box once it has a check state, so the flag alone would not be
        // enough.
        item->setCheckState(Qt::Unchecked);
        columnField_->addItem(caption, column);
    }
    grid_ = new QTableWidget(split);
    grid_->setObjectName(QStringLiteral("pivot"));
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    auto *chartBox = new QWidget(split);
    auto *c = new QVBoxLayout(chartBox);
    c->setContentsMargins(0, 0, 0, 0);
    chartKind_ = new QComboBox(chartBox);
    chartKind_->setObjectName(QStringLiteral("chartKind"));
    // The item data is the column to group by; drawChart() makes a pie for SGRUPADI and bars for
    // the other kinds.
    chartKind_->addItem(QStringLiteral("Saatlere Göre Satış"), QStringLiteral("SAAT"));
    chartKind_->addItem(QStringLiteral("Haftanın Günlerine Göre Satış"),
                        QStringLiteral("HAFTANINGUNU"));
    chartKind_->addItem(QStringLiteral("Grupların Payı"), QStringLiteral("SGRUPADI"));
    c->addWidget(chartKind_);
    chart_ = new QChartView(chartBox);
    chart_->setObjectName(QStringLiteral("chart"));
    chart_->setRenderHint(QPainter::Antialiasing);
    chart_->setMinimumWidth(320);
    c->addWidget(chart_, 1);
    split->addWidget(fields);
    split->addWidget(grid_);
    split->addWidget(chartBox);
    // The indexes follow the order of the widgets in the splitter: fields, grid and chart share
    // spare width as 1 : 4 : 3.
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 4);
    split->setStretchFactor(2, 3);
    v->addWidget(split, 1);
    auto *foot = new QHBoxLayout;
    foot->addStretch();
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 120, kTouchCompact, 13);
    foot->addWidget(close);
    v->addLayout(foot);

    // This is the overload for PivotLayout, not QWidget's; the box layout was already installed
    // through its parent. It ends in refresh(), so grid_ and chart_ must exist by now, and rows_
    // is still empty.
    setLayout(PivotLayout::standard());
    connect(copy, &QPushButton::clicked, this, [this] { to_->setText(from_->text()); });
    connect(prepareButton, &QPushButton::clicked, this, &TFPOSANALIZ::prepare);
    connect(save, &QPushButton::clicked, this, &TFPOSANALIZ::saveLayoutAs);
    connect(load, &QPushButton::clicked, this, &TFPOSANALIZ::loadLayout);
    connect(excel, &QPushButton::clicked, this, [this] { exportExcel(); });
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // setLayout() changes many items in a row; the flag keeps each of them from rebuilding the
    // pivot from a half-applied layout.
    connect(rowFields_, &QListWidget::itemChanged, this, [this] {
        if (!settingLayout_)
            refresh();
    });
    connect(columnField_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingLayout_)
            refresh();
    });
    connect(dataField_, &QComboBox::currentIndexChanged, this, [this] {
        if (!settingLayout_)
            refresh();
    });
    // No guard is needed here, as setLayout() does not touch the chart kind. The pivot does not
    // depend on it either, so redrawing the chart is enough.
    connect(chartKind_, &QComboBox::currentIndexChanged, this, [this] { drawChart(); });
    resize(1180, 700);
}

TFPOSANALIZ::~TFPOSANALIZ() = default;

// Reads the layout from the widgets, which are its single store. The ticked rows come out in list
// order, and that order decides how the pivot nests them; there is at most one column field.
PivotLayout TFPOSANALIZ::layout() const
{
    PivotLayout l;
    for (int i = 0; i < rowFields_->count(); ++i)
        if (rowFields_->item(i)->checkState() == Qt::Checked)
            l.rows << rowFields_->item(i)->data(Qt::UserRole).toString();
    const QString col = columnField_->currentData().toString();
    if (!col.isEmpty())
        l.columns << col;
    l.data = dataField_->currentData().toString();
    return l;
}

// Puts a layout into the widgets and refreshes once at the end. Names that match no known field
// are passed over, and an unknown column or measure falls back to the first entry of its combo.
void TFPOSANALIZ::setLayout(const PivotLayout &l)
{
    settingLayout_ = true;
    // The row fields of the layout first, in its order, then the rest.
    QList<QListWidgetItem *> items;
    // takeItem() hands the item over without deleting it, so each one must go back into the list.
    // The two loops below share them out: named in the layout, or not.
    while (rowFields_->count() > 0)
        items << rowFields_->takeItem(0);
    // With the items A, B, C, D and the rows C, A the list becomes C, A, B, D with the first two
    // ticked. row() is negative for an item outside the list, so a name repeated in the layout
    // does not insert its item twice.
    for (const QString &r : l.rows)
        for (QListWidgetItem *it : items)
            if (it->data(Qt::UserRole).toString() == r && rowFields_->row(it) < 0) {
                it->setCheckState(Qt::Checked);
                rowFields_->addItem(it);
            }
    for (QListWidgetItem *it : items)
        if (!l.rows.contains(it->data(Qt::UserRole).toString())) {
            it->setCheckState(Qt::Unchecked);
            rowFields_->addItem(it);
        }
    // value(0) gives an empty string when the layout has no column; columns after the first are
    // ignored, as the combo holds one choice.
    const int c = columnField_->findData(l.columns.value(0));
    columnField_->setCurrentIndex(c >= 0 ? c : 0);
    const int d = dataField_->findData(l.data);
    dataField_->setCurrentIndex(d >= 0 ? d : 0);
    // Cleared before the refresh, so that later clicks of the user reach the handlers again.
    settingLayout_ = false;
    refresh();
}

// Reads the sold lines for the dates in the boxes and shows them. With a malformed date nothing is
// read and the old pivot stays on screen.
void TFPOSANALIZ::prepare()
{
    const auto read = [this](QLineEdit *e, QDate *d) {
        *d = dateOf(e);
        // An empty box is accepted and passed on as an invalid date; a text such as 31.02.2024
        // gets the warning.
        if (!e->text().trimmed().isEmpty() && !d->isValid()) {
            db_.ui().ShowWarning(QStringLiteral("Geçersiz tarih: ") + e->text());
            return false;
        }
        return true;
    };
    QDate from, to;
    // The second box is not looked at when the first one fails, so one warning is shown at a time.
    if (!read(from_, &from) || !read(to_, &to))
        return;
    // If the read throws, the assignment is not reached and rows_ keeps the lines of the previous
    // read.
    runShowingErrors(db_, [&] { rows_ = analysis_->prepare(from, to, cashier_); });
    refresh();
}

// Rebuilds pivot_ and the whole grid from rows_. It has to run after each change of rows_ or of
// the layout, since exportExcel() pairs the stored pivot_ with the layout read at that moment.
void TFPOSANALIZ::refresh()
{
    const PivotLayout l = layout();
    pivot_ = buildPivot(rows_, l);
    const Rows t = pivotTable(pivot_, l);
    // clear() drops cells and headers but keeps the grid's size, so both counts are set anew from
    // the table.
    grid_->clear();
    grid_->setColumnCount(int(t.columns().size()));
    // The captions as written (the table's own column names are upper case).
    QStringList headers;
    // The labels follow the table's columns: row fields, column keys, total. Two row fields and
    // three column keys make 2 + 3 + 1 = 6 labels.
    for (const QString &f : l.rows)
        headers << analysisCaption(f);
    // A key of several parts is joined, "A" and "B" giving "A / B"; a key that joins to nothing
    // gets a dash so that its column still has a heading.
    for (const QStringList &k : pivot_.columnKeys)
        headers << (k.join(QStringLiteral(" / ")).isEmpty() ? QStringLiteral("-")
                                                            : k.join(QStringLiteral(" / ")));
    headers << QStringLiteral("Toplam");
    grid_->setHorizontalHeaderLabels(headers);
    grid_->setRowCount(t.count());
    const QLocale tr(QLocale::Turkish);
    // Columns before this index hold key texts, those from it on hold amounts. With two row
    // fields, columns 0 and 1 are shown as they are and column 2 onwards as numbers, 1234.5
    // becoming 1.234,50; a value that is not a number reads as 0,00.
    const int keys = int(l.rows.size());
    for (int r = 0; r < t.count(); ++r)
        for (int c = 0; c < t.columns().size(); ++c) {
            const QVariant v = t.row(r).value(c);
            auto *item
                = new QTableWidgetItem(c < keys ? v.toString() : tr.toString(v.toDouble(), 'f', 2));
            if (c >= keys)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // Sets off the last row and the last column, the one headed "Toplam".
            if (r == t.count() - 1 || c == t.columns().size() - 1) {
                QFont bold = item->font();
                bold.setBold(true);
                item->setFont(bold);
            }
            grid_->setItem(r, c, item);
        }
    drawChart();
}

// Builds a new chart from rows_ rather than from pivot_, because it groups by its own field
// whatever rows and columns the grid shows. The measure is the one thing it shares with the grid.
void TFPOSANALIZ::drawChart()
{
    auto *chart = new QChart;
    const QString by = chartKind_->currentData().toString();
    const QString data = dataField_->currentData().toString();
    chart->setTitle(chartKind_->currentText() + QStringLiteral(" (") + dataField_->currentText()
                    + QLatin1Char(')'));
    if (by == QLatin1String("SGRUPADI")) {
        const Pivot p = buildPivot(rows_, {{by}, {}, data});
        auto *pie = new QPieSeries(chart);
        // A slice needs a positive share of the circle, so groups with a zero or negative total
        // are left out: totals of 300, 100 and -20 give two slices, three quarters and one
        // quarter.
        for (int i = 0; i < p.rowKeys.size(); ++i)
            if (p.rowTotals[i] > 0)
                pie->append(p.rowKeys[i].value(0), p.rowTotals[i]);
        pie->setLabelsVisible(true);
        chart->addSeries(pie);
    } else {
        // The field is used as the column field here, so the values come from columnTotals, which
        // runs parallel to columnKeys. Categories and bars are added in the same pass because the
        // axis matches them by position.
        const Pivot p = buildPivot(rows_, {{}, {by}, data});
        auto *set = new QBarSet(dataField_->currentText());
        QStringList categories;
        for (int i = 0; i < p.columnKeys.size(); ++i) {
            categories << p.columnKeys[i].value(0);
            *set << p.columnTotals[i];
        }
        auto *bars = new QBarSeries(chart);
        bars->append(set);
        chart->addSeries(bars);
        auto *x = new QBarCategoryAxis(chart);
        x->append(categories);
        chart->addAxis(x, Qt::AlignBottom);
        // An axis can be attached once both the series and the axis belong to the chart, hence the
        // addSeries() and addAxis() calls before it.
        bars->attachAxis(x);
        auto *y = new QValueAxis(chart);
        chart->addAxis(y, Qt::AlignLeft);
        bars->attachAxis(y);
        // With a single bar set, the legend would repeat the measure already named in the title.
        chart->legend()->hide();
    }
    // setChart() takes over the new chart but gives the old one back to the caller, so it is
    // fetched first and deleted after the swap; otherwise each redraw would leak a chart.
    QChart *old = chart_->chart();
    chart_->setChart(chart);
    delete old;
}

QString TFPOSANALIZ::layoutFolder() const
{
    return db_.homePath(QStringLiteral("Cross/TFPOSANALIZ"));
}

// Asks before saving and again before overwriting; a "no", a cancelled name or an empty name ends
// it without writing a layout.
void TFPOSANALIZ::saveLayoutAs()
{
    if (!db_.ui().AskConfirm(QStringLiteral("Rapor Tasarımı Saklanacak ; Emin misiniz ?")))
        return;
    QDir().mkpath(layoutFolder());
    // A name inside the layout folder (typed on the touch keyboard), never a path.
    const auto typed
        = db_.ui().AskText(QStringLiteral("Tasarımı Kaydet"), QStringLiteral("Tasarım Adı"));
    if (!typed)
        return;
    // fileName() keeps the part after the last slash: "x/gunluk" becomes "gunluk", while "x/"
    // becomes empty and stops below.
    QString name = QFileInfo(typed->trimmed()).fileName();
    if (name.isEmpty())
        return;
    // loadLayout() lists *.ini files, so a name without the ending would never be offered again.
    // "Rapor.INI" is kept as typed.
    if (!name.endsWith(QStringLiteral(".ini"), Qt::CaseInsensitive))
        name += QStringLiteral(".ini");
    const QString path = layoutFolder() + QLatin1Char('/') + name;
    if (QFileInfo::exists(path)
        && !db_.ui().AskConfirm(
            name + QStringLiteral(" Eski Tasarımın Üzerine Kopyalanacak ; Emin misiniz ?")))
        return;
    QString error;
    if (!savePivotLayout(layout(), path, &error))
        db_.ui().ShowError(error);
}

// Offers the saved layouts by file name and applies the chosen one.
void TFPOSANALIZ::loadLayout()
{
    QDir().mkpath(layoutFolder());
    const QStringList files
        = QDir(layoutFolder()).entryList({QStringLiteral("*.ini")}, QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        db_.ui().ShowInfo(QStringLiteral("Kayıtlı Tasarım Yok"));
        return;
    }
    const int i = db_.ui().AskChoice(QStringLiteral("Tasarımı Yukle"), files);
    // An index outside the list counts as no choice, which also protects files[i] below.
    if (i < 0 || i >= files.size())
        return;
    // Read into a local layout first, so a file that fails to load leaves the screen as it was.
    PivotLayout l;
    QString error;
    if (!loadPivotLayout(&l, layoutFolder() + QLatin1Char('/') + files[i], &error)) {
        db_.ui().ShowError(error);
        return;
    }
    setLayout(l);
}

// Writes the pivot on screen. The file name comes from the window title, so every export goes to
// the same path.
QString TFPOSANALIZ::exportExcel()
{
    const QString dir = db_.homePath(QStringLiteral("Export"));
    QDir().mkpath(dir);
    const QString path = dir + QLatin1Char('/') + windowTitle() + QStringLiteral(".xlsx");
    QString error;
    if (!exportRowsXlsx(pivotTable(pivot_, layout()), path, &error)) {
        db_.ui().ShowError(error.isEmpty() ? QStringLiteral("Dosya yazılamadı: ") + path : error);
        return QString();
    }
    if (openAfterExport)
        QTimer::singleShot(1000, this,
                           [path] { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); });
    return path;
}

} // namespace zadu
