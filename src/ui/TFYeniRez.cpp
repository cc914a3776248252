/*
 * Builds the reservation form and moves data between its fields and the caller's Reservation,
 * which r_ refers to directly. The constructor fills the choice lists and then calls showValues;
 * after that, each action first runs readValues so typed entries reach r_ before anything else
 * changes it. Choosing a guest or member lets the booking book fill in the reservation, and
 * showValues then redraws the form from the result. Saving passes a copy to the book, and the
 * dialog closes only when that succeeds. The guest and member choices are not read by readValues;
 * they reach r_ only through their own handlers.
 */
#include "TFYeniRez.h"

#include "TFRestRNot.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "reservations/listfiles.h"
#include "screenhelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QUrl>
#include <QVBoxLayout>

namespace zadu {

namespace {

// Editable, so the rows 1 to 9 are only shortcuts and a larger party can be typed in.
QComboBox *countChoice()
{
    auto *c = new QComboBox;
    c->setEditable(true);
    for (int i = 1; i <= 9; ++i)
        c->addItem(QString::number(i));
    return c;
}

// Writes the text instead of selecting a row, so numbers without a row, such as 0 or 25, still
// show.
void setCount(QComboBox *c, int n)
{
    c->setEditText(QString::number(n));
}

// Text that is not a number counts as 0 and negatives are raised to 0: " 12 " gives 12, "abc"
// gives 0, "-2" gives 0.
int countOf(QComboBox *c)
{
    return qMax(0, c->currentText().trimmed().toInt());
}

// Left empty here; loadLists adds the rows. It is editable so that a value missing from the list
// file can still be shown and stored.
QComboBox *listChoice()
{
    auto *c = new QComboBox;
    c->setEditable(true);
    return c;
}

} // namespace

TFYeniRez::TFYeniRez(Gateway &g, RestaurantBook &book, Reservation &r,
                     const QString &restaurantName, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , book_(book)
    , r_(r)
{
    setWindowTitle(QStringLiteral("Kayıt"));
    setObjectName(QStringLiteral("TFYeniRez"));
    // Only the exact value "0" turns on hotel mode, where the guest list offers stays. A missing
    // setting reads as "1" and, like any other value, makes the list offer customers.
    hotelMode_ = g.ReadSetting(QStringLiteral("Entegrasyon"),
                               QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"))
        == QLatin1String("0");

    auto *form = new QFormLayout;
    auto *title = new QLabel(restaurantName);
    title->setObjectName(QStringLiteral("restaurantName"));
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);

    day_ = new QDateEdit;
    day_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    day_->setCalendarPopup(true);
    table_ = new QComboBox;
    table_->setObjectName(QStringLiteral("MASA"));
    table_->setEditable(true);
    for (const auto &t : book.tables(r.restaurant))
        table_->addItem(t.table);
    time_ = new QTimeEdit;
    time_->setDisplayFormat(QStringLiteral("HH:mm"));
    endTime_ = new QTimeEdit;
    endTime_->setObjectName(QStringLiteral("SAATBITIS"));
    endTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    guest_ = new QComboBox;
    guest_->setObjectName(QStringLiteral("guest"));
    // Row 0 is the blank choice with key 0. The searches in showValues start at row 1 and rely on
    // it being there.
    guest_->addItem(QString(), 0.0);
    if (hotelMode_)
        for (const StayChoice &s : book.stays())
            guest_->addItem(s.caption, s.stay);
    else
        for (const CustomerChoice &c : book.customers())
            guest_->addItem(c.name, c.id);
    name_ = new QLineEdit;
    name_->setObjectName(QStringLiteral("ADISOYADI"));
    persons_ = countChoice();
    persons_->setObjectName(QStringLiteral("KISI"));
    children_ = countChoice();
    children_->setObjectName(QStringLiteral("CCK"));
    note_ = new QLineEdit;
    note_->setObjectName(QStringLiteral("NOTU"));
    member_ = new QComboBox;
    member_->setObjectName(QStringLiteral("MUNVANI"));
    // The same blank row as in the guest list; choosing it passes customer 0 to the book.
    member_->addItem(QString(), 0);
    for (const CustomerChoice &c : book.customers())
        member_->addItem(c.name, c.id);
    phone_ = new QLineEdit;
    phone_->setObjectName(QStringLiteral("TEL"));
    email_ = new QLineEdit;
    email_->setObjectName(QStringLiteral("EMAIL"));
    agency_ = listChoice();
    agency_->setObjectName(QStringLiteral("ACENTA"));
    status_ = listChoice();
    status_->setObjectName(QStringLiteral("DURUM"));
    transport_ = listChoice();
    transport_->setObjectName(QStringLiteral("ULASIM"));
    optionDate_ = new QDateEdit;
    optionDate_->setObjectName(QStringLiteral("OPSTARIHI"));
    optionDate_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    optionDate_->setCalendarPopup(true);
    optionTime_ = new QTimeEdit;
    optionTime_->setObjectName(QStringLiteral("OPSSAATI"));
    optionTime_->setDisplayFormat(QStringLiteral("HH:mm"));
    stamp_ = new QLabel;
    stamp_->setObjectName(QStringLiteral("stamp"));

    // A click on the label of a list opens its file in the text editor; the list is
    // read again when the dialog next gets the focus.
    auto listLabel = [this](const QString &caption, const QString &file) {
        auto *l = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(file, caption));
        // The link target is the bare file name, and listPath resolves it on the click, so the
        // editor opens the same file that loadLists reads.
        QObject::connect(l, &QLabel::linkActivated, this, [this](const QString &name) {
            QDesktopServices::openUrl(QUrl::fromLocalFile(listPath(name)));
        });
        return l;
    };

    form->addRow(QStringLiteral("Tarih"), day_);
    form->addRow(QStringLiteral("Masa No"), table_);
    form->addRow(QStringLiteral("Geliş Saati"), time_);
    form->addRow(QStringLiteral("Bitiş Saati"), endTime_);
    form->addRow(QStringLiteral("Oda"), guest_);
    form->addRow(QStringLiteral("Rez Yaptıran"), name_);
    auto *party = new QHBoxLayout;
    party->addWidget(persons_);
    party->addWidget(new QLabel(QStringLiteral("Çocuk Sayısı")));
    party->addWidget(children_);
    form->addRow(QStringLiteral("Kişi Sayısı"), party);
    form->addRow(QStringLiteral("Notlar"), note_);
    form->addRow(QStringLiteral("Üye"), member_);
    form->addRow(QStringLiteral("Tel"), phone_);
    form->addRow(QStringLiteral("E-Mail"), email_);
    form->addRow(listLabel(QStringLiteral("Acenta"), QStringLiteral("RestAcenta.Txt")), agency_);
    form->addRow(listLabel(QStringLiteral("Durumu"), QStringLiteral("RestDurum.Txt")), status_);
    form->addRow(listLabel(QStringLiteral("Ulaşımı"), QStringLiteral("RestUlasim.Txt")),
                 transport_);
    auto *option = new QHBoxLayout;
    option->addWidget(optionDate_);
    option->addWidget(new QLabel(QStringLiteral("Saati")));
    option->addWidget(optionTime_);
    form->addRow(QStringLiteral("Opsiyon Tarihi"), option);
    form->addRow(QString(), stamp_);

    auto *save = new QPushButton(QStringLiteral("&Kaydet"));
    save->setObjectName(QStringLiteral("BtnKaydet"));
    // Dialog buttons are auto-default unless told otherwise, and Enter in a field could then press
    // one. Here Enter is meant to move through the fields.
    save->setAutoDefault(false);
    auto *cancel = new QPushButton(QStringLiteral("&Vazgeç"));
    cancel->setAutoDefault(false);
    auto *notes = new QPushButton(QStringLiteral("Notlar"));
    notes->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(notes);
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(title);
    lay->addLayout(form);
    lay->addLayout(buttons);

    connect(save, &QPushButton::clicked, this, [this] { BtnKaydetClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(notes, &QPushButton::clicked, this, [this] {
        TFRestRNot d(g_.homePath(QStringLiteral("RezNot.Txt")), this);
        d.exec();
    });
    // activated fires only when the user picks a row, not on setCurrentIndex, so showValues can
    // set both lists without starting these handlers.
    connect(guest_, &QComboBox::activated, this, [this](int i) { guestChosen(i); });
    connect(member_, &QComboBox::activated, this, [this](int i) { customerChosen(i); });
    // Has to come after the layouts are attached to the dialog: only then are the fields its
    // children and found here. A field created later would miss the Enter handling.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->focusPolicy() != Qt::NoFocus)
            w->installEventFilter(this);

    loadLists();
    showValues();
}

QString TFYeniRez::listPath(const QString &file) const
{
    return g_.homePath(file);
}

// Also runs while the user is editing, whenever the window becomes active again, so it must not
// disturb what is entered.
void TFYeniRez::loadLists()
{
    auto fill = [](QComboBox *c, const QStringList &items) {
        // Clearing the list and adding the first row both change the edit text, so the text is
        // kept aside and put back last, even if the new list no longer contains it.
        const QString now = c->currentText();
        c->clear();
        c->addItem(QString());
        c->addItems(items);
        c->setEditText(now);
    };
    fill(agency_, LoadListFile(listPath(QStringLiteral("RestAcenta.Txt")), builtInAgencies()));
    fill(status_, LoadListFile(listPath(QStringLiteral("RestDurum.Txt")), builtInStatuses()));
    fill(transport_, LoadListFile(listPath(QStringLiteral("RestUlasim.Txt")), builtInTransports()));
}

// Overwrites every field from r_, so callers that want to keep typed entries must run readValues
// first.
void TFYeniRez::showValues()
{
    filling_ = true;
    day_->setDate(r_.day);
    table_->setEditText(r_.table);
    // A time field cannot be empty, so an unset time shows as 00:00. For the end and option times
    // readValues turns 00:00 back into unset; the arrival time is taken as it stands.
    time_->setTime(r_.time.isValid() ? r_.time : QTime(0, 0));
    endTime_->setTime(r_.endTime.isValid() ? r_.endTime : QTime(0, 0));
    // Outside hotel mode this list and the member list below both follow r_.customer, so a choice
    // in one shows up in the other after the redraw.
    const double key = hotelMode_ ? r_.stay : double(r_.customer);
    // guestIndex_ remembers the row that matches r_. guestChosen compares with it and returns to
    // it on a refusal. A key of 0, or one not in the list, leaves the blank row.
    guestIndex_ = 0;
    for (int i = 1; i < guest_->count(); ++i)
        if (key != 0 && guest_->itemData(i).toDouble() == key)
            guestIndex_ = i;
    guest_->setCurrentIndex(guestIndex_);
    name_->setText(r_.name);
    setCount(persons_, r_.persons);
    setCount(children_, r_.children);
    note_->setText(r_.note);
    int member = 0;
    for (int i = 1; i < member_->count(); ++i)
        if (r_.customer && member_->itemData(i).toLongLong() == r_.customer)
            member = i;
    member_->setCurrentIndex(member);
    phone_->setText(r_.phone);
    email_->setText(r_.email);
    agency_->setEditText(r_.agency);
    status_->setEditText(r_.status);
    transport_->setEditText(r_.transport);
    // Without an option date the field shows the reservation's day, which readValues takes to mean
    // no option as long as the time is 00:00.
    optionDate_->setDate(r_.optionDate.isValid() ? r_.optionDate : r_.day);
    optionTime_->setTime(r_.optionTime.isValid() ? r_.optionTime : QTime(0, 0));
    stamp_->setText(r_.entered.toString(QStringLiteral("dd.MM.yyyy HH:mm")) + QStringLiteral("  ")
                    + r_.enteredBy);
    filling_ = false;
}

// Writes straight into the caller's Reservation. Stay and customer are left alone because the
// choice handlers own them.
void TFYeniRez::readValues()
{
    r_.day = day_->date();
    r_.table = table_->currentText().trimmed();
    r_.time = time_->time();
    r_.endTime = endTime_->time() == QTime(0, 0) ? QTime() : endTime_->time();
    r_.name = name_->text().trimmed();
    r_.persons = countOf(persons_);
    r_.children = countOf(children_);
    r_.note = note_->text();
    r_.phone = phone_->text().trimmed();
    r_.email = email_->text().trimmed();
    r_.agency = agency_->currentText().trimmed();
    r_.status = status_->currentText().trimmed();
    r_.transport = transport_->currentText().trimmed();
    // There is an option if its time is set or its date differs from the reservation's day. For a
    // reservation on the 10th, the 10th at 00:00 means none, the 10th at 18:00 stores both, and
    // the 8th at 00:00 stores the date without a time. r_.day must already be read above.
    const bool option = optionTime_->time() != QTime(0, 0) || optionDate_->date() != r_.day;
    r_.optionDate = option ? optionDate_->date() : QDate();
    r_.optionTime = optionTime_->time() == QTime(0, 0) ? QTime() : optionTime_->time();
}

// Tries the choice on a copy, so a refusal leaves r_ with the typed values and the former guest.
// Picking the current row again does nothing, so the book does not fill in the reservation a
// second time.
void TFYeniRez::guestChosen(int index)
{
    if (filling_ || index == guestIndex_)
        return;
    readValues();
    Reservation probe = r_;
    const bool chosen = runShowingErrors(g_, [&] {
        if (hotelMode_) {
            const double stay = guest_->itemData(index).toDouble();
            // The blank row only detaches the stay, without asking the book; the other values stay
            // as entered.
            if (stay == 0)
                probe.stay = 0;
            else
                book_.chooseGuest(probe, stay);
        } else {
            book_.chooseCustomer(probe, guest_->itemData(index).toLongLong());
        }
    });
    if (!chosen) {
        guest_->setCurrentIndex(guestIndex_);
        return;
    }
    r_ = probe;
    guestIndex_ = index;
    showValues();
}

// Unlike guestChosen this works on r_ itself. The redraw runs after a refusal too, which sets the
// member list back to the customer r_ holds.
void TFYeniRez::customerChosen(int index)
{
    if (filling_)
        return;
    readValues();
    runShowingErrors(g_, [&] { book_.chooseCustomer(r_, member_->itemData(index).toLongLong()); });
    showValues();
}

void TFYeniRez::BtnKaydetClick()
{
    readValues();
    // The book works on a copy, so whatever it changes reaches r_ only after a successful save.
    Reservation r = r_;
    if (!runShowingErrors(g_, [&] { book_.save(r); }))
        return;
    r_ = r;
    // Runs after r_ has taken over the saved values, so the callback sees those, and before the
    // dialog closes. It may be unset.
    if (onSaved)
        onSaved(r_);
    accept();
}

void TFYeniRez::changeEvent(QEvent *e)
{
    // Back from the text editor a list file was opened in: read the lists again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow())
        loadLists();
    QDialog::changeEvent(e);
}

bool TFYeniRez::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        // Enter acts like Tab in the fields, and returning true keeps the key from the field and
        // the dialog. Buttons are left out so that they receive the key themselves.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !qobject_cast<QPushButton *>(o)) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

} // namespace zadu
