/*
 * Logs a waiter in by password or card and then by department. Typing, the on-screen keys and both
 * readers fill the password field; runWaiterCheck passes it to the TouchLogin logic and, if
 * accepted, fills the department list, and confirm passes password and department together and
 * acts on the outcome. focusedEdit decides which field a key goes to, helped by lastField_, which
 * is updated wherever the code moves the focus. Showing the dialog begins the logic afresh, and
 * done closes the readers.
 */
#include "TFLogin.h"

#include "db/gateway.h"
#include "devices/cardreader.h"
#include "login/passwords.h"
#include "login/session.h"
#include "touchwidgets.h"

#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFLogin::TFLogin(Gateway &g, Session &s, QWidget *parent,
                 std::function<void()> openHallDefinitions)
    : QDialog(parent)
    , openHallDefinitions_(std::move(openHallDefinitions))
    , g_(g)
    , s_(s)
    , logic_(g, s)
{
    setObjectName(QStringLiteral("FLogin"));
    setWindowTitle(QStringLiteral("Login"));
    setTouchFont(this);

    auto *root = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    root->addLayout(left, 1);

    picture_ = new QLabel(this);
    picture_->setAlignment(Qt::AlignCenter);
    picture_->hide();
    left->addWidget(picture_);

    auto *form = new QGridLayout;
    auto *kasiyer = new QLabel(QStringLiteral("Kasiyer"), this);
    password_ = new QLineEdit(this);
    password_->setObjectName(QStringLiteral("password"));
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumHeight(kTouchLarge);
    kasiyer->setBuddy(password_);
    auto *departman = new QLabel(QStringLiteral("Departman"), this);
    department_ = new QComboBox(this);
    department_->setObjectName(QStringLiteral("department"));
    department_->setEditable(true);
    department_->setInsertPolicy(QComboBox::NoInsert);
    department_->setMinimumHeight(kTouchLarge);
    department_->setMinimumWidth(260);
    auto *deptButton = makeTouchButton(QStringLiteral("..."), this);
    deptButton->setObjectName(QStringLiteral("chooseDepartment"));
    deptButton->setToolTip(QStringLiteral("Departman Seç"));
    form->addWidget(kasiyer, 0, 0);
    form->addWidget(password_, 0, 1, 1, 2);
    form->addWidget(departman, 1, 0);
    form->addWidget(department_, 1, 1);
    form->addWidget(deptButton, 1, 2);
    left->addLayout(form);

    message_ = new QLabel(this);
    message_->setObjectName(QStringLiteral("message"));
    message_->setWordWrap(true);
    message_->setMinimumHeight(48);
    setTouchFont(message_, kLoginFontPt, true);
    left->addWidget(message_);
    left->addStretch(1);

    auto *actions = new QHBoxLayout;
    auto *ok = makeTouchButton(QStringLiteral("&Tamam"), this, 140);
    auto *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140);
    hallButton_ = makeTouchButton(QStringLiteral("Salon Masa Garson"), this, 200);
    hallButton_->hide();
    actions->addWidget(hallButton_);
    actions->addStretch(1);
    actions->addWidget(ok);
    actions->addWidget(cancel);
    left->addLayout(actions);

    auto *pad = new QGridLayout;
    const QStringList keys
        = {QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"),  QStringLiteral("4"),
           QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("1"),  QStringLiteral("2"),
           QStringLiteral("3"), QStringLiteral("0"), QStringLiteral("00"), QStringLiteral("Sil")};
    // Three keys to a row: index 11, the clear key Sil, lands in row 3, column 2, which leaves row
    // 4 free for Del and Login.
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = makeTouchButton(keys[i], this, 80);
        pad->addWidget(b, i / 3, i % 3);
        const QString k = keys[i];
        if (k == QLatin1String("Sil"))
            connect(b, &QPushButton::clicked, this, &TFLogin::clearFocused);
        else
            connect(b, &QPushButton::clicked, this, [this, k] { keypad(k); });
    }
    auto *del = makeTouchButton(QStringLiteral("Del"), this, 80);
    auto *login = makeTouchButton(QStringLiteral("Login"), this, 160);
    pad->addWidget(del, 4, 0);
    pad->addWidget(login, 4, 1, 1, 2);
    root->addLayout(pad);

    connect(del, &QPushButton::clicked, this, &TFLogin::clearFocused);
    connect(login, &QPushButton::clicked, this, &TFLogin::runWaiterCheck);
    connect(ok, &QPushButton::clicked, this, &TFLogin::confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(deptButton, &QPushButton::clicked, this, &TFLogin::chooseDepartment);
    connect(hallButton_, &QPushButton::clicked, this, [this] {
        if (openHallDefinitions_ && AskNamedPassword(g_, QStringLiteral("Salon Masa Garson")))
            openHallDefinitions_();
    });
    connect(password_, &QLineEdit::returnPressed, this, &TFLogin::runWaiterCheck);
    connect(department_->lineEdit(), &QLineEdit::returnPressed, this, &TFLogin::confirm);
    resize(900, 560);
}

// Covers a dialog destroyed without done. After a normal end close runs a second time here, so a
// reader must bear that. The QPointers turn null if a reader has been deleted elsewhere.
TFLogin::~TFLogin()
{
    if (reader_)
        reader_->close();
    if (mifare_)
        mifare_->close();
}

// The caption must match exactly, the & of the shortcut included, as in "&Tamam"; the first match
// wins and null means none.
QPushButton *TFLogin::button(const QString &text) const
{
    for (auto *b : findChildren<QPushButton *>())
        if (b->text() == text)
            return b;
    return nullptr;
}

