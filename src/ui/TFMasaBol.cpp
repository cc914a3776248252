/*
 * Lets the user move lines of one open check to a new check on a free table. The split's state
 * lives in split_: clicks on tables, lines and arrows change it, and refresh() redraws both line
 * lists and the labels from it. open() must be called to fill the check and table lists, as the
 * constructor only builds and connects the widgets. bol() commits the split, sends both checks
 * where a send step is set, and closes the source check if no line is left on it.
 */
#include "TFMasaBol.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "mainpanes.h"
#include "touchstyle.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFMasaBol::TFMasaBol(Gateway &g, TFDM &dm, const QString &department, TableOpSteps steps,
                     QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , dm_(dm)
    , department_(department)
    , steps_(std::move(steps))
    , split_(g, dm)
{
    setWindowTitle(QStringLiteral("Çek Bölme İşlemi"));
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    auto caption = [this](const QString &text) {
        auto *l = new QLabel(text, this);
        setTouchFont(l, 13, true);
        return l;
    };
    checks_ = new QListWidget(this);
    tables_ = new QListWidget(this);
    sourceList_ = new QListWidget(this);
    targetList_ = new QListWidget(this);
    checks_->setObjectName(QStringLiteral("checks"));
    tables_->setObjectName(QStringLiteral("tables"));
    sourceList_->setObjectName(QStringLiteral("sourceLines"));
    targetList_->setObjectName(QStringLiteral("targetLines"));
    for (QListWidget *l : {checks_, tables_, sourceList_, targetList_})
        setTouchFont(l, 13);
    checks_->setMaximumHeight(150);
    tables_->setMaximumHeight(150);
    sourceList_->setMinimumSize(380, 300);
    targetList_->setMinimumSize(380, 300);
    arrows_ = makeSplitArrows(this);
    targetTotal_ = caption(QString());
    targetTable_ = caption(QString());
    grid->addWidget(caption(QStringLiteral("Bölünen Masa")), 0, 0);
    grid->addWidget(caption(QStringLiteral("Yeni Masa")), 0, 2);
    grid->addWidget(checks_, 1, 0);
    grid->addWidget(tables_, 1, 2);
    grid->addWidget(sourceList_, 2, 0);
    grid->addWidget(arrows_.box, 2, 1);
    grid->addWidget(targetList_, 2, 2);
    grid->addWidget(targetTable_, 3, 0);
    grid->addWidget(targetTotal_, 3, 2);
    v->addLayout(grid);
    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("&Böl"), 160, kTouchLarge,
                                               QStringLiteral("&Vazgeç"));
    connect(row.ok, &QPushButton::clicked, this, [this] { bol(); });
    connect(checks_, &QListWidget::currentRowChanged, this, [this](int r) { chooseCheck(r); });
    // The target table is set by a click on a row, not by the current row, so filling the list
    // never chooses a table.
    connect(tables_, &QListWidget::itemClicked, this, [this](QListWidgetItem *it) {
        split_.setTargetTable(it->text());
        refresh();
    });
    // Shared by the arrows and the line lists: toNew gives the direction, whole tells a full line
    // from a single step. Both line lists are redrawn after each move.
    auto moveTo = [this](bool toNew, bool whole) {
        if (toNew)
            split_.moveToTarget(sourceList_->currentRow(), whole);
        else
            split_.moveToSource(targetList_->currentRow(), whole);
        refresh();
    };
    connect(arrows_.oneToNew, &QPushButton::clicked, this, [moveTo] { moveTo(true, false); });
    connect(arrows_.lineToNew, &QPushButton::clicked, this, [moveTo] { moveTo(true, true); });
    connect(arrows_.oneBack, &QPushButton::clicked, this, [moveTo] { moveTo(false, false); });
    connect(arrows_.lineBack, &QPushButton::clicked, this, [moveTo] { moveTo(false, true); });
    // Clicking a line does the same as the single-step arrow of its side.
    connect(sourceList_, &QListWidget::itemClicked, this, [moveTo] { moveTo(true, false); });
    connect(targetList_, &QListWidget::itemClicked, this, [moveTo] { moveTo(false, false); });
    resize(980, 660);
}

void TFMasaBol::open(qint64 current)
{
    checkItems_ = split_.openChecks(department_);
    // clear() and setCurrentRow() would emit currentRowChanged and run chooseCheck() on rows still
    // being built. The block lasts to the end of the function, so the check is opened once, by the
    // explicit call below.
    QSignalBlocker block(checks_);
    checks_->clear();
    int at = 0;
    for (int i = 0; i < checkItems_.size(); ++i) {
        checks_->addItem(checkItems_[i].tableNo);
        if (checkItems_[i].fis == current)
            at = i;
    }
    tables_->clear();
    tables_->addItems(split_.freeTables(department_));
    checks_->setCurrentRow(at);
    // With no open checks this passes row 0 of an empty list; chooseCheck() then opens nothing and
    // only redraws.
    chooseCheck(at);
}

// Rows outside checkItems_, such as the -1 of an empty list, leave split_ as it was.
void TFMasaBol::chooseCheck(int row)
{
    if (row >= 0 && row < checkItems_.size())
        split_.open(checkItems_[row].fis);
    refresh();
}

void TFMasaBol::refresh()
{
    fillLineList(sourceList_, split_.sourceLines());
    fillLineList(targetList_, split_.targetLines());
    targetTotal_->setText(QStringLiteral("Yeni Çek Toplamı : ")
                          + mainpane::money(split_.targetTotal()));
    targetTable_->setText(split_.targetTable().isEmpty()
                              ? QString()
                              : QStringLiteral("Yeni Masa : ") + split_.targetTable());
}

void TFMasaBol::bol()
{
    // With no line moved there is nothing to split, so the button does nothing and shows no
    // message.
    if (split_.targetLines().isEmpty())
        return;
    if (split_.targetTable().isEmpty()) {
        g_.ui().ShowPosMessage(QStringLiteral("Lütfen Boş Bir Masa Seçiniz"), false, 16,
                               QStringLiteral("red"));
        return;
    }
    const QString from = split_.source().str(QStringLiteral("MASANO"));
    // Declining returns before commit(), with the moves still in split_, so the user can go on
    // from there.
    if (!g_.ui().ShowPosMessage(
            from + QStringLiteral(" Nolu Masanın ") + split_.targetTable()
                + QStringLiteral(" Nolu Masaya Bölme İşlemini Onaylıyor musunuz  ?"),
            true, 16, QStringLiteral("blue")))
        return;
    if (!split_.commit()) {
        // After a failed commit the check and table lists are read again and the same source check
        // is opened anew.
        open(split_.sourceFis());
        return;
    }
    // The send step may be unset, hence the test. The new check goes first, then the one it was
    // split from.
    if (steps_.send) {
        steps_.send(split_.targetFis());
        steps_.send(split_.sourceFis());
    }
    dm_.UnloadCheck();
    // accept() hides the dialog and emits its signals, but does not leave this function: the lines
    // below still run before an exec() call returns.
    accept();
    // Every line went to the new table: the old check gets its note and its close.
    if (split_.sourceLines().isEmpty())
        closeEmptiedSource(g_, dm_, steps_, split_.sourceFis(), 1);
    // closeEmptiedSource() was handed dm_, so the check is unloaded again whichever way the branch
    // went.
    dm_.UnloadCheck();
}

} // namespace zadu
