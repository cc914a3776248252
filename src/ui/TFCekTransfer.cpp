/*
 * Leads through four stacked pages that pick a check, a table and a waiter, and then carries out
 * the change. The list widgets hold text; their row numbers index checkItems_, tableItems_ and
 * waiterItems_, so a list and its array have to be filled together and in the same order. Nothing
 * is written before onayla(), which works out what differs from the check's present state, has it
 * confirmed and then either merges the check into another or transfers it. Both paths leave the
 * working copy in dm_ unloaded before the dialog is accepted.
 */
#include "TFCekTransfer.h"

#include "check/tableops.h"
#include "check/tfdm.h"
#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "mainpanes.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// In page order: showPage() and next() use the positions 0 to 3 as page numbers, with 3 as the
// confirming page.
const char *const kPages[] = {"Çek Seç", "Yeni Masa", "Yeni Garson", "Onayla"};

} // namespace

TFCekTransfer::TFCekTransfer(Gateway &g, TFDM &dm, TableOpSteps steps, qint64 current,
                             QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , dm_(dm)
    , steps_(std::move(steps))
    , ops_(g, dm.login())
{
    setWindowTitle(QStringLiteral("Masa Listesi"));
    setTouchFont(this, 14);
    auto *v = new QVBoxLayout(this);
    pages_ = new QStackedWidget(this);
    v->addWidget(pages_);
    // Appends a page to the stack and returns its layout, so the order of the calls below fixes
    // the page numbers.
    auto page = [this](const char *title) {
        auto *w = new QWidget(pages_);
        auto *l = new QVBoxLayout(w);
        l->addWidget(titleLabel(QString::fromUtf8(title), w));
        pages_->addWidget(w);
        return l;
    };
    auto list = [this](const char *name) {
        auto *l = new QListWidget(this);
        l->setObjectName(QString::fromLatin1(name));
        setTouchFont(l, 15);
        return l;
    };
    // "Çek Seç"
    QVBoxLayout *p0 = page(kPages[0]);
    department_ = new QComboBox(this);
    department_->setMinimumHeight(kTouchCompact);
    for (const auto &d : ops_.workingDepartments())
        department_->addItem(d.code + QStringLiteral(" ") + d.name, d.code);
    // findData() gives -1 when the terminal's department is not in the list; qMax turns that into
    // 0, the first entry.
    department_->setCurrentIndex(qMax(0, department_->findData(dm.login().department)));
    checks_ = list("checks");
    p0->addWidget(department_);
    p0->addWidget(checks_);
    // "Yeni Masa"
    QVBoxLayout *p1 = page(kPages[1]);
    tables_ = list("tables");
    // Read once and for the terminal's own department, which is the target of the transfer.
    // Changing the department on the first page refills just the checks.
    tableItems_ = ops_.tableStates(dm.login().department);
    for (const auto &t : tableItems_)
        tables_->addItem(t.fis ? t.table + QStringLiteral("   ") + QString::number(t.fis)
                               : t.table);
    p1->addWidget(tables_);
    // "Yeni Garson"
    QVBoxLayout *p2 = page(kPages[2]);
    waiters_ = list("waiters");
    waiterItems_ = ops_.waiters();
    for (const auto &w : waiterItems_)
        waiters_->addItem(w.name);
    p2->addWidget(waiters_);
    // "Onayla"
    QVBoxLayout *p3 = page(kPages[3]);
    summary_ = new QLabel(this);
    summary_->setTextFormat(Qt::PlainText);
    // Reserves room for the four lines fillSummary() writes, so the page does not shift when the
    // text arrives.
    summary_->setMinimumHeight(summary_->fontMetrics().lineSpacing() * 4 + 8);
    auto *ask = new QLabel(QStringLiteral("Lütfen Adisyon Nolu Çek Transferini Onaylayınız"), this);
    setTouchFont(ask, 14, true);
    lines_ = list("lines");
    p3->addWidget(summary_);
    p3->addWidget(ask);
    p3->addWidget(new QLabel(QStringLiteral("Ürün Adı"), this));
    p3->addWidget(lines_);

    auto *row = new QHBoxLayout;
    previous_ = makeTouchButton(QStringLiteral("Önceki"), this, 140, kTouchLarge, 14);
    next_ = makeTouchButton(QStringLiteral("Sonraki"), this, 140, kTouchLarge, 14);
    confirm_ = makeTouchButton(QStringLiteral("&Onayla"), this, 140, kTouchLarge, 14);
    QPushButton *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140, kTouchLarge, 14);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addStretch();
    row->addWidget(confirm_);
    row->addWidget(cancel);
    v->addLayout(row);
    connect(previous_, &QPushButton::clicked, this, [this] { previous(); });
    connect(next_, &QPushButton::clicked, this, [this] { next(); });
    connect(confirm_, &QPushButton::clicked, this, [this] { onayla(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // A touch on a check, a table or a waiter goes on to the next page.
    for (QListWidget *l : {checks_, tables_, waiters_})
        connect(l, &QListWidget::itemClicked, this, [this] { next(); });
    // Connected after the first setCurrentIndex(), so building the dialog does not fill the list
    // twice. A later change of department passes 0, which preselects no check.
    connect(department_, &QComboBox::currentIndexChanged, this, [this] { fillChecks(0); });
    fillChecks(current);
    showPage(0);
    resize(760, 600);
}

void TFCekTransfer::fillChecks(qint64 current)
{
    checkItems_ = ops_.openChecks(department_->currentData().toString());
    checks_->clear();
    for (int i = 0; i < checkItems_.size(); ++i) {
        const auto &c = checkItems_[i];
        checks_->addItem(c.tableNo + QStringLiteral("   ") + mainpane::money(c.total)
                         + QStringLiteral("   ") + c.waiter);
        if (c.fis == current)
            checks_->setCurrentRow(i);
    }
    // The check's own table and waiter are chosen until another is touched.
    const int i = checks_->currentRow();
    if (i >= 0) {
        // The table list holds plain table names, so the sub-check part is cut off: "5/2" looks
        // for "5". With no match the table selection stays as it is. No waiter row is set;
        // fillSummary() and onayla() then take the waiter as unchanged.
        const QString base = checkItems_[i].tableNo.section(QLatin1Char('/'), 0, 0);
        for (int t = 0; t < tableItems_.size(); ++t)
            if (tableItems_[t].table == base)
                tables_->setCurrentRow(t);
    }
}

void TFCekTransfer::showPage(int i)
{
    pages_->setCurrentIndex(i);
    previous_->setEnabled(i > 0);
    next_->setVisible(i < 3);
    confirm_->setVisible(i == 3);
    // Filled at each entry to the last page, because the choices may have changed after "Önceki".
    if (i == 3)
        fillSummary();
}

void TFCekTransfer::next()
{
    const int i = pages_->currentIndex();
    // The later pages need a check, so the first cannot be left without one. Table and waiter may
    // stay unselected, which onayla() reads as no change.
    if (i == 0 && checks_->currentRow() < 0)
        return;
    if (i < 3)
        showPage(i + 1);
}

void TFCekTransfer::previous()
{
    if (pages_->currentIndex() > 0)
        showPage(pages_->currentIndex() - 1);
}

void TFCekTransfer::fillSummary()
{
    lines_->clear();
    const int i = checks_->currentRow();
    if (i < 0 || i >= checkItems_.size())
        return;
    const auto &c = checkItems_[i];
    const QString table
        = tables_->currentRow() >= 0 ? tableItems_[tables_->currentRow()].table : QString();
    const QString waiter
        = waiters_->currentRow() >= 0 ? waiterItems_[waiters_->currentRow()].name : c.waiter;
    // The six names go in with one arg() call, so a name that itself contains something like "%3"
    // is not taken for a placeholder.
    summary_->setText(
        QStringLiteral("Çek No : %1\nDepartman : %2 -> %3\nMasa : %4 -> %5\nGarson : %6 -> %7")
            .arg(c.fis)
            .arg(c.department, dm_.login().department, c.tableNo, table, c.waiter, waiter));
    fillLineList(lines_, tableops::readLines(g_, c.fis));
}

TFCekTransfer::Occupied TFCekTransfer::occupiedDialog()
{
    // A set askOccupied answers in place of the message box.
    if (askOccupied)
        return askOccupied();
    QMessageBox box(QMessageBox::Question, QStringLiteral("Çek Birleştir"),
                    QStringLiteral("Seçilen Masa Dolu ; Ne Yapılsın ?"), QMessageBox::NoButton,
                    this);
    QPushButton *extra = box.addButton(QStringLiteral("Ek Adisyon Aç"), QMessageBox::AcceptRole);
    QPushButton *merge
        = box.addButton(QStringLiteral("Var Olanla Birleştir"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Vazgeç"), QMessageBox::RejectRole);
    box.exec();
    // The buttons are told apart by pointer, as they are custom ones without a standard button
    // value. Whatever is not one of these two, such as closing the box, counts as Cancel.
    if (box.clickedButton() == extra)
        return Occupied::ExtraCheck;
    if (box.clickedButton() == merge)
        return Occupied::Merge;
    return Occupied::Cancel;
}

void TFCekTransfer::onayla()
{
    Ui &ui = g_.ui();
    const int i = checks_->currentRow();
    if (i < 0 || i >= checkItems_.size())
        return;
    // A copy, because its version may be renewed below and fillChecks() replaces the list it comes
    // from.
    TableTransfer::OpenCheck src = checkItems_[i];
    const QString dept = dm_.login().department;
    QString waiterCode, waiterName, deptPart, table, tablePart, text;
    const int w = waiters_->currentRow();
    // waiterCode and waiterName stay empty unless another waiter was picked, and empty stands for
    // no change in the text and in the transfer.
    if (w >= 0 && w < waiterItems_.size() && waiterItems_[w].name != src.waiter) {
        waiterCode = waiterItems_[w].code;
        waiterName = waiterItems_[w].name;
    }
    if (src.department != dept)
        deptPart = dept;
    const int t = tables_->currentRow();
    const QString chosen = t >= 0 ? tableItems_[t].table : QString();
    bool extra = false;
    TableTransfer::OpenCheck into;
    // Compared without the sub-check part: for a check on "5/2" the choice "5" is no move, so
    // table stays empty.
    if (!chosen.isEmpty() && chosen != src.tableNo.section(QLatin1Char('/'), 0, 0)) {
        // Read right before the question: the table may have been taken meanwhile.
        const qint64 found = tableops::openCheckOn(g_, dept, chosen, src.fis);
        if (found > 0) {
            const Occupied o = occupiedDialog();
            if (o == Occupied::Cancel)
                return;
            if (o == Occupied::ExtraCheck) {
                extra = true;
                table = chosen;
                // The number of the new sub-check is not known yet, so the question shows "12/.."
                // for table 12. The note written after the transfer uses the name transferCheck()
                // returns.
                tablePart = chosen + QStringLiteral("/..");
            } else {
                // The table query yields just a number; the merge needs the whole record,
                // including its version. If the check is no longer among the open ones, into.fis
                // stays 0 and nothing is done.
                for (const auto &c : ops_.openChecks(dept))
                    if (c.fis == found)
                        into = c;
                if (into.fis == 0)
                    return;
                // Setting the text here skips the change text below. In a merge a newly picked
                // waiter is therefore neither shown nor applied.
                text = into.tableNo + QStringLiteral(" Nolu Masayla Birles");
            }
        } else {
            table = chosen;
            tablePart = chosen;
        }
    }
    if (text.isEmpty())
        text = TableTransfer::changeText(QString(), waiterName, deptPart, tablePart);
    // No text means that nothing differs from the check's present state, so there is nothing to
    // confirm.
    if (text.isEmpty())
        return;
    if (!ui.ShowPosMessage(QStringLiteral("Yapılacak Değişiklikleri Onaylayınız\n") + text, true,
                           16, QStringLiteral("blue")))
        return;
    // into is filled in just on the merge path, so its number tells the two paths apart.
    if (into.fis > 0) {
        if (g_.ReadSetting(QStringLiteral("Transfer"), QStringLiteral("Transfer Edilen Ceke Yaz"),
                           QStringLiteral("0"))
            == QLatin1String("1")) {
            // The note has to go onto the old check before the merge moves its lines away. If the
            // check cannot be loaded, note and send are skipped and the merge still goes ahead.
            if (dm_.LoadCheck(QString(), src.fis)) {
                dm_.WriteCheckNote(text);
                ui.ShowPosMessage(
                    QStringLiteral("Transfer Edilen Eski Cek Kapanacak\n Lütfen Eski Ceki "
                                   "Yazıcıya Takınız"),
                    false, 16, QStringLiteral("red"));
                ui.ShowPosMessage(into.tableNo
                                      + QStringLiteral(" Nolu Yeni Cek Değil \nÖnce Eski Cek "
                                                       "Lütfen :) "),
                                  false, 16, QStringLiteral("red"));
                if (steps_.send)
                    steps_.send(src.fis);
            }
            dm_.UnloadCheck();
            // The send wrote the old check: its version moved on.
            for (const auto &c : ops_.openChecks(src.department))
                if (c.fis == src.fis)
                    src.version = c.version;
            // The target is read again as well, so that mergeByTransfer() gets both records with
            // the versions found after the send.
            for (const auto &c : ops_.openChecks(dept))
                if (c.fis == into.fis)
                    into.version = c.version;
        }
        // A refused merge leaves the dialog open with the choices in place.
        if (!ops_.mergeByTransfer(src, into))
            return;
        ui.ShowPosMessage(into.tableNo
                              + QStringLiteral(" Nolu Ceke Satırlar Ekleneecek\nLütfen Ceki "
                                               "Yazıcıya Takınız"),
                          false, 16, QStringLiteral("blue"));
        if (steps_.send)
            steps_.send(into.fis);
        dm_.UnloadCheck();
        accept();
        return;
    }
    const auto written = ops_.transferCheck(src, waiterCode, table, extra);
    if (!written) {
        // After a failed transfer the list is read afresh and the same check selected again, so
        // that a new try starts from current data.
        fillChecks(src.fis);
        return;
    }
    // Loaded after the transfer, so the note goes onto the check in its new state. If loading
    // fails the transfer still stands; just the note and the send are left out.
    if (dm_.LoadCheck(QString(), src.fis)) {
        const QString note
            = extra ? TableTransfer::changeText(QString(), waiterName, deptPart, *written) : text;
        dm_.WriteCheckNote(note);
        ui.ShowPosMessage(
            QStringLiteral("Çek Transfer Bilgisi Yazılacak\nLütfen Ceki Yazıcıya Takınız"), false,
            16, QStringLiteral("blue"));
        if (steps_.send)
            steps_.send(src.fis);
    }
    dm_.UnloadCheck();
    accept();
}

} // namespace zadu
