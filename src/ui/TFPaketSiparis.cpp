/*
 * Takes a delivery order on a non-modal screen: customer data and a note go into the header of the
 * open check, and products from the customer's earlier orders can be added to it. DeliveryOrders
 * does the work, while this class moves data between it, the header in TFDM and the widgets. The
 * boxes write to the header as the user types, and showHeader() fills them from it with loading_
 * set to stop the echo. Button actions go through run(), which turns exceptions into messages. The
 * order ends once, by continuing or cancelling; finished_ records that, and the continued or
 * cancelled callback tells the opener.
 */
#include "TFPaketSiparis.h"

#include "TFRestRNot.h"
#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "delivery/deliveryorders.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// Turkish notation with two decimals: 1234.5 becomes 1.234,50.
QString money(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

} // namespace

// The widgets are created without a parent; adding them to the layout of this dialog gives them
// one and with it an owner.
TFPaketSiparis::TFPaketSiparis(Gateway &g, TFDM &dm, DeliveryOrders &orders, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , dm_(dm)
    , orders_(orders)
{
    setWindowTitle(QStringLiteral("Paket Sipariş Alma"));
    setModal(false);
    status_ = new QLabel;
    status_->setObjectName(QStringLiteral("status"));
    status_->setStyleSheet(QStringLiteral("font-size: 16pt; font-weight: bold; color: navy;"));
    table_ = new QLabel;
    table_->setObjectName(QStringLiteral("table"));
    customer_ = new QLabel;
    customer_->setObjectName(QStringLiteral("customer"));
    result_ = new QLabel;
    result_->setObjectName(QStringLiteral("result"));

    auto *form = new QFormLayout;
    // The first text of each pair is the header column. It also serves as the object name and as
    // the key for field().
    const QList<std::pair<QString, QString>> columns {
        {QStringLiteral("MUSTERIKODU"), QStringLiteral("Müşteri Kodu / Tel")},
        {QStringLiteral("FUNVANI"), QStringLiteral("Ünvanı")},
        {QStringLiteral("FADRESI1"), QStringLiteral("Adres 1")},
        {QStringLiteral("FADRESI2"), QStringLiteral("Adres 2")},
        {QStringLiteral("FVD"), QStringLiteral("Vergi Dairesi")},
        {QStringLiteral("FVDNO"), QStringLiteral("Vergi No")}};
    for (const auto &[column, caption] : columns) {
        auto *e = new QLineEdit;
        e->setObjectName(column);
        // textChanged fires for setText() as well as for typing, so loading_ has to tell them
        // apart. Text typed while no check is open is not stored. The column is captured by value,
        // as the list of pairs ends with the constructor.
        connect(e, &QLineEdit::textChanged, this, [this, column](const QString &t) {
            if (!loading_ && dm_.hasCheck())
                dm_.header().set(column, t);
        });
        fields_.append({column, e});
        form->addRow(caption, e);
    }
    notes_ = new QComboBox;
    notes_->setObjectName(QStringLiteral("cbNotlar"));
    notes_->setEditable(true);
    connect(notes_, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        // At most 50 characters are stored: of a note of 60 the box still shows all, but the
        // header holds the first 50, and the next showHeader() shows those. An unchanged note is
        // not written again.
        if (!loading_ && dm_.hasCheck() && dm_.header().str(QStringLiteral("ACIKLAMA")) != t)
            dm_.header().set(QStringLiteral("ACIKLAMA"), t.left(50));
    });
    auto *editNotes = new QPushButton(QStringLiteral("..."));
    editNotes->setObjectName(QStringLiteral("editNotes"));
    connect(editNotes, &QPushButton::clicked, this, [this] {
        TFRestRNot d(orders_.notesFile(), this);
        d.exec();
        // clear() empties the edit line along with the choices, so the note is set aside and put
        // back; it need not be one of the choices.
        const QString now = notes_->currentText();
        notes_->clear();
        notes_->addItems(orders_.noteChoices());
        notes_->setCurrentText(now);
    });
    auto *noteRow = new QHBoxLayout;
    noteRow->addWidget(notes_, 1);
    noteRow->addWidget(editNotes);
    form->addRow(QStringLiteral("Notlar"), noteRow);

    // Makes a button whose action runs inside run(), so the actions themselves can throw. The
    // function is copied into the handler because it has to outlive the constructor.
    const auto button = [this](const QString &caption, const std::function<void()> &fn) {
        auto *b = new QPushButton(caption);
        b->setMinimumHeight(44);
        connect(b, &QPushButton::clicked, this, [this, fn] { run(fn); });
        return b;
    };
    auto *accountButtons = new QHBoxLayout;
    // The boxes do not follow the header by themselves, so showHeader() comes after the call that
    // reads the account.
    accountButtons->addWidget(button(QStringLiteral("&Oku"), [this] {
        orders_.readAccount();
        showHeader();
    }));
    accountButtons->addWidget(button(QStringLiteral("Bu Adresi Kaydet"),
                                     [this] { result_->setText(orders_.saveAddress()); }));
    accountButtons->addWidget(button(QStringLiteral("Listeden Seç"), [this] { pickAccount(); }));

    history_ = new QTableWidget;
    history_->setObjectName(QStringLiteral("history"));
    history_->setSelectionBehavior(QAbstractItemView::SelectRows);
    history_->setSelectionMode(QAbstractItemView::SingleSelection);
    history_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    history_->verticalHeader()->hide();
    // Not made by the button helper, so it calls run() itself. The double click has already made
    // its row the current one, which is what addSelected() reads.
    connect(history_, &QTableWidget::cellDoubleClicked, this,
            [this] { run([this] { addSelected(); }); });
    auto *historyButtons = new QHBoxLayout;
    historyButtons->addWidget(
        button(QStringLiteral("&Son Siparişler"), [this] { fillLastOrders(); }));
    historyButtons->addWidget(
        button(QStringLiteral("&En Çok İstenenler"), [this] { fillMostOrdered(); }));
    historyButtons->addWidget(
        button(QStringLiteral("Seçili Kalemi Siparişe Ekle"), [this] { addSelected(); }));

    auto *endButtons = new QHBoxLayout;
    endButtons->addStretch();
    endButtons->addWidget(button(QStringLiteral("&Siparişe Devam"), [this] { finish(true); }));
    endButtons->addWidget(button(QStringLiteral("&Vazgeç"), [this] { finish(false); }));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(status_);
    auto *top = new QHBoxLayout;
    top->addWidget(table_);
    // The name takes the rest of the row, whatever its length when a call sets it.
    customer_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(customer_, 1);
    lay->addLayout(top);
    lay->addLayout(form);
    lay->addLayout(accountButtons);
    lay->addWidget(result_);
    lay->addLayout(historyButtons);
    lay->addWidget(history_, 1);
    lay->addLayout(endButtons);
    resize(820, 700);

    notes_->addItems(orders_.noteChoices());
    showHeader();
}

