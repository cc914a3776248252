/*
 * Shows a list of checks above the lines of the selected one, with totals under both. A change of
 * mode or check box leads to reload, which reads the checks into rows_, refills the upper table
 * and ends in showLines for the lower one. Table row r is row r of rows_, and both the selection
 * and the delete rely on that, so the upper table must not be sorted or filled separately.
 * Deleting passes through several refusals and then reloads the list.
 */
#include "TFTAdisyonL.h"

#include "db/gateway.h"
#include "db/ui.h"
#include "screenhelpers.h"
#include "touchstyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// One table column: the field read from the row set, its UTF-8 heading, and whether it is shown as
// a right-aligned number with two decimals.
struct Col
{
    const char *column, *caption;
    bool money;
};

const Col kCheckCols[]
    = {{"FISCOUNTER", "Çek No", false}, {"MASANO", "Masa", false},     {"TARIH", "Tarih", false},
       {"GARSONKODU", "Garson", false}, {"TOPLAM", "Toplam", true},    {"ONAKIT", "Nakit", true},
       {"OKK", "Kredi Kartı", true},    {"OACIK", "Açık Hesap", true}, {"MODANO", "Oda No", false}};
// The money flag is set for the quantity ADET as well, because it only selects the number format:
// 1.5 is shown as 1,50.
const Col kLineCols[] = {{"STOKID", "Stok", false}, {"ACIKLAMA", "Açıklama", false},
                         {"ADET", "Adet", true},    {"BIRIMFIYAT", "Fiyat", true},
                         {"TTUTAR", "Tutar", true}, {"GARSONKODU", "Garson", false}};

// Fills a table from a row set; the array size N gives the number of columns. Clearing also
// removes the headings, so they are set each time. The table owns the items it is given and frees
// the old ones.
template<size_t N> void fill(QTableWidget *t, const Col (&cols)[N], const Rows &r)
{
    const QLocale tr(QLocale::Turkish);
    t->clear();
    t->setColumnCount(int(N));
    QStringList captions;
    for (const Col &c : cols)
        captions << QString::fromUtf8(c.caption);
    t->setHorizontalHeaderLabels(captions);
    t->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i)
        for (size_t c = 0; c < N; ++c) {
            const QVariant v = r.value(i, QString::fromLatin1(cols[c].column));
            QString text = v.toString();
            // Numbers follow Turkish notation, so 1234.5 becomes 1.234,50, and a null amount
            // appears as 0,00. Dates lose their time of day.
            if (cols[c].money)
                text = tr.toString(v.toDouble(), 'f', 2);
            else if (v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate)
                text = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
            auto *item = new QTableWidgetItem(text);
            if (cols[c].money)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            t->setItem(i, int(c), item);
        }
}

} // namespace

// mayDelete may be empty, in which case deleteCurrent asks no permission. The first reload stands
// at the end because it needs both tables and both footers.
TFTAdisyonL::TFTAdisyonL(Gateway &db, std::function<bool()> mayDelete, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , listing_(db)
    , mayDelete_(std::move(mayDelete))
{
    setWindowTitle(QStringLiteral("Adisyon Listesi"));
    setObjectName(QStringLiteral("TFTAdisyonL"));
    auto *v = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("Liste"), this));
    mode_ = new QComboBox(this);
    mode_->setObjectName(QStringLiteral("mode"));
    // The order of these entries must follow CheckListing::Mode, since currentMode casts the index
    // straight to it.
    mode_->addItems(
        {QStringLiteral("Günlük Açık"), QStringLiteral("Günlük Hepsi"), QStringLiteral("Arşiv")});
    mode_->setMinimumHeight(kTouchCompact);
    setTouchFont(mode_, 12);
    top->addWidget(mode_);
    returns_ = new QCheckBox(QStringLiteral("İçinde İade Bulunanlar"), this);
    account_ = new QCheckBox(QStringLiteral("Cari Hesaplar"), this);
    discounted_ = new QCheckBox(QStringLiteral("İndirimliler"), this);
    for (QCheckBox *c : {returns_, account_, discounted_}) {
        setTouchFont(c, 12);
        top->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { reload(); });
    }
    top->addStretch();
    v->addLayout(top);
    auto *split = new QSplitter(Qt::Vertical, this);
    auto *upper = new QWidget(split);
    auto *u = new QVBoxLayout(upper);
    u->setContentsMargins(0, 0, 0, 0);
    checks_ = new QTableWidget(upper);
    checks_->setObjectName(QStringLiteral("checks"));
    checkFooter_ = new QLabel(upper);
    checkFooter_->setObjectName(QStringLiteral("checkFooter"));
    u->addWidget(checks_, 1);
    u->addWidget(checkFooter_);
    auto *lower = new QWidget(split);
    auto *l = new QVBoxLayout(lower);
    l->setContentsMargins(0, 0, 0, 0);
    lines_ = new QTableWidget(lower);
    lines_->setObjectName(QStringLiteral("lines"));
    lineFooter_ = new QLabel(lower);
    lineFooter_->setObjectName(QStringLiteral("lineFooter"));
    l->addWidget(lines_, 1);
    l->addWidget(lineFooter_);
    for (QTableWidget *t : {checks_, lines_}) {
        t->setEditTriggers(QAbstractItemView::NoEditTriggers);
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    }
    for (QLabel *f : {checkFooter_, lineFooter_})
        setTouchFont(f, 12, true);
    split->addWidget(upper);
    split->addWidget(lower);
    v->addWidget(split, 1);
    auto *foot = new QHBoxLayout;
    QPushButton *del = makeTouchButton(QStringLiteral("Sil"), this, 120, kTouchCompact, 13);
    QPushButton *close = makeTouchButton(QStringLiteral("Kapat"), this, 120, kTouchCompact, 13);
    foot->addWidget(del);
    foot->addStretch();
    foot->addWidget(close);
    v->addLayout(foot);
    // Connected only after the entries were added: adding the first one changes the current index,
    // and a reload at that point would meet tables that do not exist yet.
    connect(mode_, &QComboBox::currentIndexChanged, this, [this] { reload(); });
    connect(checks_, &QTableWidget::currentCellChanged, this, [this] { showLines(); });
    connect(del, &QPushButton::clicked, this, &TFTAdisyonL::deleteCurrent);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    reload();
    resize(1000, 680);
}

