/*
 * Splits a check in two: split_ keeps both sides, and this dialog draws them and passes the moves
 * on. open has to succeed first; after each move refresh redraws both sides. bol then ends in one
 * of two ways: it loads the new check and closes, or it finishes the split, offers payment and
 * stays open for another split while the old check still has lines. vazgec leaves, cancelling a
 * split that has been started but not finished.
 */
#include "TFAdisyonBol.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/waiters.h"
#include "mainpanes.h"
#include "printing/checkprint.h"
#include "touchstyle.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFAdisyonBol::TFAdisyonBol(Gateway &g, TFDM &dm, TableOpSteps steps, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , dm_(dm)
    , steps_(std::move(steps))
    , split_(g, dm)
{
    setWindowTitle(QStringLiteral("Çek Bölme İşlemi"));
    auto *v = new QVBoxLayout(this);
    auto *grid = new QGridLayout;
    sourceBox_ = new CheckHeaderBox(QStringLiteral("Bölünen Çek"), this);
    targetBox_ = new CheckHeaderBox(QStringLiteral("Yeni Çek"), this);
    sourceList_ = new QListWidget(this);
    targetList_ = new QListWidget(this);
    for (QListWidget *l : {sourceList_, targetList_}) {
        setTouchFont(l, 13);
        l->setMinimumSize(380, 360);
    }
    sourceList_->setObjectName(QStringLiteral("sourceLines"));
    targetList_->setObjectName(QStringLiteral("targetLines"));
    arrows_ = makeSplitArrows(this);
    remaining_ = new QLabel(this);
    targetTotal_ = new QLabel(this);
    setTouchFont(remaining_, 14, true);
    setTouchFont(targetTotal_, 14, true);
    grid->addWidget(sourceBox_, 0, 0);
    grid->addWidget(targetBox_, 0, 2);
    grid->addWidget(sourceList_, 1, 0);
    grid->addWidget(arrows_.box, 1, 1);
    grid->addWidget(targetList_, 1, 2);
    grid->addWidget(remaining_, 2, 0);
    grid->addWidget(targetTotal_, 2, 2);
    v->addLayout(grid);
    // The cancel button gets its own handler, so it goes through the question in vazgec instead of
    // just closing.
    const DialogButtons row = addDialogButtons(*this, *v, QStringLiteral("&Böl"), 160, kTouchLarge,
                                               QStringLiteral("&Vazgeç"), [this] { vazgec(); });
    connect(row.ok, &QPushButton::clicked, this, [this] { bol(); });

    // A local that ends with the constructor, so each connection below captures its own copy. With
    // whole set the entire line moves, otherwise one unit of it: a line of 3 then becomes 2 and 1.
    auto moveTo = [this](bool toNew, bool whole) {
        QListWidget *l = toNew ? sourceList_ : targetList_;
        const int i = l->currentRow();
        if (toNew)
            split_.moveToTarget(i, whole);
        else
            split_.moveToSource(i, whole);
        refresh();
    };
    connect(arrows_.oneToNew, &QPushButton::clicked, this, [moveTo] { moveTo(true, false); });
    connect(arrows_.lineToNew, &QPushButton::clicked, this, [moveTo] { moveTo(true, true); });
    connect(arrows_.oneBack, &QPushButton::clicked, this, [moveTo] { moveTo(false, false); });
    connect(arrows_.lineBack, &QPushButton::clicked, this, [moveTo] { moveTo(false, true); });
    // A touch on a line moves one unit to the other side.
    connect(sourceList_, &QListWidget::itemClicked, this, [moveTo] { moveTo(true, false); });
    connect(targetList_, &QListWidget::itemClicked, this, [moveTo] { moveTo(false, false); });
    resize(980, 640);
}

// On false nothing has been drawn, and the dialog has no check to work on.
bool TFAdisyonBol::open(qint64 sourceFis)
{
    if (!split_.open(sourceFis))
        return false;
    refresh();
    return true;
}

QString TFAdisyonBol::waiterName(const Record &h)
{
    return WaiterName(g_, h.str(QStringLiteral("GARSONKODU")));
}

