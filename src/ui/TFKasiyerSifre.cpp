/*
 * Asks for a password and leaves the verdict to a function given by the caller. The constructor
 * builds the two text lines, the masked field and the button row, then ties both the continue
 * button and Enter in the field to tryIt. That method runs the caller's function on the typed
 * text, so the dialog itself knows nothing about users or rights.
 */
#include "TFKasiyerSifre.h"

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
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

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
    auto *keyboard = makeTouchButton(QStringLiteral("Klavye"), this, 120);
    // Position 0 puts the keyboard button ahead of the buttons addDialogButtons has already placed
    // in the row.
    row.row->insertWidget(0, keyboard);
    connect(continue_, &QPushButton::clicked, this, &TFKasiyerSifre::tryIt);
    connect(password_, &QLineEdit::returnPressed, this, &TFKasiyerSifre::tryIt);
    // The system's on-screen keyboard, when one is installed.
    connect(keyboard, &QPushButton::clicked, this,
            [] { QProcess::startDetached(QStringLiteral("onboard"), {}); });
    resize(520, 260);
    password_->setFocus();
}

void TFKasiyerSifre::tryIt()
{
    // An unset function counts as a refusal: testing try_ first avoids the std::bad_function_call
    // that calling an empty one would throw.
    if (try_ && try_(password_->text())) {
        accept();
        return;
    }
    password_->clear();
    password_->setFocus();
}

} // namespace zadu
