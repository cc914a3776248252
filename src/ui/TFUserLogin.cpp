/*
 * Runs the suite login as a modal dialog. The constructor empties the session's suite fields and
 * fills the form, ok() hands the typed values to SuiteUserLogin, and the dialog is accepted once
 * that call has returned without an error. Enter goes through keyPressEvent() rather than a
 * default button, and cancelling goes through giveUp() and its question. When the login reports a
 * temporary password, the password change dialog follows before the caller gets control back.
 */
#include "TFUserLogin.h"

#include "db/gateway.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "screenhelpers.h"
#include "touchwidgets.h"

#include "db/errors.h"
#include "login/usersrights.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <QComboBox>
#include <QKeyEvent>

namespace zadu {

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
    // Visibility decides more than the look: ok() passes an empty language while this list is
    // hidden.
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
        const int i = language_->findText(lang, Qt::MatchFixedString);
        if (i >= 0)
            language_->setCurrentIndex(i);
    });
    (code_->text().isEmpty() ? code_ : password_)->setFocus();
}

void TFUserLogin::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F4 && (e->modifiers() & Qt::AltModifier))
        return;
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Enter logs in from the last two fields; from the code field it moves on.
        if (focusWidget() == password_ || focusWidget() == language_)
            ok();
        else
            focusNextChild();
        return;
    }
    // Swallowed because QDialog would reject at once, without the question giveUp() asks.
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

void TFUserLogin::ok()
{
    bool temporary = false;
    const bool loggedIn = runShowingErrors(
        g_,
        [&] {
            temporary
                = SuiteUserLogin(g_, s_, code_->text(), password_->text(),
                                 language_->isVisible() ? language_->currentText() : QString());
        },
        StopShown::InfoBox, SqlShown::PassedOn);
    if (!loggedIn)
        return;
    // Written after a successful login, so a mistyped code does not replace the one offered next
    // time.
    g_.WriteLocalSetting(QStringLiteral("Database"), QStringLiteral("Login"),
                         QStringLiteral("Son Kullanici"), code_->text());
    accept();
    // accept() has hidden this dialog, hence the outer parent for the next one. The caller's
    // exec() returns after this function ends, so the password change is over by then, whatever
    // its outcome.
    if (temporary) {
        TFSifreDegistir change(g_, parentWidget());
        change.field(0)->setText(code_->text());
        change.exec();
    }
}

void TFUserLogin::giveUp()
{
    if (g_.ui().AskConfirm(QStringLiteral("Program Kapanacaktır ; Emin misiniz ?")))
        reject();
}

} // namespace zadu
