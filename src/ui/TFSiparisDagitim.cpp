/*
 * Lets staff start courier trips, load packets onto them, record returns and print reports as text
 * on screen. CourierTrips does the work on the data; this dialog gathers input, calls it and
 * reloads the lists. The trip selected in the table is the shared context: the packet list,
 * assigning and deleting all start from selectedTrip(). Trip and packet ids travel in Qt::UserRole
 * of the items. Actions go through run(), which turns stops and SQL failures into messages.
 */
#include "TFSiparisDagitim.h"
#include "screenhelpers.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "delivery/couriertrips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

TFSiparisDagitim::TFSiparisDagitim(Gateway &g, CourierTrips &trips, const QString &currentWaiter,
                                   QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , logic_(trips)
{
    setWindowTitle(QStringLiteral("Sipariş Dağıtım"));
    // Buttons made here run their action inside run(), so the exceptions it handles do not escape
    // into Qt's event loop. The action is captured by copy because the click comes after this
    // constructor has returned.
    const auto button = [this](const QString &caption, const std::function<void()> &fn) {
        auto *b = new QPushButton(caption);
        b->setMinimumHeight(40);
        connect(b, &QPushButton::clicked, this, [this, fn] { run(fn); });
        return b;
    };

    trips_ = new QTableWidget;
    trips_->setObjectName(QStringLiteral("trips"));
    trips_->setColumnCount(9);
    trips_->setHorizontalHeaderLabels(
        {QStringLiteral("Dağıtıcı"), QStringLiteral("Tarih"), QStringLiteral("Çıkış"),
         QStringLiteral("Baş. Km"), QStringLiteral("Dönüş"), QStringLiteral("Bitiş Km"),
         QStringLiteral("Toplam"), QStringLiteral("Araç"), QStringLiteral("Açıklama")});
    trips_->setSelectionBehavior(QAbstractItemView::SelectRows);
    trips_->setSelectionMode(QAbstractItemView::SingleSelection);
    trips_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    trips_->verticalHeader()->hide();
    connect(trips_, &QTableWidget::currentCellChanged, this, [this] { showTripChecks(); });
    onTheRoad_ = new QCheckBox(QStringLiteral("Sadece Dağıtımdakileri Göster"));
    connect(onTheRoad_, &QCheckBox::toggled, this, [this] { run([this] { refresh(); }); });

    courier_ = new QComboBox;
    courier_->setObjectName(QStringLiteral("courier"));
    for (const auto &[code, name] : logic_.couriers())
        courier_->addItem(code + QStringLiteral(" : ") + name, code);
    // findData() gives -1 for a waiter who is not among the couriers; max() turns that into 0, the
    // first courier.
    courier_->setCurrentIndex(std::max(0, courier_->findData(currentWaiter)));
    vehicle_ = new QLineEdit;
    vehicle_->setObjectName(QStringLiteral("ARACNO"));
    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("ACIKLAMA"));
    auto *newForm = new QFormLayout;
    newForm->addRow(QStringLiteral("Dağıtıcı"), courier_);
    newForm->addRow(QStringLiteral("Araç No"), vehicle_);
    newForm->addRow(QStringLiteral("Açıklama"), note_);
    auto *newBox = new QGroupBox(QStringLiteral("Yeni Dağıtım"));
    auto *newLay = new QVBoxLayout(newBox);
    newLay->addLayout(newForm);
    newLay->addWidget(button(QStringLiteral("&Yeni Dağıtım"), [this] {
        // The new trip has no row until refresh() has reloaded the table, so it can be selected
        // only after that.
        const qint64 id
            = logic_.startTrip(courier_->currentData().toString(), vehicle_->text(), note_->text());
        refresh();
        selectTrip(id);
    }));

    km_ = new QLineEdit;
    km_->setObjectName(QStringLiteral("BITISKM"));
    returnAt_ = new QLabel;
    returnAt_->setObjectName(QStringLiteral("returnAt"));
    auto *backBox = new QGroupBox(QStringLiteral("Dönüş"));
    auto *backLay = new QFormLayout(backBox);
    backLay->addRow(button(QStringLiteral("Döndüm !"),
                           [this] {
                               // The trip is fixed at this touch. Selecting another row before
                               // "&Kaydet" does not change which trip the kilometres are saved
                               // for.
                               returning_ = selectedTrip();
                               if (!returning_)
                                   return;
                               returnAt_->setText(
                                   g_.clock().now().time().toString(QStringLiteral("HH:mm")));
                               km_->setFocus();
                           }),
                    returnAt_);
    backLay->addRow(QStringLiteral("Dönüş Km"), km_);
    backLay->addRow(button(QStringLiteral("&Kaydet"), [this] {
        if (!returning_)
            return;
        bool ok = false;
        const double km = QLocale(QLocale::Turkish).toDouble(km_->text().trimmed(), &ok);
        logic_.saveReturn(returning_, ok ? km : km_->text().trimmed().toDouble());
        // Reset after a successful save, so a second touch of "&Kaydet" does nothing. If
        // saveReturn() throws, this is skipped and both the trip and the typed kilometres stay for
        // another try.
        returning_ = 0;
        returnAt_->clear();
        km_->clear();
        refresh();
    }));
    backLay->addRow(button(QStringLiteral("Dağıtımı Sil"), [this] {
        const qint64 id = selectedTrip();
        if (id && g_.ui().AskConfirm(QStringLiteral("Dağıtım Silinsin mi ?"))) {
            logic_.removeTrip(id);
            refresh();
        }
    }));

    unsent_ = new QListWidget;
    unsent_->setObjectName(QStringLiteral("unsent"));
    tripChecks_ = new QListWidget;
    tripChecks_->setObjectName(QStringLiteral("tripChecks"));
    // Shared by the double click and the button below. It needs both a selected trip and a current
    // packet, otherwise it does nothing.
    const auto assignSelected = [this] {
        const qint64 trip = selectedTrip();
        if (!trip || !unsent_->currentItem())
            return;
        logic_.assign(unsent_->currentItem()->data(Qt::UserRole).toLongLong(), trip);
        // takeItem() hands ownership to the caller, hence the delete. It comes after assign(), so
        // a packet whose assignment throws stays in the list.
        delete unsent_->takeItem(unsent_->currentRow());
        refresh();
        selectTrip(trip);
    };
    connect(unsent_, &QListWidget::itemDoubleClicked, this,
            [this, assignSelected] { run(assignSelected); });
    auto *packets = new QGroupBox(QStringLiteral("Paketler"));
    auto *packetLay = new QVBoxLayout(packets);
    // This button is what fills the unsent list; refresh() leaves it alone. A packet taken off a
    // trip therefore does not show up here until the list is opened again.
    packetLay->addWidget(button(QStringLiteral("Gönderilmemiş Sipariş Listesini Aç"), [this] {
        unsent_->clear();
        for (const DeliveryCheck &c : logic_.unsentChecks()) {
            auto *item = new QListWidgetItem(c.caption());
            item->setData(Qt::UserRole, c.fisCounter);
            unsent_->addItem(item);
        }
    }));
    packetLay->addWidget(unsent_);
    packetLay->addWidget(
        button(QStringLiteral("Seçili Paketi Dağıtımcının Listesine Aktar"), assignSelected));
    packetLay->addWidget(new QLabel(QStringLiteral("Dağıtımdaki Paketler")));
    packetLay->addWidget(tripChecks_);
    packetLay->addWidget(button(QStringLiteral("Paketi Dağıtımdan Çıkar"), [this] {
        const qint64 trip = selectedTrip();
        if (!tripChecks_->currentItem())
            return;
        logic_.unassign(tripChecks_->currentItem()->data(Qt::UserRole).toLongLong());
        refresh();
        selectTrip(trip);
    }));

    // The distribution reports, shown as text.
    auto *from = new QDateEdit(g_.clock().now().date());
    from->setObjectName(QStringLiteral("reportFrom"));
    from->setCalendarPopup(true);
    from->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    auto *to = new QDateEdit(g_.clock().now().date());
    to->setObjectName(QStringLiteral("reportTo"));
    to->setCalendarPopup(true);
    to->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    const auto showReport = [this](const QStringList &lines) { showTextReport(this, lines, 560, 420); };
    auto *reports = new QGroupBox(QStringLiteral("Raporlar"));
    auto *reportLay = new QHBoxLayout(reports);
    reportLay->addWidget(from);
    reportLay->addWidget(to);
    // Uses today's date at the moment of the click for both ends and ignores the two date fields,
    // which serve the other two reports.
    reportLay->addWidget(button(QStringLiteral("Günlük Dağıtım Raporu"), [this, showReport] {
        const QDate today = g_.clock().now().date();
        showReport(logic_.report(CourierTrips::Report::Daily, today, today));
    }));
    reportLay->addWidget(
        button(QStringLiteral("Tarihler Arası Dağıtım Raporu"), [this, showReport, from, to] {
            showReport(logic_.report(CourierTrips::Report::Between, from->date(), to->date()));
        }));
    reportLay->addWidget(button(QStringLiteral("Dağıtım Toplamları"), [this, showReport, from, to] {
        showReport(logic_.report(CourierTrips::Report::Totals, from->date(), to->date()));
    }));

    auto *left = new QVBoxLayout;
    left->addWidget(onTheRoad_);
    left->addWidget(trips_, 1);
    auto *under = new QHBoxLayout;
    under->addWidget(newBox);
    under->addWidget(backBox);
    left->addLayout(under);
    left->addWidget(reports);
    auto *lay = new QHBoxLayout(this);
    lay->addLayout(left, 3);
    lay->addWidget(packets, 2);
    auto *close = new QPushButton(QStringLiteral("&Kapat"));
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    left->addWidget(close, 0, Qt::AlignRight);
    resize(1100, 720);
    // The first load also goes through run(), so a failure in it shows a message and the dialog
    // still opens.
    run([this] { refresh(); });
}

