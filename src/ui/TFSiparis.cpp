/*
 * Shows order tickets that have not printed and lets staff act on them. The dialog copies the
 * queue's unprinted tickets into tickets_ and a grid, whose rows map back to ticket ids by
 * position. Its three action buttons take the selected id, call the queue, then reread the list.
 * The badge keeps no list of its own: its refresh() asks the database for the counts per table and
 * shows or hides the button accordingly.
 */
#include "TFSiparis.h"
#include "touchstyle.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "printing/printers.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

// ---- the list of waiting tickets -----------------------------------------------------

WaitingTicketsDialog::WaitingTicketsDialog(Gateway &db, TicketQueue &queue,
                                           const QString &department, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , queue_(queue)
    , department_(department)
{
    setWindowTitle(QStringLiteral("Bekleyen Sipariş Fişleri"));
    auto *v = new QVBoxLayout(this);
    auto *note = new QLabel(QStringLiteral(
        "Yazıcısına ulaşamayan fişler burada bekler; yazıcı açılınca kendiliğinden yazdırılır."));
    note->setWordWrap(true);
    v->addWidget(note);
    // The seven headings and the cells built in refresh() must stay in the same order, since they
    // are matched by position.
    grid_ = new QTableWidget(0, 7);
    grid_->setHorizontalHeaderLabels({QStringLiteral("Masa"), QStringLiteral("Yer"),
                                      QStringLiteral("Yazıcı"), QStringLiteral("Durum"),
                                      QStringLiteral("Deneme"), QStringLiteral("Saat"),
                                      QStringLiteral("Hata")});
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->horizontalHeader()->setStretchLastSection(true);
    grid_->verticalHeader()->setDefaultSectionSize(kTouchCompact);
    v->addWidget(grid_, 1);
    auto *h = new QHBoxLayout;
    auto button = [&](const QString &text) {
        auto *b = new QPushButton(text);
        b->setMinimumSize(140, kTouchDialog);
        h->addWidget(b);
        return b;
    };
    retry_ = button(QStringLiteral("Tekrar &Dene"));
    reroute_ = button(QStringLiteral("&Yönlendir"));
    discard_ = button(QStringLiteral("&Sil"));
    h->addStretch();
    QPushButton *close = button(QStringLiteral("&Kapat"));
    v->addLayout(h);
    connect(retry_, &QPushButton::clicked, this, &WaitingTicketsDialog::retrySelected);
    connect(reroute_, &QPushButton::clicked, this, &WaitingTicketsDialog::rerouteSelected);
    connect(discard_, &QPushButton::clicked, this, &WaitingTicketsDialog::discardSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // The list is editable, so a printer name that is not in it can be typed too. Cancelling gives
    // an empty string, which rerouteSelected() takes as no choice.
    askPrinter = [this](const QStringList &printers) {
        bool ok = false;
        const QString p = QInputDialog::getItem(this, QStringLiteral("Yazıcı Seçiniz"),
                                                QStringLiteral("Yazıcı"), printers, 0, true, &ok);
        return ok ? p : QString();
    };
    resize(900, 480);
    refresh();
}

// Rereads the queue and rebuilds the rows, following the selected ticket by id because its row may
// shift when others leave the list.
void WaitingTicketsDialog::refresh()
{
    // Has to come before tickets_ is replaced: selectedId() looks the current row up in the old
    // list.
    const qint64 keep = selectedId();
    tickets_ = queue_.unprinted(department_);
    grid_->setRowCount(int(tickets_.size()));
    for (int i = 0; i < tickets_.size(); ++i) {
        const TicketInfo &t = tickets_[i];
        const QStringList cells
            = {t.tableNo,
               t.kind == QLatin1String("SIPARIS") ? QString::number(t.place) : t.kind,
               t.printer,
               t.stateText(),
               QString::number(t.attempts),
               t.created.toString(QStringLiteral("HH:mm")),
               t.error};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
        // With no earlier selection the first row is taken. If the kept ticket has left the list,
        // no row matches and this loop selects nothing.
        if (t.id == keep || (keep == 0 && i == 0))
            grid_->selectRow(i);
    }
    grid_->resizeColumnsToContents();
}

// Relies on grid row i showing tickets_[i], so the grid must not be reordered on its own. Returns
// 0 when there is no valid row, and the callers stop on that.
qint64 WaitingTicketsDialog::selectedId() const
{
    const int row = grid_->currentRow();
    return row >= 0 && row < tickets_.size() ? tickets_[row].id : 0;
}

void WaitingTicketsDialog::retrySelected()
{
    const qint64 id = selectedId();
    if (!id)
        return;
    // Looks the ticket up again rather than using tickets_, as its state may have changed since
    // the last refresh().
    const std::optional<TicketInfo> t = TicketQueue::ticket(db_, id);
    // An uncertain ticket may already be on paper, so a second copy needs a person's consent and
    // goes through retry(). In the other cases, a failed lookup included, the id goes to
    // deliver().
    if (t && t->state == TicketState::Uncertain) {
        if (!db_.ui().AskConfirm(
                QStringLiteral("Bu fiş yazdırılmış olabilir. Yine de tekrar yazdırılsın mı?")))
            return;
        queue_.retry(id);
    } else {
        queue_.deliver(id);
    }
    refresh();
}

void WaitingTicketsDialog::rerouteSelected()
{
    const qint64 id = selectedId();
    if (!id)
        return;
    // An unset askPrinter counts as a cancelled choice; calling an empty std::function would
    // throw.
    const QString printer = askPrinter ? askPrinter(availablePrinters(db_)) : QString();
    if (printer.trimmed().isEmpty())
        return;
    queue_.reroute(id, printer.trimmed());
    refresh();
}

void WaitingTicketsDialog::discardSelected()
{
    const qint64 id = selectedId();
    if (!id)
        return;
    if (!db_.ui().AskConfirm(
            QStringLiteral("Fiş yazdırılmadan silinecek; mutfağa haber verdiniz mi?")))
        return;
    queue_.discard(id);
    refresh();
}

// ---- the badge over the table map ---------------------------------------------------

WaitingTicketsBadge::WaitingTicketsBadge(Gateway &db, std::function<QString()> department,
                                         QWidget *map)
    : QPushButton(map)
    , db_(db)
    , department_(std::move(department))
{
    setStyleSheet(QStringLiteral(
        "background:#c62828;color:white;font-weight:bold;padding:8px;border-radius:6px"));
    setMinimumHeight(48);
    // The badge floats over the map without a layout, so it watches the map's resize events to
    // keep its corner.
    map->installEventFilter(this);
    hide();
}

// Sums the counts and names the tables. With two tickets for table 12 and one for table 5 the text
// starts "Bekleyen Fiş: 3  (Masa 12, 5)": the names sort as text, so "12" precedes "5".
void WaitingTicketsBadge::refresh()
{
    const QString department = department_ ? department_() : QString();
    const QHash<QString, int> byTable = TicketQueue::waitingByTable(db_, department);
    int n = 0;
    QStringList tables;
    for (auto it = byTable.begin(); it != byTable.end(); ++it) {
        n += it.value();
        tables << it.key();
    }
    tables.sort();
    if (n == 0) {
        hide();
        return;
    }
    // What the printers said of themselves tells the staff what to fix ("Kağıt Bitti").
    const QStringList reasons = TicketQueue::printerReasons(db_, department);
    setText(
        QStringLiteral("Bekleyen Fiş: %1  (Masa %2)").arg(n).arg(tables.join(QStringLiteral(", ")))
        + (reasons.isEmpty() ? QString()
                             : QStringLiteral("  ") + reasons.join(QStringLiteral(", "))));
    // The size must be settled before place(), which works out the position from width().
    adjustSize();
    place();
    show();
    raise();
}

// Keeps the badge 8 pixels from the top and right edges. On a map 800 wide a 300 wide badge lands
// at x = 492; on a map 200 wide the result would be -108, so it is held at 0.
void WaitingTicketsBadge::place()
{
    if (QWidget *p = parentWidget())
        move(std::max(0, p->width() - width() - 8), 8);
}

bool WaitingTicketsBadge::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        place();
    // The event is passed on to the base class and not swallowed here, so the map still handles
    // its own resize.
    return QPushButton::eventFilter(o, e);
}

} // namespace zadu
