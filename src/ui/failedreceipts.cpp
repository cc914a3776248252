/*
 * Finds closed checks without a fiscal receipt, warns about them on the table map and lets the
 * cashier send them again. connectFailedReceipts ties the parts together: a timer refreshes the
 * badge, while a click on it or the menu option opens the list, after which the badge is counted
 * anew. The list reads its rows from FiscalReceipts, and resending opens a register for that one
 * attempt through the OpenFiscalRegister function. The gateway is held by reference throughout and
 * must outlive all of it.
 */
#include "failedreceipts.h"

#include "TFMain.h"
#include "TFMasaMap.h"
#include "touchstyle.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "devices/fiscalregister.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace zadu {

namespace {
// Nothing is opened here: the returned function opens the register each time it is called. It
// holds db by reference.
OpenFiscalRegister serialRegister(Gateway &db)
{
    return [&db]() -> std::unique_ptr<FiscalRegister> {
        return SerialFiscalRegister::fromTerminalSettings(db);
    };
}
} // namespace

// An empty open function is replaced by the serial register of the terminal's settings, so open_
// can be called without a test.
FailedReceiptsDialog::FailedReceiptsDialog(Gateway &db, OpenFiscalRegister open, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , open_(open ? std::move(open) : serialRegister(db))
{
    setWindowTitle(QStringLiteral("Gönderilemeyen Yazarkasa Fişleri"));
    auto *v = new QVBoxLayout(this);
    auto *note = new QLabel(
        QStringLiteral("Kapanmış fakat yazarkasa fişi kesilmemiş çekler. Yazarkasayı kontrol edip "
                       "\"Tekrar Gönder\" ile fişi kesiniz."));
    note->setWordWrap(true);
    v->addWidget(note);
    // The six columns must keep the order of the cells that refresh() fills in.
    grid_ = new QTableWidget(0, 6);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Fiş No"), QStringLiteral("Departman"),
                                      QStringLiteral("Masa"), QStringLiteral("Tutar"),
                                      QStringLiteral("Kapanış"), QStringLiteral("Durum")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(kTouchCompact);
    v->addWidget(grid_, 1);
    auto *h = new QHBoxLayout;
    resend_ = new QPushButton(QStringLiteral("&Tekrar Gönder"));
    auto *close = new QPushButton(QStringLiteral("&Kapat"));
    for (QPushButton *b : {resend_, close})
        b->setMinimumSize(140, kTouchDialog);
    h->addWidget(resend_);
    h->addStretch();
    h->addWidget(close);
    v->addLayout(h);
    connect(resend_, &QPushButton::clicked, this, &FailedReceiptsDialog::resendSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    resize(720, 420);
    refresh();
}

void FailedReceiptsDialog::refresh()
{
    try {
        rows_ = FiscalReceipts(db_).failed();
    } catch (const SqlFailure &e) {
        // An empty list is shown rather than rows that may no longer be true; it also disables the
        // resend button below.
        rows_.clear();
        db_.ReportError(e.message());
    }
    // Amounts are written the Turkish way: 1234.5 becomes "1.234,50".
    const QLocale loc(QLocale::Turkish, QLocale::Turkey);
    // Grid row i always stands for rows_[i]; resendSelected relies on this, so the grid must not
    // be sorted on its own.
    grid_->setRowCount(int(rows_.size()));
    for (int i = 0; i < rows_.size(); ++i) {
        const FailedReceipt &f = rows_.at(i);
        const QStringList cells {QString::number(f.receiptNo),
                                 f.department,
                                 f.table,
                                 loc.toString(f.total, 'f', 2),
                                 f.closedAt,
                                 f.state == FiscalState::Sending ? QStringLiteral("Gönderiliyor")
                                                                 : QStringLiteral("Gönderilemedi")};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells.at(c)));
    }
    // Selects the first check when none is current, so the button has something to work on at
    // once. A selection that survived the refresh is left alone.
    if (!rows_.isEmpty() && grid_->currentRow() < 0)
        grid_->selectRow(0);
    resend_->setEnabled(!rows_.isEmpty());
}

