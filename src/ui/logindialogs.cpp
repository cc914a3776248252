/*
 * Puts up the dialogs that ask for a password, a waiter code, a program date or a suite login.
 * Each constructor builds the widgets and wires the buttons and, where used, the Enter key to one
 * handler. Most handlers hand the input to a function of the login layer or to a caller's callback
 * and close with accept() only when that succeeds, so a refused entry leaves the dialog open for
 * another try. Results travel through the dialog's return code, the shared Session and the
 * Gateway. Child widgets are owned by their dialog, so the raw pointers kept as members stay valid
 * as long as it lives.
 */
#include "logindialogs.h"

#include "db/gateway.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "touchwidgets.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

// The caller supplies the check as tryPassword, so this dialog knows nothing of what makes a
// password right. The callback is moved into try_ and may run many times, once per attempt;
// whatever it captures has to outlive the dialog.
TFKasiyerSifre::TFKasiyerSifre(const QString &text, const QString &operation,
                               std::function<bool(const QString &)> tryPassword, QWidget *parent)
    : QDialog(parent)
    , try_(std::move(tryPassword))
{
    setWindowTitle(QStringLiteral("Kasiyer Şifre"));
    setTouchFont(this);
    auto *lay = new QVBoxLayout(this);
    auto *t = new QLabel(text, this);
    setTouchFont(t, kLoginFontPt, true);
    auto *op = new QLabel(operation, this);
    op->setObjectName(QStringLiteral("operation"));
    setTouchFont(op, kLoginFontPt + 2, true);
    op->setStyleSheet(QStringLiteral("color: #b00000"));
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumHeight(kTouchLarge);
    lay->addWidget(t);
    lay->addWidget(op);
    lay->addWidget(password_);
    const DialogButtons row = addDialogButtons(*this, *lay, QStringLiteral("&Devam"), 140,
                                               kTouchLarge, QStringLiteral("Vazgeç"));
    continue_ = row.ok;
    // The keyboard button goes in at index 0, ahead of the buttons addDialogButtons made. The
    // keyboard runs as a detached process, so it does not block this dialog and is not ended with
    // it.
    auto *keyboard = makeTouchButton(QStringLiteral("Klavye"), this, 120);
    row.row->insertWidget(0, keyboard);
    connect(continue_, &QPushButton::clicked, this, &TFKasiyerSifre::tryIt);
    connect(password_, &QLineEdit::returnPressed, this, &TFKasiyerSifre::tryIt);
    // The system's on-screen keyboard, when one is installed.
    connect(keyboard, &QPushButton::clicked, this,
            [] { QProcess::startDetached(QStringLiteral("onboard"), {}); });
    resize(520, 260);
    password_->setFocus();
}

// An empty callback counts as a wrong password: try_ is tested first, since calling an empty
// std::function would throw. After a failure the field is emptied and focused, so the next attempt
// starts from nothing.
void TFKasiyerSifre::tryIt()
{
    if (try_ && try_(password_->text())) {
        accept();
        return;
    }
    password_->clear();
    password_->setFocus();
}

// Only collects the text: both the button and Enter accept at once, even with an empty field, so
// checking the password is left to whoever opened the dialog.
TFSifreGiris::TFSifreGiris(const QString &caption, const QString &panel, QWidget *parent)
    : QDialog(parent)
{
    // ScreenNameOf prefers the object name to the class name, so translations of this screen are
    // stored under this text in upper case. Changing it would part the screen from its stored
    // rows.
    setObjectName(QStringLiteral("Şifre Giriş"));
    setWindowTitle(caption);
    setTouchFont(this);
    auto *lay = new QVBoxLayout(this);
    auto *p = new QLabel(panel, this);
    setTouchFont(p, kLoginFontPt, true);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    password_->setMinimumHeight(kTouchLarge);
    lay->addWidget(p);
    lay->addWidget(password_);
    QPushButton *ok = addDialogButtons(*this, *lay, QStringLiteral("&Tamam")).ok;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(password_, &QLineEdit::returnPressed, this, &QDialog::accept);
    resize(460, 200);
    password_->setFocus();
}

// Asks for a waiter's code, by card or keypad, and on a match makes that waiter the current one in
// the Session passed in. The Session is held by reference, so the caller sees the change as soon
// as the dialog closes.
TFYetkiKontrol::TFYetkiKontrol(Gateway &g, Session &s, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
{
    setWindowTitle(QStringLiteral("Yetki Kontrol"));
    setTouchFont(this);
    auto *lay = new QVBoxLayout(this);
    label_ = new QLabel(QStringLiteral("Lütfen Garson Kartınızı Okutunuz"), this);
    setTouchFont(label_, kLoginFontPt, true);
    code_ = new QLineEdit(this);
    code_->setEchoMode(QLineEdit::Password);
    code_->setMinimumHeight(kTouchLarge);
    lay->addWidget(label_);
    lay->addWidget(code_);
    auto *pad = new QGridLayout;
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "Sil"};
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = makeTouchButton(keys[i], this, 80);
        // Three keys to a row: "5" has index 4 and lands in row 1, column 1, while "0", "00" and
        // "Sil" (indexes 9 to 11) fill row 3.
        pad->addWidget(b, i / 3, i % 3);
        // Copied so that the lambda owns its text; keys is a local list and is gone by the time a
        // button is clicked. A digit key appends at the end wherever the cursor stands, and "00"
        // adds two characters in one press.
        const QString k = keys[i];
        connect(b, &QPushButton::clicked, this, [this, k] {
            if (k == QLatin1String("Sil"))
                code_->clear();
            else
                code_->setText(code_->text() + k);
        });
    }
    lay->addLayout(pad);
    QPushButton *ok = addDialogButtons(*this, *lay, QStringLiteral("O&k")).ok;
    connect(ok, &QPushButton::clicked, this, &TFYetkiKontrol::ok);
    connect(code_, &QLineEdit::returnPressed, this, &TFYetkiKontrol::ok);
    code_->setFocus();
}