// Finds the box by its exact column name; null for a column that has no box here.
QLineEdit *TFPaketSiparis::field(const QString &column) const
{
    for (const auto &[c, e] : fields_)
        if (c == column)
            return e;
    return nullptr;
}

// Stands between the actions and Qt's event loop, which exceptions must not cross. A stopped
// operation is shown as a red message; an SQL failure is reported and shown as an error. Other
// exception types pass through.
void TFPaketSiparis::run(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const OperationStopped &e) {
        g_.ui().ShowPosMessage(e.message(), false, 16, QStringLiteral("red"));
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        g_.ui().ShowError(e.message());
    }
}

// Copies the header into the widgets; without an open check they stay as they are.
void TFPaketSiparis::showHeader()
{
    if (!dm_.hasCheck())
        return;
    const Record &h = dm_.header();
    table_->setText(QStringLiteral("Masa : ") + h.str(QStringLiteral("MASANO")));
    // Without the flag, each setText() below would fire its handler and write to the header while
    // it is still being read.
    loading_ = true;
    for (const auto &[c, e] : fields_)
        e->setText(h.str(c));
    notes_->setCurrentText(h.str(QStringLiteral("ACIKLAMA")));
    loading_ = false;
    // The name comes from the account, not from the header, and the label is emptied when no
    // account is found for the id.
    const auto a = orders_.accountById(h.integer(QStringLiteral("MUSTERIID")));
    customer_->setText(a ? QStringLiteral("Müşteri : ") + a->name : QString());
}

// Starts the screen for an incoming call. The history is emptied because it belongs to the
// customer before; if takeCall() throws, the lines after it are skipped and the old content stays.
void TFPaketSiparis::takeCall(const QString &line, const QString &number)
{
    run([&] {
        status_->setText(orders_.takeCall(line, number));
        showHeader();
        history_->clear();
        // clear() removes the cells but not the rows, which would remain as blank lines.
        history_->setRowCount(0);
    });
}

// Fills the history with single order lines. The grid is shared with fillMostOrdered(), so
// columns, headers and rows are all set again each time.
void TFPaketSiparis::fillLastOrders()
{
    const QList<HistoryLine> rows = orders_.lastOrders();
    history_->clear();
    history_->setColumnCount(7);
    history_->setHorizontalHeaderLabels({QStringLiteral("Tarih"), QStringLiteral("Garson"),
                                         QStringLiteral("Kasiyer"), QStringLiteral("Miktar"),
                                         QStringLiteral("Fiyat"), QStringLiteral("Ürün"),
                                         QStringLiteral("Kodu")});
    history_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const HistoryLine &l = rows[i];
        const QStringList cells {
            QLocale(QLocale::Turkish).toString(l.date.date(), QStringLiteral("dd.MM.yyyy")),
            l.waiter,
            l.cashier,
            QLocale(QLocale::Turkish).toString(l.quantity),
            money(l.unitPrice),
            l.product,
            l.productCode};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            // The product id sits on every cell, whatever the columns are; addSelected() takes it
            // from column 0 and so works for both lists.
            item->setData(Qt::UserRole, l.stokId);
            history_->setItem(i, c, item);
        }
    }
    history_->resizeColumnsToContents();
    // Shows the number of the customer's checks, not the number of lines listed.
    result_->setText(QString::number(orders_.customerCheckCount()) + QStringLiteral(" Adisyon"));
}