void TFAdisyonBol::refresh()
{
    sourceBox_->show(split_.source(), waiterName(split_.source()));
    // The new check may not exist yet, so its header is read only after hasTarget.
    if (split_.hasTarget())
        targetBox_->show(split_.target(), waiterName(split_.target()));
    else
        targetBox_->clear();
    fillLineList(sourceList_, split_.sourceLines());
    fillLineList(targetList_, split_.targetLines());
    remaining_->setText(QStringLiteral("Kalan : ") + mainpane::money(split_.remainingTotal()));
    targetTotal_->setText(QStringLiteral("Yeni Çek Toplamı : ")
                          + mainpane::money(split_.targetTotal()));
}

void TFAdisyonBol::bol()
{
    if (!split_.hasTarget() || split_.targetLines().isEmpty())
        return;
    Ui &ui = g_.ui();
    // Taken now because the steps further down still need these numbers after the check has been
    // unloaded or split_ reloaded.
    const qint64 source = split_.sourceFis();
    const qint64 target = split_.targetFis();
    const QString dept = split_.source().str(QStringLiteral("DEPKODU"));
    // The direct way needs both conditions: no print-and-leave mode for the department, and the
    // split form switched off. A missing setting counts as "0", which is off.
    if (!printAndLeaveMode(g_, dept)
        && g_.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Bol Formu Aktif"),
                          QStringLiteral("0"))
            == QLatin1String("0")) {
        // The old check is sent before dm_ lets go of the loaded one. Then the new check is
        // loaded, so that the step for persons, waiter and table finds it as the current one.
        if (steps_.send)
            steps_.send(source);
        dm_.UnloadCheck();
        dm_.LoadCheck(QString(), target);
        // Ends the dialog but not this function; the steps below still run.
        accept();
        if (steps_.changePersonsWaiterTable)
            steps_.changePersonsWaiterTable();
        // Every line went to the new check: the old one gets its note and its close
        // here too, or it would stay open on the table with nothing to pay.
        if (split_.sourceEmpty())
            closeEmptiedSource(g_, dm_, steps_, source, split_.splitNumber());
        return;
    }
    // Refusing here leaves the moved lines as they are, so the user can go on arranging them.
    if (!ui.ShowPosMessage(QStringLiteral("Çeki Yazıcıya Takıp ; Onaylayınız ..."), true, 16,
                           QStringLiteral("blue")))
        return;
    // When the split cannot be finished, the dialog stays open and neither payment nor sending is
    // offered.
    if (!split_.finishSplit())
        return;
    const bool pay = ui.ShowPosMessage(
        QStringLiteral("Yeni Oluşturulan Çek İçin Ödeme  Alınıp Kapatılsın mı?\nVazgec Sadece "
                       "Bölüp Yazdırır"),
        true, 16, QStringLiteral("blue"));
    try {
        if (pay && steps_.pay)
            steps_.pay(target);
        else if (!pay && steps_.send)
            steps_.send(target);
    } catch (...) {
        // The payment or the send shows its own failures; the split stands.
    }
    // The main screen's copy goes before the next split draws its new check.
    dm_.UnloadCheck();
    // Brings split_ up to date after the finished split, so the lines left on the old check can be
    // split again.
    split_.reload();
    refresh();
    if (!split_.sourceEmpty())
        return;
    // Passes one less than the current split number, for example 2 when splitNumber() gives 3. The
    // direct way above passes the number unchanged, as it has run neither finishSplit nor reload.
    closeEmptiedSource(g_, dm_, steps_, source, split_.splitNumber() - 1);
    accept();
}

void TFAdisyonBol::vazgec()
{
    // After a split nothing is undone: the screen just closes.
    if (split_.state() == CheckSplit::State::SplitDone || !split_.hasTarget()) {
        reject();
        return;
    }
    if (!g_.ui().ShowPosMessage(QStringLiteral("Çek Bölme İşleminden Çıkıyorsunuz.Emin misiniz?"),
                                true, 16, QStringLiteral("red")))
        return;
    // When cancelling fails the dialog stays open, redrawn from what split_ holds now.
    if (split_.cancel())
        reject();
    else
        refresh();
}

} // namespace zadu
