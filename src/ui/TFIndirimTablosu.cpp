/*
 * Edits discount definitions: a grid lists the stored rows, a page beside it shows one of them,
 * and a check-list dialog fills the columns that hold several codes. reload copies the rows into
 * rows_, whose index equals the grid row, and a change of the current cell sends that row through
 * showRow to the page. id_ names the record the page stands for, with 0 for one not yet saved.
 * saveRecord collects the fields by column name, then reloads the grid and selects the row again;
 * edits not saved are lost on closing.
 */
#include "TFIndirimTablosu.h"

#include "check/discountdefinitions.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/rows.h"
#include "db/ui.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

struct Typed
{
    const char *column;
    const char *label;
    char kind; // d date, t time, n number, i integer, s text
};

// The order here is the order on the form, and the kind picks both the input check and the
// conversion. SAAT2 has no label because its row continues the range begun by SAAT1.
const Typed kTyped[] = {{"BASTARIH", "İnd Uygulama Başlangıç Tarihi", 'd'},
                        {"SONTARIH", "İnd Uygulama Bitiş tarihi", 'd'},
                        {"SAAT1", "Saat Aralığı (00:00-23:59)", 't'},
                        {"SAAT2", "", 't'},
                        {"INDORAN", "İndirim Oranı", 'n'},
                        {"ONCELIGI", "Uygulama Önceliği", 'i'},
                        {"GELISS", "Misafir Geliş Sayısı", 'i'},
                        {"MINGELISS", "Min Gelişten Sonra Sabit", 'i'},
                        {"MINGECELEMES", "Misafir Geceleme Sayısı (Min.)", 'i'},
                        {"MAXGECELEMES", "(Max.)", 'i'},
                        {"INDADI", "İndirim Adı", 's'},
                        {"ACIKLAMA", "Açıklama", 's'}};

// Columns holding a list of codes. kindOf knows them by their absence from kTyped, so a column
// must not stand in both tables.
const Typed kLists[] = {{"DEPART", "Uygulanacak Departmanlar", 'l'},
                        {"URUNGRUBU", "Gelir Grubu", 'l'},
                        {"ACENTA", "Uygulanacak Acenta", 'l'},
                        {"KAYNAK", "Uygulanacak Kaynak Kodları", 'l'},
                        {"MISGRUBU", "Uygulanacak Misafir Gurupları", 'l'},
                        {"REZGRUBU", "Rezervasyon Grubu", 'l'},
                        {"URUNGRUBU2", "Ürün Grubu", 'l'},
                        {"CARIGRUBU", "Cari Grubu", 'l'}};

// These patterns must agree with the input masks set in the constructor: 99:99 yields a text such
// as 08:30, which HH:mm reads back.
const QString kDate = QStringLiteral("dd.MM.yyyy");
const QString kTime = QStringLiteral("HH:mm");

// Looks the column up in kTyped; one not found counts as a code list, shown and saved as plain
// text.
char kindOf(const QString &column)
{
    for (const Typed &t : kTyped)
        if (column == QLatin1String(t.column))
            return t.kind;
    return 'l';
}

} // namespace

