/*
 * Collects a table number, persons, waiter, name, serial number and card, and hands them to TFDM
 * to open a check or to TableMap to reserve, clean or close the table. An action that succeeds
 * ends the dialog with a Result code; one that fails leaves it open with the focus or text set for
 * another try. The on-screen keys write into whichever field has the focus, so they must not take
 * it themselves. Card numbers can be typed, read by the card reader or come from the new-card
 * dialog, and newCardOpen_ decides which dialog a read goes to.
 */
#include "TFMasaIslem.h"

#include "TFYenikart.h"
#include "devices/cardreader.h"
#include "loyalty/membercards.h"

#include "check/session.h"
#include "check/tablemap.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "login/waiters.h"
#include "touchstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace zadu {

namespace {

// Makes a touch-sized line edit; the name becomes its object name, by which it can be found.
QLineEdit *field(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMinimumHeight(kTouch);
    setTouchFont(e, 16);
    return e;
}
} // namespace

TFMasaIslem::TFMasaIslem(Gateway &db, TFDM &dm, TableMap &map, Rights &rights, Session &login,
                         const QString &tableNo, QWidget *parent)
    : QDialog(parent)
    , db_(db)
    , dm_(dm)
    , map_(map)
    , rights_(rights)
    , login_(login)
{
    setObjectName(QStringLiteral("TFMasaIslem"));
    setWindowTitle(QStringLiteral("Masa İşlem"));
    auto *root = new QVBoxLayout(this);
    auto *head = new QLabel(QStringLiteral("İstediğiniz İşlemi Seçiniz"), this);
    setTouchFont(head, 18, true);
    head->setAlignment(Qt::AlignCenter);
    head->setStyleSheet(QStringLiteral("background:#37474f;color:white;padding:6px"));
    root->addWidget(head);

    auto *top = new QHBoxLayout;
    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignRight | Qt::AlignVCenter);
    table_ = field(this, "tableNo");
    table_->setText(tableNo);
    table_->setMaxLength(10);
    persons_ = new QComboBox(this);
    persons_->setObjectName(QStringLiteral("persons"));
    // The list offers 1 to 20, but being editable the box also takes other entries of up to four
    // characters.
    persons_->setEditable(true);
    for (int i = 1; i <= 20; ++i)
        persons_->addItem(QString::number(i));
    persons_->lineEdit()->setMaxLength(4);
    persons_->setMinimumHeight(kTouch);
    setTouchFont(persons_, 16);
    waiter_ = new QComboBox(this);
    waiter_->setObjectName(QStringLiteral("waiter"));
    waiter_->setMinimumHeight(kTouch);
    setTouchFont(waiter_, 14);
    name_ = field(this, "checkName");
    name_->setMaxLength(15);
    serial_ = field(this, "orderSerial");
    card_ = field(this, "cardNo");
    card_->setEchoMode(QLineEdit::PasswordEchoOnEdit); // a card number is shown while typed only
    auto *cardRow = new QHBoxLayout;
    cardRow->addWidget(card_, 1);
    auto *find = makeTouchButton(QStringLiteral("Bul"), this, 80, kTouch, 14);
    auto *clearCard = makeTouchButton(QStringLiteral("Sil"), this, 80, kTouch, 14);
    find->setObjectName(QStringLiteral("findCard"));
    clearCard->setObjectName(QStringLiteral("clearCard"));
    cardRow->addWidget(find);
    cardRow->addWidget(clearCard);
    // "Kart No": a new account card; its number comes back into the card field.
    auto *newCard = makeTouchButton(QStringLiteral("Kart No"), this, 100, kTouch, 14);
    newCard->setObjectName(QStringLiteral("newCard"));
    cardRow->addWidget(newCard);
    // While the new-card dialog runs, newCardOpen_ keeps card reads out of this dialog's field,
    // and a second connection sends them to the new dialog. That connection has d as its context,
    // so it ends when d is destroyed at the end of this handler. cards is declared before d
    // because d uses it and must go first.
    connect(newCard, &QPushButton::clicked, this, [this] {
        MemberCards cards(db_);
        TFYenikart d(cards, db_.ui(), this);
        // The open new-card dialog takes the numbers read meanwhile.
        newCardOpen_ = true;
        if (reader_)
            connect(reader_, &CardReader::cardRead, &d,
                    [&d](const QString &number) { d.cardField()->setText(number); });
        const int r = d.exec();
        newCardOpen_ = false;
        // If the new dialog is cancelled or yields no number, the card field keeps what it had.
        if (r == QDialog::Accepted && !d.card().kartNo.isEmpty())
            card_->setText(d.card().kartNo);
    });
    connect(find, &QPushButton::clicked, this, &TFMasaIslem::findCard);
    connect(clearCard, &QPushButton::clicked, this, [this] {
        card_->clear();
        status_->clear();
        info1_->clear();
        info2_->clear();
    });
    form->addRow(QStringLiteral("&Masa No"), table_);
    form->addRow(QStringLiteral("Kişi"), persons_);
    form->addRow(QStringLiteral("&Garson"), waiter_);
    form->addRow(QStringLiteral("Adı"), name_);
    form->addRow(QStringLiteral("Sipariş Seri No"), serial_);
    form->addRow(QStringLiteral("Kart"), cardRow);
    // addRow() creates the text labels itself, so they are reached through the form's layout items
    // to get their font.
    for (int i = 0; i < form->rowCount(); ++i)
        if (QLayoutItem *l = form->itemAt(i, QFormLayout::LabelRole))
            if (l->widget())
                setTouchFont(l->widget(), 14, true);
    top->addLayout(form, 3);

    auto *buttons = new QVBoxLayout;
    // Pairs each button text with the method it runs. button() compares texts exactly, so the
    // ampersands and trailing spaces are part of what it must be given.
    struct B
    {
        const char *text;
        void (TFMasaIslem::*fn)();
    } const defs[] = {{"&Yeni Çek Aç", &TFMasaIslem::openCheck},
                      {"Masa &Rezerv ", &TFMasaIslem::reserve},
                      {"Masa &Temizle", &TFMasaIslem::cleanTable},
                      {"Masa &Kapat   ", &TFMasaIslem::closeTable}};
    for (const B &b : defs) {
        auto *btn = makeTouchButton(QString::fromUtf8(b.text), this, 200, kTouch, 14);
        connect(btn, &QPushButton::clicked, this, b.fn);
        buttons->addWidget(btn);
    }
    auto *cancel = makeTouchButton(QStringLiteral("Vazgeç"), this, 200, kTouch, 14);
    // reject() ends the dialog with 0, which is Result::Cancelled.
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    buttons->addStretch(1);
    top->addLayout(buttons, 1);
    root->addLayout(top);

    status_ = new QLabel(this);
    status_->setObjectName(QStringLiteral("status"));
    info1_ = new QLabel(this);
    info1_->setObjectName(QStringLiteral("info1"));
    info2_ = new QLabel(this);
    info2_->setObjectName(QStringLiteral("info2"));
    setTouchFont(status_, 14, true);
    setTouchFont(info1_, 13);
    setTouchFont(info2_, 13);
    status_->setStyleSheet(QStringLiteral("color:#0d47a1"));
    root->addWidget(status_);
    root->addWidget(info1_);
    root->addWidget(info2_);

    // The on-screen keyboard: letters without Q and W, "/", digits and "Sil".
    auto *keys = new QGridLayout;
    keys->setSpacing(4);
    QStringList caps;
    for (char c = 'A'; c <= 'Z'; ++c)
        if (c != 'Q' && c != 'W')
            caps << QString(QLatin1Char(c));
    caps << QStringLiteral("/");
    for (char c = '0'; c <= '9'; ++c)
        caps << QString(QLatin1Char(c));
    caps << QStringLiteral("Sil");
    // There are 36 keys: 24 letters, the slash, ten digits and "Sil". At 13 to a row they fill
    // rows of 13, 13 and 10, so "Sil", index 35, lands in row 2, column 9.
    const int perRow = 13;
    for (int i = 0; i < caps.size(); ++i) {
        auto *k = new QPushButton(caps[i], this);
        k->setObjectName(QStringLiteral("key_") + caps[i]);
        // A key that took the focus on a click would become the focus widget itself, and
        // focusedField() could no longer tell which field was being typed in.
        k->setFocusPolicy(Qt::NoFocus);
        k->setMinimumSize(kTouch, kTouch);
        setTouchFont(k, 15, true);
        const QString cap = caps[i];
        connect(k, &QPushButton::clicked, this, [this, cap] { keyboard(cap); });
        keys->addWidget(k, i / perRow, i % perRow);
    }
    root->addLayout(keys);
    const QString osk = osKeyboardProgram();
    // Without an installed keyboard program the button is not made at all.
    if (!osk.isEmpty()) {
        auto *b = makeTouchButton(QStringLiteral("Klavye"), this, 140, kTouch, 14);
        connect(b, &QPushButton::clicked, this, [osk] { QProcess::startDetached(osk, {}); });
        root->addWidget(b, 0, Qt::AlignRight);
    }

    // Waiters of the department.
    waiter_->addItem(QString());
    // Entries read "code:name" after a blank first one, which stays current until a waiter is
    // chosen.
    for (const Waiter &w : WaitersOfDepartment(db_, login_.department))
        waiter_->addItem(w.code + QLatin1Char(':') + w.name);
    // When this setting is "1" the waiter is fixed to the one logged in. The part before the colon
    // is compared, so an entry starting "12:" matches waiter 12. If none matches, the box is still
    // disabled and stays on the blank entry.
    if (db_.ReadTerminalSetting(QStringLiteral("Garson"), QStringLiteral("Garson Sifre Sor"),
                                QStringLiteral("0"))
        == QLatin1String("1")) {
        for (int i = 0; i < waiter_->count(); ++i)
            if (waiter_->itemText(i).section(QLatin1Char(':'), 0, 0) == login_.waiter)
                waiter_->setCurrentIndex(i);
        waiter_->setEnabled(false);
    }
    // When the setting is "1", also its default, the box starts empty instead of showing 1, so the
    // number has to be entered. Only the edit text is cleared, and that is what currentText()
    // returns to openCheck().
    if (db_.ReadSetting(QStringLiteral("Adisyon"),
                        login_.department + QStringLiteral(" Kişi Sayısı Zorunlu"),
                        QStringLiteral("1"))
        == QLatin1String("1"))
        persons_->setEditText(QString());
    resize(980, 700);
}