void TFLogin::setCardReader(CardReader *reader)
{
    reader_ = reader;
    if (reader) {
        // The dialog becomes the reader's parent and so deletes it. Each number read goes through
        // cardRead, which runs the waiter check without a further key.
        reader->setParent(this);
        connect(reader, &CardReader::cardRead, this, &TFLogin::cardRead);
    }
}

void TFLogin::setMifareReader(CardReader *reader)
{
    mifare_ = reader;
    if (reader) {
        reader->setParent(this);
        connect(reader, &CardReader::cardRead, this,
                [this](const QString &number) { password_->setText(number); });
    }
}

void TFLogin::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    logic_.begin();
    const QString picture = g_.ReadSetting(QStringLiteral("Login"), QStringLiteral("Giris Resmi"));
    // The label is shown only for a configured file that exists. The picture keeps its proportions
    // inside 360 by 200, so one of 720 by 200 becomes 360 by 100.
    if (!picture.isEmpty() && QFile::exists(picture)) {
        picture_->setPixmap(
            QPixmap(picture).scaled(360, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture_->show();
    }
    hallButton_->setVisible(bool(openHallDefinitions_));
    password_->clear();
    department_->clear();
    message_->clear();
    password_->setFocus();
    lastField_ = password_;
}

QLineEdit *TFLogin::focusedEdit() const
{
    // Keypad buttons never take the focus, so the field typed into last still has it;
    // offscreen there may be no active window, hence the remembered field.
    QWidget *f = focusWidget() ? focusWidget() : lastField_.data();
    // Focus can sit on the combo or on its inner line edit, and both mean the department; any
    // other widget, or none, means the password field.
    if (f == department_ || f == department_->lineEdit())
        return department_->lineEdit();
    return password_;
}

void TFLogin::keypad(const QString &text)
{
    QLineEdit *e = focusedEdit();
    // Appends at the end wherever the cursor stands: 12 followed by the key 00 gives 1200.
    e->setText(e->text() + text);
    lastField_ = e == password_ ? static_cast<QWidget *>(password_) : department_;
}

void TFLogin::clearFocused()
{
    focusedEdit()->clear();
}

// Without this, QDialog would answer Enter by pressing its default button. Other keys still reach
// it, so Escape rejects the dialog.
void TFLogin::keyPressEvent(QKeyEvent *e)
{
    // Enter moves on; the password field and the department run their own actions.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() != password_
        && focusWidget() != department_->lineEdit()) {
        focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFLogin::fillDepartments()
{
    department_->clear();
    for (const Department &d : logic_.departments())
        department_->addItem(d.code + QStringLiteral(" - ") + d.name, d.code);
    // Adding the first item selects it, so the selection is taken back before the preset goes into
    // the edit field; otherwise the first department would stay the current item.
    department_->setCurrentIndex(-1);
    department_->setEditText(logic_.presetDepartment());
}

void TFLogin::runWaiterCheck()
{
    if (!logic_.checkWaiter(password_->text())) {
        password_->clear();
        department_->clear();
        message_->setText(logic_.message());
        password_->setFocus();
        lastField_ = password_;
        return;
    }
    message_->setText(logic_.message());
    fillDepartments();
    department_->setFocus();
    lastField_ = department_;
    // Comes after fillDepartments because confirm reads the department from the combo, where the
    // preset has just been put.
    if (logic_.confirmsAtOnce()) {
        confirm();
        return;
    }
    if (isVisible() && department_->count() > 0)
        department_->showPopup();
}

void TFLogin::cardRead(const QString &number)
{
    password_->setText(number);
    runWaiterCheck();
}

void TFLogin::chooseDepartment()
{
    if (logic_.departments().isEmpty())
        return;
    QStringList items;
    for (const Department &d : logic_.departments())
        items << d.code + QStringLiteral(" - ") + d.name;
    // An index outside the list leaves the field as it was. Only the code is entered here, which
    // confirm accepts as well as the full item text.
    const int i = g_.ui().AskChoice(QStringLiteral("Departman Seç"), items);
    if (i >= 0 && i < logic_.departments().size())
        department_->setEditText(logic_.departments().at(i).code);
}

void TFLogin::confirm()
{
    if (confirming_)
        return;
    // Set while logic_.confirm runs: should that call process events, another Enter, button press
    // or card read must not start a second login inside the first.
    confirming_ = true;
    // The combo shows "code - name"; the code is the part before the separator.
    QString dept = department_->currentText().section(QStringLiteral(" - "), 0, 0).trimmed();
    // By now "12 - Bar" has become "12", and a bare "12" is unchanged, since section returns the
    // whole text when the separator is absent.
    const auto outcome = logic_.confirm(password_->text(), dept);
    confirming_ = false;
    switch (outcome) {
    case TouchLogin::Outcome::FocusDepartment:
        fillDepartments();
        message_->setText(logic_.message());
        department_->setFocus();
        lastField_ = department_;
        return;
    case TouchLogin::Outcome::FocusPassword:
        password_->setFocus();
        lastField_ = password_;
        return;
    case TouchLogin::Outcome::Refused:
        message_->setText(logic_.message());
        // Only this message empties the password, which leaves the field free for another card;
        // after other refusals the entered password stays.
        if (logic_.message() == QString::fromUtf8(kCardRefused)) {
            password_->clear();
            password_->setFocus();
            lastField_ = password_;
        }
        return;
    case TouchLogin::Outcome::LoggedIn:
        accept();
        return;
    }
}

// accept, reject and closing the window all end here, so this one override covers each way out.
// The readers are closed before the base class hides the dialog.
void TFLogin::done(int r)
{
    if (reader_)
        reader_->close();
    if (mifare_)
        mifare_->close();
    QDialog::done(r);
}

} // namespace zadu