// Builds the page from the two tables above and stores each field in fields_ under its column
// name, the key that showRow and saveRecord go by.
TFIndirimTablosu::TFIndirimTablosu(Gateway &db, QWidget *parent)
    : QDialog(parent)
    , db_(db)
{
    setWindowTitle(QStringLiteral("Indirim Tablosu"));
    setObjectName(QStringLiteral("TFIndirimTablosu"));
    auto *h = new QHBoxLayout(this);
    list_ = new QTableWidget(0, 4, this);
    list_->setObjectName(QStringLiteral("rows"));
    list_->setHorizontalHeaderLabels({QStringLiteral("INDID"), QStringLiteral("İndirim Adı"),
                                      QStringLiteral("İndirim Oranı"),
                                      QStringLiteral("POS ta Manuel Seçilebilir")});
    // This call sets the mode of all sections, so the stretch of the name column must come after
    // it.
    list_->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    list_->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    h->addWidget(list_, 1);

    auto *page = new QVBoxLayout;
    auto *form = new QFormLayout;
    // Accepts 12,5 as well as 12.5, and no minus sign.
    const auto numeric = new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*([.,][0-9]*)?")), this);
    const auto integer
        = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    for (const Typed &t : kTyped) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(t.column));
        if (t.kind == 't')
            e->setInputMask(QStringLiteral("99:99"));
        else if (t.kind == 'd')
            e->setInputMask(QStringLiteral("99.99.9999"));
        else if (t.kind == 'n')
            e->setValidator(numeric);
        else if (t.kind == 'i')
            e->setValidator(integer);
        fields_.insert(QString::fromLatin1(t.column), e);
        form->addRow(QString::fromUtf8(t.label), e);
    }
    pos_ = new QCheckBox(QStringLiteral("POS ta Manuel Seçilebilir"), this);
    pos_->setObjectName(QStringLiteral("POSIND"));
    form->addRow(QString(), pos_);
    for (const Typed &t : kLists) {
        const QString column = QString::fromLatin1(t.column);
        auto *row = new QHBoxLayout;
        auto *e = new QLineEdit(this);
        e->setObjectName(column);
        // Typing is shut out, so the text stays in the form that codeListJoin writes and
        // codeListHas reads.
        e->setReadOnly(true);
        auto *pick = new QPushButton(QStringLiteral("..."), this);
        pick->setObjectName(QStringLiteral("pick_") + column);
        connect(pick, &QPushButton::clicked, this, [this, column] { pickCodes(column); });
        row->addWidget(e, 1);
        row->addWidget(pick);
        fields_.insert(column, e);
        form->addRow(QString::fromUtf8(t.label), row);
    }
    page->addLayout(form);
    auto *buttons = new QHBoxLayout;
    QPushButton *add = makeTouchButton(QStringLiteral("Ekle"), this, 110, kTouchCompact, 13);
    QPushButton *save = makeTouchButton(QStringLiteral("Kaydet"), this, 110, kTouchCompact, 13);
    QPushButton *del = makeTouchButton(QStringLiteral("Sil"), this, 110, kTouchCompact, 13);
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 110, kTouchCompact, 13);
    add->setObjectName(QStringLiteral("add"));
    save->setObjectName(QStringLiteral("save"));
    del->setObjectName(QStringLiteral("delete"));
    for (QPushButton *b : {add, save, del, close})
        buttons->addWidget(b);
    page->addLayout(buttons);
    page->addStretch();
    h->addLayout(page, 1);
    connect(add, &QPushButton::clicked, this, &TFIndirimTablosu::addNew);
    connect(save, &QPushButton::clicked, this, &TFIndirimTablosu::saveRecord);
    connect(del, &QPushButton::clicked, this, &TFIndirimTablosu::deleteRecord);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { showRow(row); });
    reload();
    if (list_->rowCount() == 0)
        addNew();
    resize(1100, 700);
}

// Rebuilds rows_ and the grid together, so that grid row i shows rows_[i]. The page and id_ are
// left alone: saveRecord selects a row afterwards, deleteRecord starts a new record.
void TFIndirimTablosu::reload()
{
    const Rows r = DiscountDefinitions(db_).rows();
    rows_.clear();
    // Without the block a shrinking grid could move the current cell and run showRow while rows_
    // is still empty.
    const QSignalBlocker block(list_);
    list_->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        QVariantMap m;
        for (const QString &c : r.columns())
            m.insert(c, r.value(i, c));
        rows_ << m;
        const QStringList cells
            = {m.value("INDID").toString(), m.value("INDADI").toString(),
               m.value("INDORAN").toString(),
               m.value("POSIND").toInt() != 0 ? QStringLiteral("Evet") : QString()};
        for (int c = 0; c < cells.size(); ++c)
            list_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

// Fills the page from rows_. A row outside the list, such as the -1 from addNew, gives an empty
// map: the fields are blanked, the box is unticked and id_ becomes 0.
void TFIndirimTablosu::showRow(int row)
{
    const QVariantMap m = row >= 0 && row < rows_.size() ? rows_[row] : QVariantMap {};
    id_ = m.value("INDID").toLongLong();
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        const QVariant v = m.value(it.key());
        const char k = kindOf(it.key());
        if (v.isNull())
            it.value()->setText(QString());
        else if (k == 'd')
            it.value()->setText(v.toDateTime().toString(kDate));
        else if (k == 't')
            it.value()->setText(v.toDateTime().toString(kTime));
        else
            it.value()->setText(v.toString());
    }
    pos_->setChecked(m.value("POSIND").toInt() != 0);
}

// Clears the selection, blanks the page through showRow(-1) and then fills the two hours and two
// dates from the defaults for the clock's current day. The defaults must come last, as showRow
// would wipe them.
void TFIndirimTablosu::addNew()
{
    const QSignalBlocker block(list_);
    list_->clearSelection();
    list_->setCurrentCell(-1, -1);
    showRow(-1);
    const QVariantMap d = DiscountDefinitions::defaults(db_.clock().now().date());
    fields_["SAAT1"]->setText(d.value("SAAT1").toDateTime().toString(kTime));
    fields_["SAAT2"]->setText(d.value("SAAT2").toDateTime().toString(kTime));
    fields_["BASTARIH"]->setText(d.value("BASTARIH").toDateTime().toString(kDate));
    fields_["SONTARIH"]->setText(d.value("SONTARIH").toDateTime().toString(kDate));
    id_ = 0;
}

