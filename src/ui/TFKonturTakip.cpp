/*
 * Shows the prepaid-credit ledger in a grid and takes a row through the form below it. The row
 * being typed lives in entry_: roomEntered and cardEntered have PrepaidCredit look up the stay,
 * amountsChanged copies the service and amounts into it and has the balances recomputed, and
 * showEntry writes the results to the labels. save runs the form through amountsChanged once more,
 * hands entry_ to PrepaidCredit and, on success, rereads the grid and starts an empty entry.
 */
#include "TFKonturTakip.h"

#include "devices/cardmask.h"
#include "touchstyle.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zadu {

namespace {

// Two decimals in Turkish notation, so 1234.5 is shown as 1.234,50.
QString amountText(double v)
{
    return QLocale(QLocale::Turkish).toString(v, 'f', 2);
}

double amountOf(const QLineEdit *e)
{
    return QLocale(QLocale::Turkish).toDouble(e->text().trimmed());
}

} // namespace

TFKonturTakip::TFKonturTakip(PrepaidCredit &credit, QString user, QWidget *parent)
    : QDialog(parent)
    , credit_(credit)
    , user_(std::move(user))
{
    setObjectName(QStringLiteral("TFKonturTakip"));
    setWindowTitle(QStringLiteral("Kontür Takip"));
    auto *v = new QVBoxLayout(this);
    // The 14 columns are filled by position in reload, so the headers here and the cells there
    // must keep the same order.
    grid_ = new QTableWidget(0, 14, this);
    grid_->setObjectName(QStringLiteral("ledger"));
    grid_->setHorizontalHeaderLabels(
        {QStringLiteral("İşlem ID"), QStringLiteral("Tarih"), QStringLiteral("Saat"),
         QStringLiteral("Oda No"), QStringLiteral("Kart No"), QStringLiteral("Adı Soyadı"),
         QStringLiteral("Ek Bilgi"), QStringLiteral("Hizmet"), QStringLiteral("+ Yükleme"),
         QStringLiteral("- Kullanılan"), QStringLiteral("Son Durum"), QStringLiteral("Yetkili"),
         QStringLiteral("Önceki Kontür"), QStringLiteral("Açıklama")});
    grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid_->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid_->horizontalHeader()->setStretchLastSection(true);
    v->addWidget(grid_, 1);

    auto *form = new QFormLayout;
    room_ = new QLineEdit(this);
    room_->setObjectName(QStringLiteral("OdaNo"));
    card_ = new QLineEdit(this);
    card_->setObjectName(QStringLiteral("KartNo"));
    card_->setEchoMode(QLineEdit::Password);
    service_ = new QComboBox(this);
    service_->setObjectName(QStringLiteral("Hizmet"));
    // The blank first item carries stokId 0 and means that no service is chosen; newEntry returns
    // to it by index, so it has to stay first.
    service_->addItem(QString(), 0);
    for (const PrepaidCredit::Service &s : credit_.services())
        service_->addItem(s.name, s.stokId);
    loaded_ = new QLineEdit(this);
    loaded_->setObjectName(QStringLiteral("Yukleme"));
    used_ = new QLineEdit(this);
    used_->setObjectName(QStringLiteral("Kullanilan"));
    note_ = new QLineEdit(this);
    note_->setMaxLength(50);
    name_ = new QLabel(this);
    extra_ = new QLabel(this);
    previous_ = new QLabel(this);
    previous_->setObjectName(QStringLiteral("Onceki"));
    remaining_ = new QLabel(this);
    remaining_->setObjectName(QStringLiteral("SonDurum"));
    for (QWidget *w :
         std::initializer_list<QWidget *> {room_, card_, service_, loaded_, used_, note_}) {
        w->setMinimumHeight(kTouchCompact);
        setTouchFont(w, 14);
    }
    form->addRow(QStringLiteral("Oda No"), room_);
    form->addRow(QStringLiteral("Kart No"), card_);
    form->addRow(QStringLiteral("Adı Soyadı"), name_);
    form->addRow(QStringLiteral("Ek Bilgi"), extra_);
    form->addRow(QStringLiteral("Hizmet"), service_);
    form->addRow(QStringLiteral("Yükleme"), loaded_);
    form->addRow(QStringLiteral("Kullanılan"), used_);
    form->addRow(QStringLiteral("Önceki Kontür"), previous_);
    form->addRow(QStringLiteral("Son Durum"), remaining_);
    form->addRow(QStringLiteral("Açıklama"), note_);
    v->addLayout(form);
    connect(room_, &QLineEdit::editingFinished, this, &TFKonturTakip::roomEntered);
    connect(card_, &QLineEdit::editingFinished, this, &TFKonturTakip::cardEntered);
    // Connected only after the combo is filled and the amount fields exist. Adding the first item
    // already changes the combo's index, and amountsChanged reads loaded_ and used_, which are
    // still null at that point.
    connect(service_, &QComboBox::currentIndexChanged, this, &TFKonturTakip::amountsChanged);
    connect(loaded_, &QLineEdit::textChanged, this, &TFKonturTakip::amountsChanged);
    connect(used_, &QLineEdit::textChanged, this, &TFKonturTakip::amountsChanged);

    auto *buttons = new QHBoxLayout;
    QPushButton *add = makeTouchButton(QStringLiteral("&Yeni"), this, 120, kTouchDialog, 14);
    QPushButton *saveButton
        = makeTouchButton(QStringLiteral("&Kaydet"), this, 120, kTouchDialog, 14);
    QPushButton *close = makeTouchButton(QStringLiteral("&Kapat"), this, 120, kTouchDialog, 14);
    buttons->addWidget(add);
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(close);
    v->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &TFKonturTakip::newEntry);
    connect(saveButton, &QPushButton::clicked, this, &TFKonturTakip::save);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    reload();
    newEntry();
    resize(1100, 720);
}