void FailedReceiptsDialog::resendSelected()
{
    const int row = grid_->currentRow();
    if (row < 0 || row >= rows_.size())
        return;
    // A copy, because rows_ is replaced by every refresh and the questions below may let other
    // events run.
    const FailedReceipt f = rows_.at(row);
    // A check another terminal is sending (or stopped sending halfway) goes again only
    // when the cashier has looked at the register.
    if (f.state == FiscalState::Sending
        && !db_.ui().AskConfirm(
            QStringLiteral("Bu Fiş Başka Bir Terminalden Gönderiliyor Olabilir; Yazarkasayı "
                           "Kontrol Ediniz. Yine de Gönderilsin mi ?")))
        return;
    try {
        // Opened inside the try, so a failure to open is handled like a failure to send. The
        // register is released at the end of the block, before an error is shown or the list is
        // read again.
        std::unique_ptr<FiscalRegister> reg = open_();
        QString why;
        // Taken is an ordinary result and not an exception: its reason comes back in why and is
        // shown as a warning.
        if (FiscalReceipts(db_).resend(*reg, f.fisCounter, f.state, &why)
            == FiscalReceipts::Resend::Taken)
            db_.ui().ShowWarning(why);
        else
            db_.ui().ShowPosMessage(QStringLiteral("Yazarkasa Fişi Gönderildi."), false, 16,
                                    QStringLiteral("green"));
    } catch (const OperationStopped &e) {
        db_.ui().ShowError(e.message() + QStringLiteral("\nYazarkasa Fişi Gönderilemedi."));
    } catch (const SqlFailure &e) {
        db_.ReportError(e.message());
    }
    // Read again after failures too, so that the list shows the state the attempt left behind.
    refresh();
}

FailedReceiptsBadge::FailedReceiptsBadge(Gateway &db, QWidget *map)
    : QPushButton(map)
    , db_(db)
{
    setStyleSheet(QStringLiteral(
        "background:#e65100;color:white;font-weight:bold;padding:8px;border-radius:6px"));
    setMinimumHeight(48);
    // The badge sits at the map's right edge and has to follow when the map changes its width.
    map->installEventFilter(this);
    hide();
}

void FailedReceiptsBadge::refresh()
{
    int n = 0;
    try {
        n = FiscalReceipts(db_).failedCount();
    } catch (const SqlFailure &) {
        // The badge cannot tell; say so on it instead of hiding the warning.
        setText(QStringLiteral("Yazarkasa Fişleri Okunamadı"));
        adjustSize();
        place();
        show();
        return;
    }
    // Nothing is missing, so the badge disappears, including one left over from a failed read.
    if (n == 0) {
        hide();
        return;
    }
    setText(QStringLiteral("Yazarkasa Fişi Kesilmemiş Çek: %1").arg(n));
    // The size must be settled before place(), which works from the badge's width. raise() then
    // puts it above the map's other children.
    adjustSize();
    place();
    show();
    raise();
}

// Example: on a map 1000 wide a badge of 260 goes to x = 1000 - 260 - 8 = 732. On a map narrower
// than the badge x stays at 0, so the start of the text remains visible.
void FailedReceiptsBadge::place()
{
    // Under the waiting-tickets badge, at the right edge of the map.
    if (QWidget *p = parentWidget())
        move(std::max(0, p->width() - width() - 8), 64);
}

bool FailedReceiptsBadge::eventFilter(QObject *o, QEvent *e)
{
    // The resize is only watched; it still goes on to the map.
    if (o == parentWidget() && e->type() == QEvent::Resize)
        place();
    return QPushButton::eventFilter(o, e);
}

std::unique_ptr<FailedReceiptsHookup> connectFailedReceipts(TFMain &w, Gateway &db,
                                                            OpenFiscalRegister open)
{
    auto hook = std::make_unique<FailedReceiptsHookup>();
    // The lambda below holds this plain pointer. It stays valid when the unique_ptr is handed to
    // the caller, since the object itself does not move, but not once the caller drops the result.
    FailedReceiptsHookup *h = hook.get();
    h->open = open ? std::move(open) : serialRegister(db);
    auto showList = [&db, &w, h] {
        FailedReceiptsDialog list(db, h->open, &w);
        list.exec();
        // A receipt may have been sent from the list, so the badge does not wait for the next
        // timer tick.
        if (h->badge)
            h->badge->refresh();
    };
    // Without a table map there is no badge and no timer; the list is then reached through the
    // option alone.
    if (w.map()) {
        h->badge = new FailedReceiptsBadge(db, w.map());
        QObject::connect(h->badge, &QPushButton::clicked, &w, showList);
        // A child of the badge, so the timer stops and goes away with it.
        h->timer = new QTimer(h->badge);
        h->timer->setInterval(5000);
        QObject::connect(h->timer, &QTimer::timeout, h->badge, &FailedReceiptsBadge::refresh);
        h->timer->start();
        // First shown after the login, once the schema is brought up to date.
        QObject::connect(&w, &TFMain::departmentApplied, h->badge, &FailedReceiptsBadge::refresh);
    }
    w.addOption(QStringLiteral("Yazarkasa Fişleri"), QString(), QString(), showList);
    return hook;
}

} // namespace zadu
