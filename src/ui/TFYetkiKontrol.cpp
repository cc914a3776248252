/*
 * Builds a touch keypad around one masked field and turns the text entered there into a waiter.
 * Keypad presses and typed characters share that field, and both the confirm button and Enter run
 * ok(). A known code fills the session's three waiter fields before the dialog accepts; an unknown
 * one leaves the session as it was and asks again.
 */
#include "TFYetkiKontrol.h"

#include "db/gateway.h"
#include "login/operationright.h"
#include "login/passwords.h"
#include "login/programrules.h"
#include "login/session.h"
#include "login/waiters.h"
#include "touchwidgets.h"

#include "db/errors.h"
#include "login/usersrights.h"
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace zadu {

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
        // Three keys to a row: "00" is index 10, so it lands in row 3, column 1.
        pad->addWidget(b, i / 3, i % 3);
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

void TFYetkiKontrol::ok()
{
    // Confirming an empty field does no lookup and shows no message.
    if (code_->text().isEmpty())
        return;
    const auto w = FindWaiterBySecret(g_, code_->text());
    if (!w) {
        // The rejected text has to go, or the next entry would be appended to it.
        code_->clear();
        code_->setFocus();
        label_->setText(QStringLiteral("Tanımsız Kod ! Lütfen Yeniden Deneyiniz..."));
        return;
    }
    s_.waiter = w->code;
    s_.waiterName = w->name;
    s_.waiterAuthority = w->authority;
    accept();
}

} // namespace zadu