CheckListing::Mode TFTAdisyonL::currentMode() const
{
    return CheckListing::Mode(mode_->currentIndex());
}

// Gives 0 when no row is selected or the row lies outside rows_; callers take anything not above
// zero as no check.
qint64 TFTAdisyonL::currentCheck() const
{
    const int r = checks_->currentRow();
    return r >= 0 && r < rows_.count() ? rows_.value(r, QStringLiteral("FISCOUNTER")).toLongLong()
                                       : 0;
}

void TFTAdisyonL::reload()
{
    runShowingErrors(db_, [this] {
        rows_ = listing_.checks(
            currentMode(),
            {returns_->isChecked(), account_->isChecked(), discounted_->isChecked(), only_});
    });
    // Filling can change the current cell. With signals blocked, this does not start a read of the
    // lines while the table is half filled.
    checks_->blockSignals(true);
    fill(checks_, kCheckCols, rows_);
    checks_->blockSignals(false);
    const QLocale tr(QLocale::Turkish);
    const CheckListing::Totals t = CheckListing::totals(rows_);
    // The first arg fills %1 with the count, and the second call fills %2 to %5 together in the
    // order given.
    checkFooter_->setText(
        QStringLiteral("%1 Adisyon   Toplam %2   Nakit %3   Kredi Kartı %4   Açık Hesap %5")
            .arg(t.checks)
            .arg(tr.toString(t.toplam, 'f', 2), tr.toString(t.nakit, 'f', 2),
                 tr.toString(t.kk, 'f', 2), tr.toString(t.acik, 'f', 2)));
    if (rows_.count() > 0)
        checks_->setCurrentCell(0, 0);
    // Needed even after setCurrentCell: an empty list selects nothing, and if the first cell was
    // already current no signal is sent. The lower table would then keep the lines of an earlier
    // check.
    showLines();
}

// Limits the list to one check in the archive. The number stays in only_, so later changes of mode
// or check boxes still apply it.
void TFTAdisyonL::showOnly(qint64 fisCounter)
{
    only_ = fisCounter;
    {
        // The blocker keeps the mode change from starting its own reload. The explicit one below
        // then runs exactly once, also when the archive was already selected and no signal would
        // have come.
        const QSignalBlocker block(mode_);
        mode_->setCurrentIndex(int(CheckListing::Mode::Archive));
    }
    reload();
}

void TFTAdisyonL::showLines()
{
    // The set stays empty when no check is selected, so the same code below clears the table and
    // shows zero totals.
    Rows r;
    if (currentCheck() > 0)
        runShowingErrors(db_, [&] { r = listing_.lines(currentMode(), currentCheck()); });
    fill(lines_, kLineCols, r);
    const QLocale tr(QLocale::Turkish);
    const CheckListing::LineTotals t = CheckListing::lineTotals(r);
    lineFooter_->setText(QStringLiteral("%1 Satır   Adet %2   Tutar %3")
                             .arg(t.lines)
                             .arg(tr.toString(t.adet, 'f', 2), tr.toString(t.tutar, 'f', 2)));
}

// The refusals that need no answer come first: no selection, the archive, then a closed check.
// Only after these are the permission and the confirmation asked for, so the user is not
// questioned about a delete that cannot happen.
void TFTAdisyonL::deleteCurrent()
{
    const qint64 fis = currentCheck();
    if (fis <= 0)
        return;
    if (currentMode() == CheckListing::Mode::Archive) {
        db_.ui().ShowWarning(QStringLiteral("Arşivdeki adisyonlar silinemez."));
        return;
    }
    // The row index is valid here because currentCheck found a number. A table code such as Z12 or
    // z12 marks a closed check and is refused; 12 goes on.
    const int r = checks_->currentRow();
    if (rows_.value(r, QStringLiteral("MASANO"))
            .toString()
            .startsWith(QLatin1Char('Z'), Qt::CaseInsensitive)) {
        db_.ui().ShowWarning(QStringLiteral("Kapalı adisyon silinemez."));
        return;
    }
    if (mayDelete_ && !mayDelete_())
        return;
    if (!db_.ui().AskConfirm(QString::number(fis)
                             + QStringLiteral(" Nolu Adisyon Silinecek ; Emin misiniz ?")))
        return;
    // This is the version read at the last reload, not a fresh one, and it is passed on with the
    // check number.
    const int version = rows_.value(r, QStringLiteral("VERSIYON")).toInt();
    runShowingErrors(db_, [&] { listing_.deleteOpenCheck(currentMode(), fis, version); });
    // The list is read again after the attempt, so it shows what is stored and not what the delete
    // was expected to do.
    reload();
}

} // namespace zadu