// Fills the same grid with one row per product entry: last date, total quantity and lowest price.
// The result label is left alone.
void TFPaketSiparis::fillMostOrdered()
{
    const QList<HistoryProduct> rows = orders_.mostOrdered();
    history_->clear();
    history_->setColumnCount(5);
    history_->setHorizontalHeaderLabels({QStringLiteral("Son Tarih"), QStringLiteral("Ürün"),
                                         QStringLiteral("Kodu"), QStringLiteral("Toplam Miktar"),
                                         QStringLiteral("En Düşük Fiyat")});
    history_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const HistoryProduct &p = rows[i];
        const QStringList cells {
            QLocale(QLocale::Turkish).toString(p.lastDate.date(), QStringLiteral("dd.MM.yyyy")),
            p.product, p.productCode, QLocale(QLocale::Turkish).toString(p.quantity),
            money(p.lowestPrice)};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, p.stokId);
            history_->setItem(i, c, item);
        }
    }
    history_->resizeColumnsToContents();
}

// Adds the product of the current history row to the order. Nothing happens without a current row
// or when its first cell has no item, and the label stays unchanged if the product was not added.
void TFPaketSiparis::addSelected()
{
    const int row = history_->currentRow();
    if (row < 0 || !history_->item(row, 0))
        return;
    if (orders_.addHistoryProduct(history_->item(row, 0)->data(Qt::UserRole).toLongLong()))
        result_->setText(QStringLiteral("Siparişe Eklendi"));
}

// Lets the user pick an account from a modal list and makes it the customer of the order.
void TFPaketSiparis::pickAccount()
{
    const QList<DeliveryAccount> accounts = orders_.accounts();
    QDialog d(this);
    d.setWindowTitle(QStringLiteral("Cari Kartlar"));
    auto *list = new QListWidget;
    list->setObjectName(QStringLiteral("accounts"));
    for (const DeliveryAccount &a : accounts) {
        auto *item = new QListWidgetItem(a.code + QStringLiteral(" / ") + a.name
                                         + QStringLiteral(" / ") + a.address1);
        // The id travels with the item, since two accounts may show the same text.
        item->setData(Qt::UserRole, a.id);
        list->addItem(item);
    }
    auto *ok = new QPushButton(QStringLiteral("&Seç"));
    auto *no = new QPushButton(QStringLiteral("&Vazgeç"));
    connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
    connect(no, &QPushButton::clicked, &d, &QDialog::reject);
    connect(list, &QListWidget::itemDoubleClicked, &d, &QDialog::accept);
    auto *lay = new QVBoxLayout(&d);
    lay->addWidget(list);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(no);
    lay->addLayout(row);
    d.resize(520, 420);
    // The dialog lives on the stack and owns the list, so the selection can still be read after
    // exec(). Accepting without a selected account changes nothing.
    if (d.exec() != QDialog::Accepted || !list->currentItem())
        return;
    orders_.chooseAccount(list->currentItem()->data(Qt::UserRole).toLongLong());
    showHeader();
}

// Ends the order from one of the two bottom buttons. If continueOrder() or cancel() throws, run()
// shows the message and the screen stays open, as finished_ is not yet set.
void TFPaketSiparis::finish(bool keep)
{
    if (keep) {
        if (!orders_.continueOrder())
            return; // the gateway has reported why; the screen stays
    } else {
        orders_.cancel();
    }
    // Must be set before close(), because closeEvent() would otherwise cancel an order that has
    // just been continued, or cancel it twice.
    finished_ = true;
    close();
    if (keep && continued)
        continued();
    if (!keep && cancelled)
        cancelled();
}

void TFPaketSiparis::closeEvent(QCloseEvent *e)
{
    // Closing the window is "&Vazgeç".
    if (!finished_) {
        // Set before the cancel, so a failing cancel does not hold the window open: run() shows
        // the error, the callback is still made and the window closes.
        finished_ = true;
        run([this] { orders_.cancel(); });
        if (cancelled)
            cancelled();
    }
    // Not QDialog's, which would reject (close again) and keep the window.
    QWidget::closeEvent(e);
}

// Esc arrives here. Going through close() makes it pass closeEvent(), so the order is cancelled as
// with the window's close button.
void TFPaketSiparis::reject()
{
    close();
}

} // namespace zadu