// Turns the page into one value per column and saves the map under id_. Returns false when a date
// cannot be read, the rate is above 100 or the save fails; the typed text then stays on the page.
bool TFIndirimTablosu::saveRecord()
{
    QVariantMap values;
    for (auto it = fields_.cbegin(); it != fields_.cend(); ++it) {
        QString text = it.value()->text().trimmed();
        const char k = kindOf(it.key());
        if (k == 'd' || k == 't') {
            // An empty masked field still returns its separators, ".." for a date and ":" for a
            // time. With these and the blanks removed nothing is left, and the column is saved as
            // NULL. The conversion below needs the separators, so it reads the raw text again.
            if (text.remove(QLatin1Char('.')).remove(QLatin1Char(':')).remove(QLatin1Char(' ')).isEmpty()) {
                values.insert(it.key(), QVariant());
                continue;
            }
            const QString raw = it.value()->text();
            const QDateTime v = k == 'd'
                ? QDateTime(QDate::fromString(raw, kDate), QTime(0, 0))
                : QDateTime(QDate(1899, 12, 30), QTime::fromString(raw, kTime));
            if (!v.isValid()) {
                db_.ui().ShowError(raw + QStringLiteral(" geçerli bir değer değil"));
                it.value()->setFocus();
                return false;
            }
            values.insert(it.key(), v);
        } else if (k == 'n' || k == 'i') {
            values.insert(it.key(),
                          text.isEmpty() ? QVariant()
                              : k == 'n' ? QVariant(text.replace(',', '.').toDouble())
                                         : QVariant(text.toInt()));
        } else {
            values.insert(it.key(), text);
        }
    }
    values.insert("POSIND", pos_->isChecked() ? 1 : 0);
    // An empty rate counts as 0 and passes; 100 is allowed, 100,5 is refused.
    if (values.value("INDORAN").toDouble() > 100) {
        db_.ui().ShowError(QStringLiteral("İndirim Oranı 0 ile 100 arasında olmalıdır"));
        return false;
    }
    // id_ is assigned inside the guarded call, so a save that throws leaves the old id for the
    // next try.
    if (!runShowingErrors(db_, [&] { id_ = DiscountDefinitions(db_).save(id_, values); }))
        return false;
    const qint64 keep = id_;
    reload();
    for (int i = 0; i < rows_.size(); ++i)
        if (rows_[i].value("INDID").toLongLong() == keep)
            list_->setCurrentCell(i, 0);
    return true;
}

// Removes the stored record after a confirmation and leaves the page ready for a new one. With id_
// 0 nothing is stored yet, so the typed text is just replaced by the defaults.
void TFIndirimTablosu::deleteRecord()
{
    if (id_ == 0)
        return addNew();
    if (!db_.ui().AskConfirm(QStringLiteral("Kayıt Silinecek Emin misiniz?")))
        return;
    if (!runShowingErrors(db_, [this] { DiscountDefinitions(db_).remove(id_); }))
        return;
    reload();
    addNew();
}

// Ticks the entries whose codes stand in the field and writes the ticked ones back on OK. The
// column must be one of kLists. The text is rebuilt from the offered entries alone, so a code no
// longer offered drops out. The table itself changes only with saveRecord.
void TFIndirimTablosu::pickCodes(const QString &column)
{
    DiscountDefinitions defs(db_);
    QList<CodeEntry> entries;
    bool groups = false;
    // A failing read ends here, before the dialog opens. accountGroupMode is asked for REZGRUBU
    // alone, and codeListHas and codeListJoin below must get the same answer so that a written
    // list can be read again.
    if (!runShowingErrors(db_, [&] {
            groups = column == QLatin1String("REZGRUBU") && defs.accountGroupMode();
            entries = defs.entries(column);
        }))
        return;
    QLineEdit *e = fields_.value(column);
    QList<bool> ticked;
    for (const CodeEntry &c : entries)
        ticked << codeListHas(column, e->text(), c.code, groups);
    DiscountCodeListDialog d(entries, ticked, this);
    if (d.exec() == QDialog::Accepted)
        e->setText(codeListJoin(column, d.ticked(), groups));
}

// Each line shows the entry's text while its code goes into codes_ at the same index. ticked()
// relies on this, so the lines must not be sorted or removed.
DiscountCodeListDialog::DiscountCodeListDialog(const QList<CodeEntry> &entries,
                                               const QList<bool> &ticked, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Liste"));
    setObjectName(QStringLiteral("TFIndirimListe"));
    auto *v = new QVBoxLayout(this);
    list_ = new QListWidget(this);
    for (int i = 0; i < entries.size(); ++i) {
        auto *it = new QListWidgetItem(entries[i].shown, list_);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        // value(i) gives false past the end, so a shorter tick list leaves the remaining entries
        // unticked.
        it->setCheckState(ticked.value(i) ? Qt::Checked : Qt::Unchecked);
        codes_ << entries[i].code;
    }
    v->addWidget(list_, 1);
    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("ok"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    v->addWidget(box);
    resize(420, 480);
}

QStringList DiscountCodeListDialog::ticked() const
{
    QStringList out;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->checkState() == Qt::Checked)
            out << codes_[i];
    return out;
}

} // namespace zadu