// Rebuilds every row from credit_.rows(). setItem hands the new item to the table, which deletes
// the one it replaces, so repeated reloads do not pile up items.
void TFKonturTakip::reload()
{
    const QList<CreditEntry> rows = credit_.rows();
    grid_->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const CreditEntry &e = rows[i];
        const QStringList cells = {QString::number(e.id),
                                   e.date,
                                   e.time,
                                   e.roomNo,
                                   maskedCardNumber(e.cardNo),
                                   e.name,
                                   e.extra,
                                   e.serviceName,
                                   amountText(e.loaded),
                                   amountText(e.used),
                                   amountText(e.remaining),
                                   e.user,
                                   amountText(e.previous),
                                   e.note};
        for (int c = 0; c < cells.size(); ++c)
            grid_->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
}

void TFKonturTakip::newEntry()
{
    // entry_ is emptied before the fields, since clearing a filled amount or resetting the service
    // calls amountsChanged at once, and that must work on the new entry, not on the old stay.
    entry_ = CreditEntry {};
    for (QLineEdit *e : {room_, card_, loaded_, used_, note_})
        e->clear();
    service_->setCurrentIndex(0);
    // Needed even so: when amounts and service were already blank no signal fires, and the labels
    // would keep the old name and balances.
    showEntry();
    room_->setFocus();
}

void TFKonturTakip::roomEntered()
{
    entry_.roomNo = room_->text().trimmed();
    // A card number outranks the room: with one entered, the stay found by the card is kept and
    // only the room number changes.
    if (!card_->text().isEmpty())
        return;
    credit_.findStayOfRoom(entry_);
    amountsChanged();
}

void TFKonturTakip::cardEntered()
{
    entry_.cardNo = card_->text().trimmed();
    credit_.findStayOfCard(entry_);
    // A room already typed is left alone. setText does not emit editingFinished, so filling the
    // field does not start roomEntered.
    if (room_->text().isEmpty())
        room_->setText(entry_.roomNo);
    amountsChanged();
}

void TFKonturTakip::amountsChanged()
{
    entry_.stokId = service_->currentData().toLongLong();
    entry_.loaded = amountOf(loaded_);
    entry_.used = amountOf(used_);
    credit_.recompute(entry_);
    showEntry();
}

void TFKonturTakip::showEntry()
{
    name_->setText(entry_.name);
    extra_->setText(entry_.extra);
    previous_->setText(amountText(entry_.previous));
    remaining_->setText(amountText(entry_.remaining));
}

bool TFKonturTakip::save()
{
    // The note has no signal of its own, so it is read here. amountsChanged then takes the latest
    // service and amounts before the entry is saved.
    entry_.roomNo = room_->text().trimmed();
    entry_.note = note_->text();
    amountsChanged();
    if (!credit_.save(entry_, user_))
        return false;
    reload();
    newEntry();
    return true;
}

} // namespace zadu
