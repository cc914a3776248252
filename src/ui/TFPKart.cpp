/*
 * Extends the standard list with card payments, card number reading, and two detail pages with
 * their prints. Opening a detail page fixes the account in pageAccount_, and the loaders fill the
 * grids from it. Edits in the movements grid pass a check before the editor opens, are stored
 * through MemberCards, and are followed by a reload, so the grid shows stored data. Most database
 * work runs inside runShowingErrors, which reports a failure and returns false. The reader and the
 * printing are optional and are handed in after construction; their buttons stay hidden until
 * then.
 */
#include "TFPKart.h"

#include "TFCariKartlar.h"
#include "TFMifareOku.h"
#include "devices/mifarecard.h"
#include "TFUyeOdemeAl.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "login/passwords.h"
#include "login/session.h"
#include "loyalty/membercards.h"
#include "payment/postings.h"
#include "printing/printers.h"
#include "printing/reporttemplate.h"
#include "screenhelpers.h"
#include "touchwidgets.h"
#include "userscreens.h"

#include "payment/amounttext.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <functional>

namespace zadu {

TFPKart::TFPKart(Gateway &g, Session &s, ScreenRights &r, QWidget *parent)
    : TFStdList(g, s, r, QStringLiteral("Personel Kart"), QStringLiteral("MVX_CARI"), parent)
{
    setFields({{"CARIID", QStringLiteral("Cari No"), true, false},
               {"UNVANI", QStringLiteral("Ünvan")},
               {"KARTNO", QStringLiteral("Kart No"), true, true, false, false, {}, true},
               {"KARTTURU", QStringLiteral("Kart Türü")},
               {"KLIMITI", QStringLiteral("Kredi Limiti")},
               {"ASIMORAN", QStringLiteral("Aşım  %"), false},
               {"CGRUBU", QStringLiteral("Cari Grubu")},
               {"ADRES1", QStringLiteral("Adres"), false},
               {"SEHIR", QStringLiteral("Şehir"), false},
               {"PKODU", QStringLiteral("Posta K."), false},
               {"ULKE", QStringLiteral("Ülke"), false},
               {"VD", QStringLiteral("Vergi Dairesi"), false},
               {"VDNO", QStringLiteral("Vergi No"), false},
               {"TEL1", QStringLiteral("Tel")},
               {"TEL2", QStringLiteral("Tel II"), false},
               {"CEPTEL", QStringLiteral("Cep Tel"), false},
               {"EMAIL", QStringLiteral("E Mail"), false},
               {"YETKILI", QStringLiteral("Yetkili"), false}});

    all_ = new QCheckBox(QStringLiteral("Tüm Kayıtları Göster"), this);
    all_->setObjectName(QStringLiteral("TumKayitlar"));
    setTouchFont(all_, 12);
    // The filter is rebuilt before the refresh, because the list is read with the dataset's
    // current eFilter.
    connect(all_, &QCheckBox::toggled, this, [this] {
        dataset().eFilter = listFilter();
        refreshList();
    });
    quickPayment_ = makeTouchButton(QStringLiteral("Hızlı Ödeme"), this, 160);
    quickPayment_->setObjectName(QStringLiteral("HizliOdeme"));
    connect(quickPayment_, &QPushButton::clicked, this, &TFPKart::quickPayment);
    payment_ = makeTouchButton(QStringLiteral("Ödeme"), this, 120);
    payment_->setObjectName(QStringLiteral("Odeme"));
    connect(payment_, &QPushButton::clicked, this, &TFPKart::payment);
    read_ = makeTouchButton(QStringLiteral("Oku"), this, 120);
    read_->setObjectName(QStringLiteral("Oku"));
    // Shown by setCardReader() once there is a reader.
    read_->setVisible(false);
    connect(read_, &QPushButton::clicked, this, &TFPKart::armReader);
    readHint_ = new QLabel(this);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(all_);
    bottom->addWidget(read_);
    bottom->addWidget(readHint_);
    bottom->addStretch();
    bottom->addWidget(payment_);
    bottom->addWidget(quickPayment_);
    // Relies on the base class having a box layout; with another layout type this cast would be
    // invalid.
    static_cast<QBoxLayout *>(layout())->addLayout(bottom);

    // The returned tab indexes are what pageShown() compares with. The signal is connected after
    // both are known, so adding the tabs loads nothing.
    movementsPage_ = addDetailPage(QStringLiteral("Hareketler"), buildMovementsPage());
    folioPage_ = addDetailPage(QStringLiteral("Folyo"), buildFolioPage());
    connect(pages(), &QTabWidget::currentChanged, this, &TFPKart::pageShown);
}

namespace {

// Opens an editor only where the screen allows it; a refused edit opens none.
class MovementDelegate : public QStyledItemDelegate
{
public:
    MovementDelegate(std::function<bool(int row)> mayChange, QObject *parent)
        : QStyledItemDelegate(parent)
        , mayChange_(std::move(mayChange))
    {
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        // The grid is not sorted, so the view row is also the index into the shown movements.
        if (!mayChange_(index.row()))
            return nullptr;
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

private:
    std::function<bool(int row)> mayChange_;
};

// The number of columns comes from the headers, so their order must match the column indexes used
// when the rows are filled.
QTableWidget *makeGrid(const QStringList &headers, QWidget *parent)
{
    auto *t = new QTableWidget(0, int(headers.size()), parent);
    t->setHorizontalHeaderLabels(headers);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    t->setSelectionMode(QAbstractItemView::SingleSelection);
    t->setAlternatingRowColors(true);
    t->verticalHeader()->setDefaultSectionSize(36);
    t->verticalHeader()->setVisible(false);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QTableWidgetItem *cell(const QString &text, bool editable, bool amount = false)
{
    auto *i = new QTableWidgetItem(text);
    // Table items are editable by default; the flags are set outright so that a cell is editable
    // only when asked for.
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    if (editable)
        f |= Qt::ItemIsEditable;
    i->setFlags(f);
    if (amount)
        i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// A column of a row that may be empty (no check behind a folio row).
QString text(const QVariant &v)
{
    // A null of a number type would otherwise come out as "0".
    return v.isNull() ? QString() : v.toString();
}

QString dayText(const QVariant &v)
{
    // A null or unreadable value gives an invalid date, whose text is empty.
    return v.toDateTime().date().toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

QWidget *TFPKart::buildMovementsPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    auto *dates = new QHBoxLayout;
    const QDate today = gateway().ProgramDate();
    // The date goes in through the constructor, before the signal is connected, so building the
    // page starts no query. Later each change of either date reloads the grid for the same
    // account.
    const auto dateField = [&](const QString &caption, const QString &name, const QDate &d) {
        dates->addWidget(new QLabel(caption, page));
        auto *e = new QDateEdit(d, page);
        e->setObjectName(name);
        e->setCalendarPopup(true);
        e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
        e->setMinimumHeight(40);
        dates->addWidget(e);
        connect(e, &QDateEdit::dateChanged, this, &TFPKart::loadMovements);
        return e;
    };
    // From the first of the program date's month: with a program date of 17.05 the range opens as
    // 01.05 to 17.05.
    firstDate_ = dateField(QStringLiteral("İlk Tarih : "), QStringLiteral("IlkTarih"),
                           QDate(today.year(), today.month(), 1));
    lastDate_ = dateField(QStringLiteral("Son Tarih : "), QStringLiteral("SonTarih"), today);
    movementsCard_ = new QLabel(page);
    setTouchFont(movementsCard_, 13, true);
    dates->addSpacing(20);
    dates->addWidget(movementsCard_);
    dates->addStretch();
    auto *remove = makeTouchButton(QStringLiteral("Hareketi Sil"), page, 150);
    remove->setObjectName(QStringLiteral("HareketSil"));
    connect(remove, &QPushButton::clicked, this, &TFPKart::deleteMovement);
    dates->addWidget(remove);
    v->addLayout(dates);
    movements_
        = makeGrid({QStringLiteral("Tarih"), QStringLiteral("İşlem"), QStringLiteral("Evrak No"),
                    QStringLiteral("Açıklama"), QStringLiteral("Borç"), QStringLiteral("Alacak")},
                   page);
    movements_->setObjectName(QStringLiteral("Hareketler"));
    movements_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    // The check runs before an editor opens, while movementEdited() runs after a value was
    // entered. A refused row therefore never reaches the store step through the editor.
    movements_->setItemDelegate(
        new MovementDelegate([this](int row) { return movementMayChange(row); }, movements_));
    movements_->setColumnWidth(MTarih, 110);
    movements_->setColumnWidth(MAciklama, 300);
    connect(movements_, &QTableWidget::cellChanged, this, &TFPKart::movementEdited);
    v->addWidget(movements_, 1);
    return page;
}

QWidget *TFPKart::buildFolioPage()
{
    auto *page = new QWidget;
    auto *v = new QVBoxLayout(page);
    folioCard_ = new QLabel(page);
    setTouchFont(folioCard_, 13, true);
    v->addWidget(folioCard_);
    folio_
        = makeGrid({QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Adisyon"),
                    QStringLiteral("Fiş No"), QStringLiteral("Masa"), QStringLiteral("Gelir Grubu"),
                    QStringLiteral("Not"), QStringLiteral("Borç"), QStringLiteral("Alacak")},
                   page);
    folio_->setObjectName(QStringLiteral("Folyo"));
    // The folio is for reading only, so no cell change has to be handled for this grid.
    folio_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int c : {1, 2, 3, 4})
        folio_->setColumnWidth(c, 80);
    folio_->setColumnWidth(0, 110);
    folio_->setColumnWidth(6, 240);
    v->addWidget(folio_, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Folyo Borç Bakiyesi : "), page));
    folioDebit_ = new QLabel(page);
    folioDebit_->setObjectName(QStringLiteral("DBakiye"));
    folioDebit_->setMinimumWidth(160);
    setTouchFont(folioDebit_, 14, true);
    bottom->addWidget(folioDebit_);
    bottom->addStretch();
    printFolio_ = makeTouchButton(QStringLiteral("Folyo Ya&z"), page, 130);
    printFolio_->setObjectName(QStringLiteral("FolyoYaz"));
    // Both print buttons wait for setPrinting().
    printFolio_->setVisible(false);
    connect(printFolio_, &QPushButton::clicked, this, [this] { printCard(true); });
    printCard_ = makeTouchButton(QStringLiteral("Cari Ya&z"), page, 130);
    printCard_->setObjectName(QStringLiteral("CariYaz"));
    printCard_->setVisible(false);
    connect(printCard_, &QPushButton::clicked, this, [this] { printCard(false); });
    auto *close = makeTouchButton(QStringLiteral("&Kapat"), page, 130);
    close->setObjectName(QStringLiteral("FolyoKapat"));
    connect(close, &QPushButton::clicked, this, [this] { pages()->setCurrentIndex(0); });
    bottom->addWidget(printFolio_);
    bottom->addWidget(printCard_);
    bottom->addWidget(close);
    v->addLayout(bottom);
    return page;
}

// Gives 0 when no card is current. It also moves the dataset to the list's current row, which
// pageShown() relies on when it reads the name right after.
qint64 TFPKart::currentAccount()
{
    const int row = currentDatasetRow();
    if (row < 0 || dataset().isEmpty())
        return 0;
    dataset().seek(row);
    return dataset().value(QStringLiteral("CARIID")).toLongLong();
}

void TFPKart::pageShown(int index)
{
    if (index != movementsPage_ && index != folioPage_)
        return;
    // Taken once, when the page opens. Reloads after a date change, an edit or a deletion use this
    // stored account and do not ask the list again.
    pageAccount_ = currentAccount();
    // The card the page is about, as the list shows it.
    const QString name = pageAccount_ != 0 ? dataset().str(QStringLiteral("UNVANI")) : QString();
    movementsCard_->setText(name);
    folioCard_->setText(name);
    if (index == movementsPage_)
        loadMovements();
    else
        loadFolio();
}

void TFPKart::loadMovements()
{
    if (!movements_)
        return;
    // Filling the cells emits cellChanged, which would run movementEdited() and write each loaded
    // value back as if it had been typed. Only the widget's own signals are held back; the view
    // still repaints.
    const QSignalBlocker block(movements_);
    // Grid and shown_ are emptied together, before the query. With no account or after a failed
    // query both stay empty, so no old row can be edited or deleted.
    movements_->setRowCount(0);
    shown_.clear();
    if (pageAccount_ == 0)
        return;
    Rows r;
    if (!runShowingErrors(
            gateway(),
            [&] {
                r = MemberCards(gateway()).movements(pageAccount_, firstDate_->date(),
                                                     lastDate_->date());
            },
            StopShown::ErrorBox, SqlShown::Reported))
        return;
    movements_->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        AccountMovement m;
        m.id = r.value(i, QStringLiteral("CARIISLID")).toLongLong();
        m.day = r.value(i, QStringLiteral("TARIH")).toDateTime().date();
        m.adisyonId = r.value(i, QStringLiteral("ADISYONID")).toLongLong();
        m.borc = r.value(i, QStringLiteral("BORC")).toDouble();
        m.alacak = r.value(i, QStringLiteral("ALACAK")).toDouble();
        m.aciklama = r.value(i, QStringLiteral("ACIKLAMA")).toString();
        // Appended in grid order: shown_[i] must describe grid row i, since edits and deletions
        // find their movement by row number.
        shown_ << m;
        movements_->setItem(i, MTarih, cell(dayText(r.value(i, QStringLiteral("TARIH"))), false));
        movements_->setItem(i, MIslem, cell(text(r.value(i, QStringLiteral("ISLTUR"))), false));
        movements_->setItem(i, MEvrakNo, cell(text(r.value(i, QStringLiteral("EVRAKNO"))), false));
        // These three columns are the editable ones; movementEdited() ignores the others.
        movements_->setItem(i, MAciklama, cell(m.aciklama, true));
        movements_->setItem(i, MBorc, cell(formatAmount(m.borc), true, true));
        movements_->setItem(i, MAlacak, cell(formatAmount(m.alacak), true, true));
    }
}

// Decides whether an editor may open in this row. MemberCards answers with a refusal text, and an
// empty text means the change is allowed. The last argument is false for a change and true for a
// deletion.
bool TFPKart::movementMayChange(int row)
{
    if (row < 0 || row >= shown_.size())
        return false;
    const AccountMovement &m = shown_[row];
    const QString refusal = MemberCards(gateway()).changeRefusal(m.day, m.adisyonId, false);
    if (refusal.isEmpty())
        return true;
    // Shown once the grid has given up the edit.
    QMetaObject::invokeMethod(
        this, [this, refusal] { gateway().ui().ShowError(refusal); }, Qt::QueuedConnection);
    return false;
}

// Stores one edited cell. changeMovement() takes both amounts and the explanation together, so the
// two values not edited are passed on as they were loaded. For a row with 0 and 150, typing 120
// under "Alacak" sends 0, 120 and the old explanation.
void TFPKart::movementEdited(int row, int column)
{
    if (row < 0 || row >= shown_.size())
        return;
    // A copy, because a reload clears shown_. It also tells changeMovement() what the user saw
    // before the edit.
    const AccountMovement seen = shown_[row];
    double borc = seen.borc, alacak = seen.alacak;
    QString aciklama = seen.aciklama;
    const QString text = movements_->item(row, column)->text();
    if (column == MAciklama) {
        aciklama = text.trimmed();
    } else if (column == MBorc || column == MAlacak) {
        // Text that cannot be read as an amount stores nothing; the queued reload puts the old
        // value back into the cell.
        const std::optional<double> v = parseAmount(text);
        if (!v) {
            gateway().ui().ShowError(amountUnreadableText(text));
            QMetaObject::invokeMethod(this, &TFPKart::loadMovements, Qt::QueuedConnection);
            return;
        }
        (column == MBorc ? borc : alacak) = *v;
    } else {
        return;
    }
    MemberCards(gateway()).changeMovement(seen, borc, alacak, aciklama);
    // Changed or refused, the grid shows what is stored now. The grid is still closing
    // its editor here, so it is refilled afterwards.
    QMetaObject::invokeMethod(this, &TFPKart::loadMovements, Qt::QueuedConnection);
}

// Checks for a refusal before asking, so the user is not asked to confirm a deletion that cannot
// happen. The error is shown directly here, as no cell editor is being opened.
void TFPKart::deleteMovement()
{
    const int row = movements_->currentRow();
    if (row < 0 || row >= shown_.size())
        return;
    // Copied, so that the movement checked, confirmed and deleted is the same one whatever happens
    // to the grid while the question is open.
    const AccountMovement seen = shown_[row];
    MemberCards cards(gateway());
    const QString refusal = cards.changeRefusal(seen.day, seen.adisyonId, true);
    if (!refusal.isEmpty()) {
        gateway().ui().ShowError(refusal);
        return;
    }
    if (!gateway().ui().AskConfirm(QStringLiteral("İşlem Silinsin mi?")))
        return;
    cards.deleteMovement(seen);
    // Reloaded whatever the outcome, so the grid follows the stored rows.
    loadMovements();
}

void TFPKart::loadFolio()
{
    if (!folio_)
        return;
    // Emptied first, so that neither rows nor a sum of an earlier card remain when there is no
    // account or the query fails.
    folio_->setRowCount(0);
    folioDebit_->clear();
    if (pageAccount_ == 0)
        return;
    Rows r;
    double debit = 0;
    if (!runShowingErrors(
            gateway(),
            [&] {
                // Rows and sum are fetched in one guarded step: if either fails, the page shows
                // neither.
                MemberCards cards(gateway());
                r = cards.folioRows(pageAccount_);
                debit = cards.folioDebit(pageAccount_);
            },
            StopShown::ErrorBox, SqlShown::Reported))
        return;
    folio_->setRowCount(r.count());
    for (int i = 0; i < r.count(); ++i) {
        const auto v = [&](const char *c) { return r.value(i, QString::fromLatin1(c)); };
        folio_->setItem(i, 0, cell(dayText(v("TARIH")), false));
        folio_->setItem(i, 1, cell(text(v("SAAT")), false));
        folio_->setItem(i, 2, cell(text(v("ADISYON")), false));
        folio_->setItem(i, 3, cell(text(v("FISNO")), false));
        folio_->setItem(i, 4, cell(text(v("MASANO")), false));
        folio_->setItem(i, 5, cell(text(v("GELIRGRUBU")), false));
        folio_->setItem(i, 6, cell(text(v("NOTE")), false));
        folio_->setItem(i, 7, cell(formatAmount(v("BORC").toDouble()), false, true));
        folio_->setItem(i, 8, cell(formatAmount(v("ALACAK").toDouble()), false, true));
    }
    // The sum comes from its own query and is not added up from the rows above.
    folioDebit_->setText(formatAmount(debit));
}

// The one source of the list condition, used when the dataset is prepared and whenever the check
// box is toggled. Without a check box yet, the narrower condition applies.
QString TFPKart::listFilter() const
{
    if (all_ && all_->isChecked())
        return QStringLiteral("TIP = 'CARI'");
    return QStringLiteral("TIP = 'CARI' AND KARTTURU IN ('PERSONEL', 'ODENMEZ', 'IKRAM', 'UYE')");
}

void TFPKart::prepareDataset(TDDSet &ds)
{
    ds.eFilter = listFilter();
    ds.eOrder = QStringLiteral("UNVANI");
}

// The key is drawn from the counter when the new record is started. KARTTURU is not preset: a card
// saved with a kind outside the four in listFilter() appears only under "Tüm Kayıtları Göster".
// The account group set here plays no part in that filter.
void TFPKart::onNewRecord(TDDSet &ds)
{
    ds.setValue(QStringLiteral("CARIID"), gateway().NextCounter(QStringLiteral("CARI")));
    ds.setValue(QStringLiteral("TIP"), QStringLiteral("CARI"));
    ds.setValue(QStringLiteral("CGRUBU"), QStringLiteral("PERSONEL"));
}

bool TFPKart::storeEditedValues()
{
    // ADISOYADI is not among the fields of this screen, so it is overwritten from the name at each
    // save.
    dataset().setValue(QStringLiteral("ADISOYADI"), dataset().str(QStringLiteral("UNVANI")));
    return true;
}

bool TFPKart::beforeDelete()
{
    const int row = currentDatasetRow();
    if (row < 0)
        return false;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    // A failed lookup also refuses the deletion: without an answer the card must be taken to have
    // postings. The base class has its say only after this check has passed.
    bool movements = false;
    if (!runShowingErrors(
            gateway(), [&] { movements = AccountHasPostings(gateway(), account); },
            StopShown::ErrorBox, SqlShown::Reported))
        return false;
    if (movements) {
        gateway().ui().ShowError(QStringLiteral("İşlemleri Var Silinemez"));
        return false;
    }
    return TFStdList::beforeDelete();
}

void TFPKart::quickPayment()
{
    const int row = currentDatasetRow();
    if (row < 0 || dataset().isEmpty())
        return;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    runShowingErrors(
        gateway(),
        [&] {
            // Created inside the guarded step, so that an error while the dialog is being built is
            // shown like one raised while it runs.
            TFUyeOdemeAl d(gateway(), session(), account, this);
            d.exec();
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

void TFPKart::payment()
{
    const int row = currentDatasetRow();
    if (row < 0 || dataset().isEmpty())
        return;
    // The dataset is moved to the selected row first, or the account would be read from whichever
    // row it stood on last.
    dataset().seek(row);
    AccountPaymentEntry(gateway(), session(), dataset().value(QStringLiteral("CARIID")).toLongLong());
}

void TFPKart::setPrinting(Printing *printing)
{
    // Only the pointer is kept, so the printing must outlive its use by this screen. Null hides
    // both buttons again.
    printing_ = printing;
    printCard_->setVisible(printing != nullptr);
    printFolio_->setVisible(printing != nullptr);
}

// Prints the card that is current in the list, asked for afresh and not taken from pageAccount_.
// Does nothing without printing or a current card.
void TFPKart::printCard(bool folio)
{
    if (!printing_)
        return;
    const qint64 account = currentAccount();
    if (account == 0)
        return;
    runShowingErrors(
        gateway(),
        [&] {
            MemberCards cards(gateway());
            // The card is read again from the database, since the list may be older than a
            // deletion made elsewhere. Stopping here ends the print before a template is opened
            // for a missing card.
            Rows card = cards.cardRow(account);
            if (card.isEmpty())
                StopOperation(QStringLiteral("Kart Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
            // "Cari Ya&z": the movements of the page's dates. "Folyo Ya&z": the folio
            // view's rows; the template's own query adds the card's movements, limited
            // to this card (a number, never typed text).
            Rows lines = folio ? cards.folioRows(account)
                               : cards.movements(account, firstDate_->date(), lastDate_->date());
            lines.first();
            FillOptions options;
            // For account 1042 the condition reads "CARIID = 1042". Without it the folio
            // template's own query would not be limited to this card.
            if (folio)
                options.filterCondition = QStringLiteral("CARIID = %1").arg(account);
            PrintReportTemplate(
                gateway(), *printing_,
                folio ? QStringLiteral("PersFolyo.LST") : QStringLiteral("Perscari.LST"), &card,
                &lines, ResolveCheckPrinter(gateway(), session().department, QString()), options);
        },
        StopShown::ErrorBox, SqlShown::Reported);
}

// Takes over the reader: as a child of the screen it is deleted with it, so the caller must not
// delete it as well. Null only hides "Oku" and connects nothing.
void TFPKart::setCardReader(CardReader *reader)
{
    reader_ = reader;
    read_->setVisible(reader != nullptr);
    if (!reader)
        return;
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this, &TFPKart::cardRead);
    // The serial Mifare reader has its hidden window here too (Ctrl+Alt+M).
    if (auto *mifare = qobject_cast<MifareCardReader *>(reader))
        new TFMifareOku(mifare, this);
}

// Arms the screen for one read. The target card is not fixed here: cardRead() writes to the card
// that is current when the number arrives, so moving in the list in between changes the target.
void TFPKart::armReader()
{
    if (!reader_ || currentDatasetRow() < 0)
        return;
    armed_ = true;
    readHint_->setText(QStringLiteral("Lütfen Kartı Okutunuz..."));
}

void TFPKart::cardRead(const QString &number)
{
    // A card shown to the reader without "Oku" changes nothing.
    if (!armed_)
        return;
    // Disarmed before anything else, so that a second read cannot write again, even if this one
    // finds no current card or is refused.
    armed_ = false;
    readHint_->clear();
    const int row = currentDatasetRow();
    if (row < 0)
        return;
    dataset().seek(row);
    const qint64 account = dataset().value(QStringLiteral("CARIID")).toLongLong();
    // The list is refreshed only after a successful write. The refresh may lose the selection, so
    // the same row number is selected again.
    if (MemberCards(gateway()).writeCardNumber(account, number)) {
        refreshList();
        selectDatasetRow(row);
    }
}

// Runs the screen from password to close. When the password is refused, a reader passed in is
// destroyed with its unique_ptr.
void OpenPersonelKart(Gateway &g, Session &session, QWidget *parent, std::unique_ptr<CardReader> reader,
                      Printing *printing)
{
    if (!AskNamedPassword(g, QStringLiteral("Personel Cari Kart")))
        return;
    // Declared before the screen, which uses it, so that it is destroyed after the screen.
    ScreenRights rights(g);
    TFPKart screen(g, session, rights, parent);
    // Ownership passes from the unique_ptr to the screen, which becomes the reader's parent.
    if (reader)
        screen.setCardReader(reader.release());
    screen.setPrinting(printing);
    // The screen lives on the stack and is destroyed when this function returns, so it has to be
    // finished with by the time OpenForm() comes back.
    OpenForm(&screen, rights, session, 0, QString());
}

} // namespace zadu
