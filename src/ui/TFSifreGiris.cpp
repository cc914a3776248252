/*
 * Builds a password prompt that checks nothing itself: accepting just closes the dialog, and the
 * caller reads the typed text through passwordField().
 */
#include "TFSifreGiris.h"

#include "db/gateway.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "touchwidgets.h"

#include "db/errors.h"
#include "login/usersrights.h"
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

TFSifreGiris::TFSifreGiris(const QString &caption, const QString &panel, QWidget *parent)
    : QDialog(parent)
{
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
    // This helper makes the button but leaves its click unconnected for the OK side, so accept is
    // wired here.
    QPushButton *ok = addDialogButtons(*this, *lay, QStringLiteral("&Tamam")).ok;
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    // Enter accepts whatever the field holds, an empty text included, so the caller has to deal
    // with an empty password.
    connect(password_, &QLineEdit::returnPressed, this, &QDialog::accept);
    resize(460, 200);
    password_->setFocus();
}

} // namespace zadu
