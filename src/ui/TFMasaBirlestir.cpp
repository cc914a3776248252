/*
 * Builds a dialog with two lists side by side that either moves an open check to a free table or
 * merges it into another open check. The lists are read through ops_, and the checks behind them
 * are kept in the same order as the rows, so a row number doubles as an index. confirm() takes the
 * two current rows, asks ops_ for a refusal text, asks the user, and only then has ops_ write.
 * Success stores the surviving check in result_ and accepts; failure reads both lists again and
 * leaves the dialog open.
 */
#include "TFMasaBirlestir.h"

#include "check/session.h"
#include "checkdialogkeys.h"
#include "db/gateway.h"
#include "mainpanes.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFMasaBirlestir::TFMasaBirlestir(Gateway &g, Session &login, Mode mode, qint64 current,
                                 QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , login_(login)
    , mode_(mode)
    , ops_(g, login)
{
    setWindowTitle(QStringLiteral("Masa Birleştir"));
    auto *v = new QVBoxLayout(this);
    v->addWidget(titleLabel(mode == Mode::Transfer ? QStringLiteral("Masa Transfer")
                                                   : QStringLiteral("Masa Birleştirme"),
                            this));
    auto *h = new QHBoxLayout;
    // Builds one titled column. The list and chooser members are set through the parameters;
    // passing null for dep leaves the chooser member null, which department() relies on.
    auto group = [this, h](const QString &title, QListWidget *&list, QComboBox **dep) {
        auto *box = new QGroupBox(title, this);
        setTouchFont(box, 13, true);
        auto *bv = new QVBoxLayout(box);
        if (dep) {
            *dep = new QComboBox(box);
            setTouchFont(*dep, 13);
            (*dep)->setMinimumHeight(kTouchCompact);
            bv->addWidget(*dep);
        }
        list = new QListWidget(box);
        setTouchFont(list, 14);
        list->setMinimumSize(300, 360);
        bv->addWidget(list);
        h->addWidget(box);
    };
    // Merge mode has no choosers, so both of its lists come from the login's department.
    const bool choosers = mode == Mode::Transfer && ops_.departmentChoosersShown();
    group(QStringLiteral("ILK MASA"), first_, choosers ? &firstDep_ : nullptr);
    group(QStringLiteral("SON MASA"), second_, choosers ? &secondDep_ : nullptr);
    first_->setObjectName(QStringLiteral("first"));
    second_->setObjectName(QStringLiteral("second"));
    v->addLayout(h);
    const DialogButtons row = addDialogButtons(
        *this, *v,
        mode == Mode::Transfer ? QStringLiteral("Aktarımı &Onayla") : QStringLiteral("&Onayla"),
        200, kTouchLarge, QStringLiteral("&Vazgeç"));
    confirm_ = row.ok;
    connect(confirm_, &QPushButton::clicked, this, [this] { confirm(); });
    if (choosers) {
        for (QComboBox *c : {firstDep_, secondDep_}) {
            for (const auto &d : ops_.transferDepartments())
                c->addItem(d.code + QStringLiteral(" ") + d.name, d.code);
            // findData() gives -1 when the login's department is not among the choices; qMax then
            // picks the first entry.
            c->setCurrentIndex(qMax(0, c->findData(login_.department)));
        }
        // Connected only after the choosers are filled and positioned, as those steps change the
        // index too and would fill the lists early. Passing 0 asks for no particular check.
        connect(firstDep_, &QComboBox::currentIndexChanged, this, [this] { fillFirst(0); });
        connect(secondDep_, &QComboBox::currentIndexChanged, this, [this] { fillSecond(); });
    }
    fillFirst(current);
    fillSecond();
    resize(720, 560);
}

// Falls back on the login's department when the chooser is null or has no current entry.
QString TFMasaBirlestir::department(QComboBox *c) const
{
    return c && c->currentIndex() >= 0 ? c->currentData().toString() : login_.department;
}

// Reads the open checks again and positions the list on the check numbered current. With checks
// 11, 12 and 15 and current 12, row 1 is chosen; an unknown number gives row 0, and an empty list
// gets no current row.
void TFMasaBirlestir::fillFirst(qint64 current)
{
    firstChecks_ = ops_.openChecks(department(firstDep_));
    first_->clear();
    int at = 0;
    for (int i = 0; i < firstChecks_.size(); ++i) {
        const auto &c = firstChecks_[i];
        first_->addItem(c.tableNo + QStringLiteral("   ") + mainpane::money(c.total));
        if (c.fis == current)
            at = i;
    }
    if (!firstChecks_.isEmpty())
        first_->setCurrentRow(at);
}

// In transfer mode the rows are bare table names, which confirm() reads back from the item text,
// and secondChecks_ stays empty. In merge mode the rows carry a total as well, so confirm() goes
// by the index into secondChecks_ instead.
void TFMasaBirlestir::fillSecond()
{
    second_->clear();
    if (mode_ == Mode::Transfer) {
        second_->addItems(ops_.freeTables(department(secondDep_)));
    } else {
        secondChecks_ = ops_.openChecks(login_.department);
        for (const auto &c : secondChecks_)
            second_->addItem(c.tableNo + QStringLiteral("   ") + mainpane::money(c.total));
    }
    if (second_->count() > 0)
        second_->setCurrentRow(0);
}

void TFMasaBirlestir::confirm()
{
    Ui &ui = g_.ui();
    const int i = first_->currentRow(), j = second_->currentRow();
    // currentRow() is -1 in an empty list, so confirming with nothing to choose does nothing.
    if (i < 0 || i >= firstChecks_.size() || j < 0)
        return;
    const auto &from = firstChecks_[i];
    if (mode_ == Mode::Transfer) {
        const QString table = second_->item(j)->text();
        const QString dep = department(secondDep_);
        const QString refusal = ops_.transferRefusal(from, dep, table);
        if (!refusal.isEmpty()) {
            ui.ShowPosMessage(refusal, false, 16, QStringLiteral("red"));
            return;
        }
        if (!ui.ShowPosMessage(
                from.tableNo + QStringLiteral(" Nolu Masa ") + table
                    + QStringLiteral(" Nolu Masaya Transfer Edilecektir ; Onaylıyor musunuz ?"),
                true, 16, QStringLiteral("blue")))
            return;
        if (ops_.transferTable(from, dep, table)) {
            result_ = from.fis;
            accept();
            return;
        }
        // The check number is passed by value, so it survives fillFirst() replacing firstChecks_.
        // The reference from is no longer valid after this call.
        fillFirst(from.fis);
        fillSecond();
        return;
    }
    if (j >= secondChecks_.size())
        return;
    const auto &into = secondChecks_[j];
    const QString refusal = ops_.mergeRefusal(from, into);
    if (!refusal.isEmpty()) {
        ui.ShowPosMessage(refusal, false, 16, QStringLiteral("red"));
        return;
    }
    if (!ui.ShowPosMessage(
            from.tableNo + QStringLiteral(" Nolu Masa ") + into.tableNo
                + QStringLiteral(" Nolu Masa İle Birleştirilecek ; Onaylıyor musunuz ?"),
            true, 16, QStringLiteral("blue")))
        return;
    if (ops_.mergeChecks(from, into)) {
        // A merge leaves the target check as the result, whereas a transfer keeps the number of
        // the check that moved.
        result_ = into.fis;
        accept();
        return;
    }
    fillFirst(from.fis);
    fillSecond();
}

} // namespace zadu