// Searches all push buttons of the dialog, the on-screen keys included, and gives null when no
// text matches.
QPushButton *TFMasaIslem::button(const QString &text) const
{
    for (QPushButton *b : findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

// Returns the path of the first of these programs found, in this order, or an empty string.
QString TFMasaIslem::osKeyboardProgram() const
{
    for (const char *p : {"onboard", "florence", "matchbox-keyboard"}) {
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(p));
        if (!path.isEmpty())
            return path;
    }
    return QString();
}

// The reader becomes a child of the dialog and is deleted with it. reader_ is a QPointer, so it
// turns null if the reader goes away earlier. Passing null just forgets the reader.
void TFMasaIslem::setCardReader(CardReader *reader)
{
    reader_ = reader;
    if (!reader)
        return;
    reader->setParent(this);
    connect(reader, &CardReader::cardRead, this, [this](const QString &number) {
        // The flag is tested at each read, not when connecting, so reads return to this field as
        // soon as the new-card dialog has closed.
        if (!newCardOpen_)
            card_->setText(number);
    });
}

// Places the focus on the first show only, so showing the dialog again does not pull the user out
// of a field. The persons box gets it when a table number was given, otherwise the table field.
void TFMasaIslem::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    if (table_->text().trimmed().isEmpty())
        table_->setFocus();
    else
        persons_->setFocus();
}

