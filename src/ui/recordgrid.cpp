/*
 * Fills a table from rows read elsewhere and passes the staff's edits, additions and deletions to
 * callbacks. setRows keeps each row as a map from upper-case column name to value, and the table
 * shows text made from these maps. An edit or deletion hands the row as read to save or remove,
 * and reload then brings fresh rows back through setRows. While filling_ is set, the table's own
 * signals are ignored, so filling it does not look like editing.
 */
#include "recordgrid.h"

#include "db/gateway.h"
#include "db/ui.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// Fifteen significant digits hide binary rounding: 0.30000000000000004 is shown as 0.3. Null
// values become empty text.
QString shownValue(const QVariant &v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

} // namespace

// The key and field names must be in upper case, since setRows stores the columns that way and
// looks them up exactly.
RecordGrid::RecordGrid(Gateway &db, const QString &title, const QString &keyColumn, QWidget *parent)
    : QWidget(parent)
    , db_(db)
    , key_(keyColumn)
{
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto *head = new QHBoxLayout;
    title_ = new QLabel(title, this);
    setTouchFont(title_, 12, true);
    head->addWidget(title_);
    head->addStretch();
    add_ = makeTouchButton(QStringLiteral("Ekle"), this, 70, kTouchCompact, 11);
    remove_ = makeTouchButton(QStringLiteral("Sil"), this, 70, kTouchCompact, 11);
    QPushButton *refresh = makeTouchButton(QStringLiteral("Yenile"), this, 70, kTouchCompact, 11);
    head->addWidget(add_);
    head->addWidget(remove_);
    head->addWidget(refresh);
    v->addLayout(head);
    table_ = new QTableWidget(0, 0, this);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table_->verticalHeader()->setDefaultSectionSize(30);
    v->addWidget(table_, 1);
    connect(table_, &QTableWidget::cellChanged, this, &RecordGrid::cellEdited);
    // Moving between cells of one row is not a change of record, so only a new row is reported.
    connect(table_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int previous, int) {
                if (!filling_ && row != previous)
                    emit currentChanged();
            });
    // The callbacks are looked up at the click, so they can be set after construction. The reload
    // follows even when add was stopped or failed.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (add)
            runShowingErrors(db_, add);
        if (reload)
            runShowingErrors(db_, reload);
    });
    connect(remove_, &QPushButton::clicked, this, &RecordGrid::removeCurrent);
    connect(refresh, &QPushButton::clicked, this, [this] {
        if (reload)
            runShowingErrors(db_, reload);
    });
}

void RecordGrid::setRows(const Rows &rows)
{
    // The key must be read before rows_ is cleared, because current() looks it up there.
    const QVariant keep = currentValue(key_);
    filling_ = true;
    rows_.clear();
    for (int i = 0; i < rows.count(); ++i) {
        QVariantMap m;
        for (int c = 0; c < rows.columns().size(); ++c)
            m.insert(rows.columns()[c].toUpper(), rows.row(i).value(c));
        rows_.append(m);
    }
    shown_ = fields_;
    if (shown_.isEmpty())
        for (const QString &c : rows.columns()) {
            const QString col = c.toUpper();
            shown_.append({col, col, col != key_ && !readOnly_.contains(col)});
        }
    table_->clear();
    table_->setColumnCount(int(shown_.size()));
    QStringList captions;
    for (const Field &f : shown_)
        captions << f.caption;
    table_->setHorizontalHeaderLabels(captions);
    table_->setRowCount(int(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r)
        for (int c = 0; c < shown_.size(); ++c) {
            auto *item = new QTableWidgetItem(shownValue(rows_[r].value(shown_[c].column)));
            if (!shown_[c].editable)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            table_->setItem(r, c, item);
        }
    // The flag is lowered before a row is selected, but after the last item is set; otherwise each
    // setItem would reach cellEdited and call save.
    filling_ = false;
    // Falls back to the first row when there was no key before or its row is gone.
    if (!rows_.isEmpty() && !(keep.isValid() && selectKey(keep)))
        table_->setCurrentCell(0, 0);
    // Emitted for an empty grid too, so listeners learn that current() is now empty. They can hear
    // it more than once for one fill, as selectKey also emits it.
    emit currentChanged();
}

// Keys are compared as text, so the number 5 finds "5"; among duplicates the first row wins.
// Without a match the current row stays and no signal is sent.
bool RecordGrid::selectKey(const QVariant &key)
{
    for (int r = 0; r < rows_.size(); ++r)
        if (rows_[r].value(key_).toString() == key.toString()) {
            const bool was = filling_;
            // Silences the table's own signal, so that exactly one currentChanged follows here,
            // even when the row was already current. The maximum turns column -1, meaning no
            // current cell, into 0.
            filling_ = true;
            table_->setCurrentCell(r, std::max(0, table_->currentColumn()));
            filling_ = was;
            emit currentChanged();
            return true;
        }
    return false;
}

QVariantMap RecordGrid::current() const
{
    const int r = table_->currentRow();
    return r >= 0 && r < rows_.size() ? rows_[r] : QVariantMap();
}

QString RecordGrid::columnAt(int col) const
{
    return col >= 0 && col < shown_.size() ? shown_[col].column : QString();
}

// Gives -1 for a column that is not shown. The comparison is case sensitive.
int RecordGrid::columnIndex(const QString &column) const
{
    for (int c = 0; c < shown_.size(); ++c)
        if (shown_[c].column == column)
            return c;
    return -1;
}

// Runs on the table's cellChanged signal. save gets the new value as plain text, without
// conversion to the column's type, and only for the one cell that changed.
void RecordGrid::cellEdited(int row, int col)
{
    if (filling_ || row < 0 || row >= rows_.size() || !save)
        return;
    const QVariantMap original = rows_[row];
    const QString column = columnAt(col);
    const QString text = table_->item(row, col)->text();
    // The edit is kept as read until the save succeeds; the rows are read again either
    // way, deferred so that the editor closes first.
    runShowingErrors(db_, [&] { save(original, {{column, text}}); });
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (reload)
                runShowingErrors(db_, reload);
        },
        Qt::QueuedConnection);
}

void RecordGrid::removeCurrent()
{
    // Taken before the question, so the row deleted is the one that was current when the button
    // was pressed.
    const QVariantMap original = current();
    if (original.isEmpty() || !remove)
        return;
    if (!db_.ui().AskConfirm(QStringLiteral("Kayıt Silinecek ; Emin misiniz ?")))
        return;
    runShowingErrors(db_, [&] { remove(original); });
    // Runs after a refused deletion as well, so the grid again shows the rows as stored.
    if (reload)
        runShowingErrors(db_, reload);
}

} // namespace zadu
