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

TFBekleyenFisler::TFBekleyenFisler(Gateway &db, TicketQueue &queue, const QString &department,
                                   QWidget *parent)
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
    connect(retry_, &QPushButton::clicked, this, &TFBekleyenFisler::retrySelected);
    connect(reroute_, &QPushButton::clicked, this, &TFBekleyenFisler::rerouteSelected);
    connect(discard_, &QPushButton::clicked, this, &TFBekleyenFisler::discardSelected);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    askPrinter = [this](const QStringList &printers) {
        bool ok = false;
        const QString p = QInputDialog::getItem(this, QStringLiteral("Yazıcı Seçiniz"),
                                                QStringLiteral("Yazıcı"), printers, 0, true, &ok);
        return ok ? p : QString();
    };
    resize(900, 480);
    refresh();
}

void TFBekleyenFisler::refresh()
{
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
        if (t.id == keep || (keep == 0 && i == 0))
            grid_->selectRow(i);
    }
    grid_->resizeColumnsToContents();
}

qint64 TFBekleyenFisler::selectedId() const
{
    const int row = grid_->currentRow();
    return row >= 0 && row < tickets_.size() ? tickets_[row].id : 0;
}

void TFBekleyenFisler::retrySelected()
{
    const qint64 id = selectedId();
    if (!id)
        return;
    const std::optional<TicketInfo> t = TicketQueue::ticket(db_, id);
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

void TFBekleyenFisler::rerouteSelected()
{
    const qint64 id = selectedId();
    if (!id)
        return;
    const QString printer = askPrinter ? askPrinter(availablePrinters(db_)) : QString();
    if (printer.trimmed().isEmpty())
        return;
    queue_.reroute(id, printer.trimmed());
    refresh();
}

void TFBekleyenFisler::discardSelected()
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
    map->installEventFilter(this);
    hide();
}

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
    adjustSize();
    place();
    show();
    raise();
}

void WaitingTicketsBadge::place()
{
    if (QWidget *p = parentWidget())
        move(std::max(0, p->width() - width() - 8), 8);
}

bool WaitingTicketsBadge::eventFilter(QObject *o, QEvent *e)
{
    if (o == parentWidget() && e->type() == QEvent::Resize)
        place();
    return QPushButton::eventFilter(o, e);
}

// ---- "Adisyonu Tekrar Yazdir" -----------------------------------------------------------

TFAdsYazdir::TFAdsYazdir(CheckPrinting &checks, TFDM &dm, QWidget *parent)
    : QDialog(parent)
    , checks_(checks)
    , dm_(dm)
{
    setWindowTitle(QStringLiteral("Adisyonu Tekrar Yazdir"));
    auto *v = new QVBoxLayout(this);
    auto *label = new QLabel(QStringLiteral("Kartı Okutunuz...."));
    QFont f = label->font();
    f.setPointSize(16);
    label->setFont(f);
    v->addWidget(label);
    card_ = new QLineEdit;
    card_->setFont(f);
    card_->setMinimumHeight(48);
    v->addWidget(card_);
    auto *g = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),  QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"),  QStringLiteral("2"),
           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("Sil")};
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = new QPushButton(keys[i]);
        b->setFont(f);
        b->setMinimumSize(80, kTouchLarge);
        g->addWidget(b, i / 3, i % 3);
        keys_ << b;
        const QString k = keys[i];
        connect(b, &QPushButton::clicked, this, [this, k] {
            if (k == QLatin1String("Sil"))
                card_->backspace();
            else
                card_->insert(k);
            card_->setFocus();
        });
    }
    v->addLayout(g);
    auto *h = new QHBoxLayout;
    auto *go = new QPushButton(QStringLiteral("&Tekrar Yazdır"));
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"));
    for (QPushButton *b : {go, cancel}) {
        b->setFont(f);
        b->setMinimumHeight(kTouchLarge);
        h->addWidget(b);
    }
    keys_ << go << cancel;
    v->addLayout(h);
    connect(go, &QPushButton::clicked, this, &TFAdsYazdir::start);
    connect(card_, &QLineEdit::returnPressed, this, &TFAdsYazdir::start);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QPushButton *TFAdsYazdir::key(const QString &text) const
{
    for (QPushButton *b : keys_)
        if (b->text() == text)
            return b;
    return nullptr;
}

void TFAdsYazdir::start()
{
    last_ = checks_.Reprint(dm_, card_->text());
    if (last_ == CheckPrinting::ReprintResult::Printed)
        accept();
    else
        card_->selectAll();
}

} // namespace zadu