QWidget *TFMasaIslem::focusedField() const
{
    // The dialog's own focus child: it is kept even while another window is active. The
    // editable persons box holds the focus itself (its line edit only proxies it), so it
    // stands for its line edit.
    QWidget *f = focusWidget();
    if (f == persons_)
        return persons_->lineEdit();
    for (QWidget *w : {static_cast<QWidget *>(table_), static_cast<QWidget *>(persons_->lineEdit()),
                       static_cast<QWidget *>(name_), static_cast<QWidget *>(serial_),
                       static_cast<QWidget *>(card_)})
        if (f == w)
            return w;
    // When the focus is on something that takes no typed text here, such as the waiter box, the
    // keys write into the table number.
    return table_;
}

// "Sil" empties the whole field rather than deleting one character. Other keys go in at the
// cursor, replace a selection and respect the field's maximum length.
void TFMasaIslem::keyboard(const QString &key)
{
    auto *edit = qobject_cast<QLineEdit *>(focusedField());
    if (!edit)
        return;
    if (key == QLatin1String("Sil"))
        edit->clear();
    else
        edit->insert(key);
}

// Enter is handled here and not passed on, because QDialog would use it to press a default button.
// It looks the card up from the card field and otherwise moves to the next widget. Other keys go
// to QDialog, so Escape still cancels.
void TFMasaIslem::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == card_) {
            findCard();
            return;
        }
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Passes the entries on as typed, the waiter as the whole "code:name" text, and turns the answer
// into a focus change or the end of the dialog.
void TFMasaIslem::openCheck()
{
    TFDM::OpenTableRequest req;
    req.tableNo = table_->text();
    req.persons = persons_->currentText();
    req.name = name_->text();
    req.serial = serial_->text();
    req.cardNo = card_->text();
    req.waiterEntry = waiter_->currentText();
    switch (dm_.openTableCheck(req)) {
    case TFDM::OpenResult::NeedTableNo:
        table_->setFocus();
        return;
    case TFDM::OpenResult::NeedPersons:
        persons_->setFocus();
        return;
    // The dialog stays open with all entries kept.
    case TFDM::OpenResult::Refused:
        return;
    case TFDM::OpenResult::UnknownTable:
        table_->clear();
        table_->setFocus();
        return;
    case TFDM::OpenResult::LoadedExisting:
    case TFDM::OpenResult::Opened:
    // A check still waiting for its waiter also ends the dialog as CheckOpened, so that code alone
    // does not tell the caller which of the three cases occurred.
    case TFDM::OpenResult::WaitingForWaiter:
        done(CheckOpened);
        return;
    }
}

// Runs a TableMap action that needs just the rights and the table number. A false result leaves
// the dialog open; true ends it with TableChanged.
void TFMasaIslem::tableAction(bool (TableMap::*fn)(Rights &, const QString &),
                              const QString &tableNo)
{
    if (!(map_.*fn)(rights_, tableNo))
        return;
    done(TableChanged);
}

// Does not go through tableAction() because it also passes the persons and the name.
void TFMasaIslem::reserve()
{
    if (map_.reserve(rights_, table_->text(), persons_->currentText(), name_->text()))
        done(TableChanged);
}

void TFMasaIslem::cleanTable()
{
    tableAction(&TableMap::clean, table_->text());
}

void TFMasaIslem::closeTable()
{
    tableAction(&TableMap::closeTable, table_->text());
}

// All three lines are replaced on each lookup, so nothing of an earlier card remains.
void TFMasaIslem::findCard()
{
    const CardLookup r = lookupCard(db_, card_->text());
    status_->setText(r.status);
    info1_->setText(r.line1);
    info2_->setText(r.line2);
}

} // namespace zadu