// An empty code returns before any lookup and leaves the prompt as it is. The three waiter fields
// of the session are set together and only after a match, so a failed try leaves the previous
// waiter in place.
void TFYetkiKontrol::ok()
{
    if (code_->text().isEmpty())
        return;
    const auto w = FindWaiterBySecret(g_, code_->text());
    if (!w) {
        code_->clear();
        code_->setFocus();
        label_->setText(QStringLiteral("Tanımsız Kod ! Lütfen Yeniden Deneyiniz..."));
        return;
    }
    s_.waiterCode = w->code;
    s_.waiterName = w->name;
    s_.waiterAuthority = w->authority;
    accept();
}

// The date field starts at the gateway's current program date. The user code is kept only to be
// passed on with the change.
TFProgramTarihi::TFProgramTarihi(Gateway &g, const QString &userCode, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , user_(userCode)
{
    setWindowTitle(QStringLiteral("Program Tarihi"));
    setTouchFont(this);
    auto *lay = new QVBoxLayout(this);
    date_ = new QDateEdit(g.ProgramDate(), this);
    date_->setCalendarPopup(true);
    date_->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    date_->setMinimumHeight(kTouchLarge);
    lay->addWidget(date_);
    auto *row = new QHBoxLayout;
    auto *change = makeTouchButton(QStringLiteral("&Değiştir"), this, 160);
    auto *close = makeTouchButton(QStringLiteral("&Kapat"), this, 140);
    row->addStretch(1);
    row->addWidget(change);
    row->addWidget(close);
    lay->addLayout(row);
    connect(change, &QPushButton::clicked, this, &TFProgramTarihi::change);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

// The dialog closes only when ChangeProgramDate reports success; otherwise the chosen date stays
// in the field.
void TFProgramTarihi::change()
{
    if (ChangeProgramDate(g_, user_, date_->date()))
        accept();
}

} // namespace zadu

// ---- password change and suite user login ------------------------------------------------

#include "db/errors.h"
#include "login/usersrights.h"

#include <QComboBox>
#include <QKeyEvent>

namespace zadu {

TFSifreDegistir::TFSifreDegistir(Gateway &g, QWidget *parent)
    : QDialog(parent)
    , g_(g)
{
    setWindowTitle(QStringLiteral("Şifre Değiştirme"));
    setTouchFont(this, 14);
    auto *form = new QGridLayout(this);
    const QStringList labels
        = {QStringLiteral("Kullanıcı Kodu"), QStringLiteral("Eski Şifre"),
           QStringLiteral("Yeni Şifre"), QStringLiteral("Yeni Şifre (Tekrar)")};
    // The index fixes the meaning of each field: 0 is the user code, 1 the old password, 2 the new
    // one, 3 its repetition. change() passes them on in this order, and only field 0 shows its
    // text.
    for (int i = 0; i < 4; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setMinimumHeight(48);
        if (i > 0)
            fields_[i]->setEchoMode(QLineEdit::Password);
        // Typed in capitals, as the suite keeps codes and passwords.
        connect(fields_[i], &QLineEdit::textEdited, fields_[i], [e = fields_[i]](const QString &t) {
            // setText moves the cursor to the end, so its position is saved and put back;
            // otherwise a letter typed in the middle would throw the cursor to the end. setText
            // does not emit textEdited, so this handler does not call itself again.
            const int pos = e->cursorPosition();
            e->setText(t.toUpper());
            e->setCursorPosition(pos);
        });
        form->addWidget(new QLabel(labels[i], this), i, 0);
        form->addWidget(fields_[i], i, 1);
    }
    auto *change = makeTouchButton(QStringLiteral("&Değiştir"), this, 160);
    form->addWidget(change, 4, 1, Qt::AlignRight);
    connect(change, &QPushButton::clicked, this, &TFSifreDegistir::change);
}

// Enter walks through the fields like Tab, and Shift+Enter walks back. Passing the key on to
// QDialog would press the default button instead, while fields are still unfilled.
void TFSifreDegistir::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & Qt::ShiftModifier)
            focusPreviousChild();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

// Only the user code is checked for being empty here; the rest is left to ChangeUserPassword. A
// false result keeps the dialog open silently, while OperationStopped also shows its message.
void TFSifreDegistir::change()
{
    if (fields_[0]->text().isEmpty()) {
        fields_[0]->setFocus();
        return;
    }
    try {
        if (ChangeUserPassword(g_, fields_[0]->text(), fields_[1]->text(), fields_[2]->text(),
                               fields_[3]->text()))
            accept();
    } catch (const OperationStopped &e) {
        g_.ui().ShowInfo(e.message());
    }
}

// Constructing the dialog already changes the session: the suite user fields are cleared, so
// giving up leaves no earlier user signed in. The code field is filled with the last user who
// logged in on this machine, and the focus then starts in the password.
TFUserLogin::TFUserLogin(Gateway &g, Session &s, QWidget *parent)
    : QDialog(parent)
    , g_(g)
    , s_(s)
{
    setWindowTitle(QStringLiteral("Kullanıcı Girişi"));
    setTouchFont(this, 14);
    auto *root = new QVBoxLayout(this);
    auto *form = new QGridLayout;
    root->addLayout(form);
    code_ = new QLineEdit(g.ReadLocalSetting(QStringLiteral("Database"), QStringLiteral("Login"),
                                             QStringLiteral("Son Kullanici")),
                          this);
    password_ = new QLineEdit(this);
    password_->setEchoMode(QLineEdit::Password);
    language_ = new QComboBox(this);
    language_->addItems(
        {QStringLiteral("TR"), QStringLiteral("EN"), QStringLiteral("DE"), QStringLiteral("RU")});
    for (QWidget *w : std::initializer_list<QWidget *> {code_, password_, language_})
        w->setMinimumHeight(48);
    form->addWidget(new QLabel(QStringLiteral("Kullanıcı Kodu"), this), 0, 0);
    form->addWidget(code_, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Şifre"), this), 1, 0);
    form->addWidget(password_, 1, 1);
    auto *langLabel = new QLabel(QStringLiteral("Dil"), this);
    form->addWidget(langLabel, 2, 0);
    form->addWidget(language_, 2, 1);
    // The language choice shows in server mode only. ok() relies on this visibility to decide
    // whether a language is passed to the login.
    langLabel->setVisible(g.config().serverMode);
    language_->setVisible(g.config().serverMode);
    QPushButton *ok = addDialogButtons(*this, *root, QStringLiteral("&Tamam"), 140, kTouchLarge,
                                       QStringLiteral("&Vazgeç"), [this] { giveUp(); })
                          .ok;
    connect(ok, &QPushButton::clicked, this, &TFUserLogin::ok);
    s_.suiteUser.clear();
    s_.suiteGroup.clear();
    s_.suiteUserName.clear();
    s_.suitePassword.clear();
    UpgradeUserTableOnce(g_);
    // Leaving the code field selects that user's language.
    connect(code_, &QLineEdit::editingFinished, this, [this] {
        const QString lang = UserLanguage(g_, code_->text());
        // MatchFixedString ignores case, so "en" finds "EN" at index 1. A language missing from
        // the list gives -1 and the present selection stays.
        const int i = language_->findText(lang, Qt::MatchFixedString);
        if (i >= 0)
            language_->setCurrentIndex(i);
    });
    (code_->text().isEmpty() ? code_ : password_)->setFocus();
}

// Enter logs in from the password or language field and otherwise moves on, so Enter in the code
// field leads to the password. Escape and Alt+F4 are swallowed here; QDialog would turn Escape
// into a reject without the question giveUp() asks.
void TFUserLogin::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))
        return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == password_ || focusWidget() == language_)
            ok();
        else
            focusNextChild();
        return;
    }
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

