/*
 * Searches guests, rooms or accounts and shows the result in a grid. The constructor builds the
 * controls, connects tab, text and check box changes to runSearch(), and runs one search so that
 * the grid opens with a result. runSearch() replaces hits_ and rewrites the grid from it, so grid
 * row r always shows hits_[r]. The choose button depends on that match to turn the current row
 * back into a hit for the callback.
 */
#include "TFodaSor2.h"

#include "devices/cardmask.h"

#include "touchstyle.h"

#include "check/session.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {
// The names serve both as headers and as keys for finding a column to hide. Their order must match
// the value list in runSearch(), which fills cells by position: index 14, "CCTYPE", receives vip
// and index 15, "PAX", receives pax. A new column needs an entry at the same place in both lists.
const QStringList &columns()
{
    static const QStringList c
        = {QStringLiteral("KNO"),        QStringLiteral("CARIID"),    QStringLiteral("AD"),
           QStringLiteral("KISI"),       QStringLiteral("ODANO"),     QStringLiteral("CITARIHI"),
           QStringLiteral("COUTTARIHI"), QStringLiteral("KONAKLAMA"), QStringLiteral("PAN"),
           QStringLiteral("GRUP"),       QStringLiteral("ACENTA"),    QStringLiteral("EK1"),
           QStringLiteral("EK2"),        QStringLiteral("ODANOTU"),   QStringLiteral("CCTYPE"),
           QStringLiteral("PAX"),        QStringLiteral("KARTNO"),    QStringLiteral("CARIKODU"),
           QStringLiteral("ADRES"),      QStringLiteral("TELEFON")};
    return c;
}
} // namespace

TFodaSor2::TFodaSor2(RoomSearch &search, Rights &rights, bool hotelMode, bool checkOpen,
                     QWidget *parent)
    : QDialog(parent)
    , s_(search)
    , rights_(rights)
{
    setObjectName(QStringLiteral("TFodaSor2"));
    setWindowTitle(QStringLiteral("Oda - Hesap Sor"));
    auto *root = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->addTab(QStringLiteral("&Misafir"));
    tabs_->addTab(QStringLiteral("&Oda No"));
    tabs_->addTab(QStringLiteral("&Personel/Üye"));
    // The index is cast to RoomSearch::Tab when searching, so the tabs must stay in the order of
    // that enum. Outside hotel mode the bar is hidden and the search stays on index 2.
    tabs_->setCurrentIndex(hotelMode ? 0 : 2);
    tabs_->setVisible(hotelMode);
    root->addWidget(tabs_);
    auto *top = new QHBoxLayout;
    text_ = new QLineEdit(this);
    text_->setObjectName(QStringLiteral("text"));
    text_->setMinimumHeight(kTouchCompact);
    top->addWidget(text_, 1);
    card_ = new QCheckBox(QStringLiteral("Kart No"), this);
    address_ = new QCheckBox(QStringLiteral("Adres"), this);
    phone_ = new QCheckBox(QStringLiteral("Telefon"), this);
    for (QCheckBox *b : {card_, address_, phone_}) {
        // In hotel mode the hidden boxes stay unchecked, so the search gets false for all three.
        b->setVisible(!hotelMode);
        top->addWidget(b);
        connect(b, &QCheckBox::toggled, this, [this] { runSearch(); });
    }
    root->addLayout(top);
    grid_ = new QTableWidget(this);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->setColumnCount(int(columns().size()));
    grid_->setHorizontalHeaderLabels(columns());
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->setSelectionMode(QAbstractItemView::SingleSelection);
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    const bool pax = s_.paxShown();
    grid_->setColumnHidden(int(columns().indexOf(QStringLiteral("PAX"))), !pax);
    grid_->setColumnHidden(int(columns().indexOf(QStringLiteral("CCTYPE"))), !pax);
    grid_->setColumnHidden(int(columns().indexOf(QStringLiteral("ADRES"))), hotelMode);
    grid_->setColumnHidden(int(columns().indexOf(QStringLiteral("TELEFON"))), hotelMode);
    root->addWidget(grid_, 1);
    auto *bottom = new QHBoxLayout;
    choose_ = new QPushButton(QStringLiteral("&Seç ve Çeke Aktar"), this);
    choose_->setObjectName(QStringLiteral("Sec"));
    choose_->setMinimumHeight(kTouchCompact);
    choose_->setVisible(checkOpen);
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (!rights_.hasOperationRight(QStringLiteral("ODA SOR VE SECEREK AL")))
            return;
        // The row is -1 when nothing is current. That, an empty result or an unset callback makes
        // the click do nothing.
        const int row = grid_->currentRow();
        if (row < 0 || row >= hits_.size() || !chosen)
            return;
        if (chosen(hits_.at(row), RoomSearch::Tab(tabs_->currentIndex())))
            accept();
    });
    bottom->addWidget(choose_);
    bottom->addStretch();
    auto *close = new QPushButton(QStringLiteral("&Kapat"), this);
    close->setObjectName(QStringLiteral("Kapat"));
    close->setMinimumHeight(kTouchCompact);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    bottom->addWidget(close);
    root->addLayout(bottom);
    // Connected only after the tab is preset and the grid exists. Connected earlier,
    // setCurrentIndex() could start runSearch() while text_ and grid_ are still null.
    connect(tabs_, &QTabBar::currentChanged, this, [this] { runSearch(); });
    connect(text_, &QLineEdit::textChanged, this, [this] { runSearch(); });
    resize(980, 560);
    runSearch();
}

void TFodaSor2::runSearch()
{
    try {
        hits_ = s_.search(
            RoomSearch::Tab(tabs_->currentIndex()), text_->text(),
            SearchBoxes {card_->isChecked(), address_->isChecked(), phone_->isChecked()});
    } catch (const SqlFailure &e) {
        // Emptying the list lets the code below clear the grid too, so rows of the previous search
        // do not remain under a new search text after a failure.
        hits_.clear();
        s_.db().ReportError(e.message());
    }
    // A shorter result drops the surplus rows here; setItem() below replaces the cells of the rows
    // that stay.
    grid_->setRowCount(int(hits_.size()));
    for (int r = 0; r < hits_.size(); ++r) {
        const SearchHit &h = hits_.at(r);
        // Values in the order of columns(). Only the grid gets the masked card number; hits_, and
        // so the callback, keeps cardNo as the search returned it.
        const QStringList v = {QString::number(qint64(h.kno)),
                               QString::number(h.cariId),
                               h.name,
                               h.person,
                               h.room,
                               h.checkIn,
                               h.checkOut,
                               h.kind,
                               h.board,
                               h.group,
                               h.agency,
                               h.ek1,
                               h.ek2,
                               h.note,
                               h.vip,
                               h.pax,
                               maskedCardNumber(h.cardNo),
                               h.accountCode,
                               h.address,
                               h.phone};
        for (int c = 0; c < v.size(); ++c)
            grid_->setItem(r, c, new QTableWidgetItem(v.at(c)));
    }
    // With the first row selected, the choose button works on the top hit without a touch on the
    // grid.
    if (!hits_.isEmpty())
        grid_->selectRow(0);
}

} // namespace zadu