// Runs an action and shows its failure. A throw skips the rest of the action, such as a closing
// refresh(). An OperationStopped is only shown, while an SqlFailure is also passed to
// ReportError(). Other exceptions go through to the caller.
void TFSiparisDagitim::run(const std::function<void()> &fn)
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

// Reads the id from the first cell of the current row; 0 means no trip, and callers test for it.
qint64 TFSiparisDagitim::selectedTrip() const
{
    const int row = trips_->currentRow();
    return row >= 0 && trips_->item(row, 0) ? trips_->item(row, 0)->data(Qt::UserRole).toLongLong()
                                            : 0;
}

// Moving the current cell fires currentCellChanged, which reloads the packet list unless the
// table's signals are blocked. An id that is not listed leaves the selection as it is.
void TFSiparisDagitim::selectTrip(qint64 id)
{
    for (int r = 0; r < trips_->rowCount(); ++r)
        if (trips_->item(r, 0)->data(Qt::UserRole).toLongLong() == id)
            trips_->setCurrentCell(r, 0);
}

// Rebuilds the trip table under the current filter, keeping the selected trip by id where it is
// still listed.
void TFSiparisDagitim::refresh()
{
    const qint64 keep = selectedTrip();
    const QLocale tr(QLocale::Turkish);
    const QList<CourierTrip> list = logic_.trips(onTheRoad_->isChecked());
    // Blocks the table's signals until the function ends, so changing rows does not reload the
    // packets midway. The selectTrip() below is silent for the same reason, which is why
    // showTripChecks() is called explicitly at the end.
    const QSignalBlocker block(trips_);
    trips_->setRowCount(int(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const CourierTrip &t = list[i];
        // A trip without a valid end is still out, so its return time and final kilometres stay
        // blank instead of showing zeros. Numbers use Turkish notation: 1250 km shows as "1.250"
        // and a total of 1234.5 as "1.234,50".
        const QStringList cells {t.courier,
                                 tr.toString(t.date, QStringLiteral("dd.MM.yyyy")),
                                 t.start.time().toString(QStringLiteral("HH:mm")),
                                 tr.toString(t.startKm, 'f', 0),
                                 t.end.isValid() ? t.end.time().toString(QStringLiteral("HH:mm"))
                                                 : QString(),
                                 t.end.isValid() ? tr.toString(t.endKm, 'f', 0) : QString(),
                                 tr.toString(t.total, 'f', 2),
                                 t.vehicle,
                                 t.note};
        for (int c = 0; c < cells.size(); ++c) {
            auto *item = new QTableWidgetItem(cells[c]);
            item->setData(Qt::UserRole, t.id);
            trips_->setItem(i, c, item);
        }
    }
    trips_->resizeColumnsToContents();
    if (keep)
        selectTrip(keep);
    showTripChecks();
}

// Clears first, so with no trip selected the list ends up empty instead of showing the previous
// trip's packets.
void TFSiparisDagitim::showTripChecks()
{
    tripChecks_->clear();
    const qint64 trip = selectedTrip();
    if (!trip)
        return;
    for (const DeliveryCheck &c : logic_.checksOf(trip)) {
        auto *item = new QListWidgetItem(c.caption());
        item->setData(Qt::UserRole, c.fisCounter);
        tripChecks_->addItem(item);
    }
}

} // namespace zadu