// The language is read while the dialog is still showing, because isVisible() turns false once
// accept() hides it; a hidden list passes an empty string. When the login is stopped, the message
// appears and the input stays. The user code is remembered only after a successful login.
void TFUserLogin::ok()
{
    bool temporary = false;
    try {
        temporary = SuiteUserLogin(g_, s_, code_->text(), password_->text(),
                                   language_->isVisible() ? language_->currentText() : QString());
    } catch (const OperationStopped &e) {
        g_.ui().ShowInfo(e.message());
        return;
    }
    g_.WriteLocalSetting(QStringLiteral("Database"), QStringLiteral("Login"),
                         QStringLiteral("Son Kullanici"), code_->text());
    accept();
    if (temporary) {
        // This dialog is already hidden by accept(), so the password dialog is parented to
        // parentWidget() instead. It lives on the stack, and changePasswordHook, when set,
        // receives it in place of exec() and must be done with it on return.
        TFSifreDegistir change(g_, parentWidget());
        change.field(0)->setText(code_->text());
        if (changePasswordHook)
            changePasswordHook(change);
        else
            change.exec();
    }
}

// Declining the question returns to the login with the fields untouched; only a confirmed answer
// rejects the dialog.
void TFUserLogin::giveUp()
{
    if (g_.ui().AskConfirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")))
        reject();
}

} // namespace zadu
