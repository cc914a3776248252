/*
 * Lets a user change a password by giving code, old password and the new one twice. The four
 * fields sit in fields_ in the order in which change() passes them to ChangeUserPassword, and the
 * dialog closes only when that call returns true.
 */
#include "TFSifreDegistir.h"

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
    for (int i = 0; i < 4; ++i) {
        fields_[i] = new QLineEdit(this);
        fields_[i]->setMinimumHeight(48);
        // Field 0 is the user code and stays readable; the three passwords are masked.
        if (i > 0)
            fields_[i]->setEchoMode(QLineEdit::Password);
        // Typed in capitals, as the suite keeps codes and passwords.
        connect(fields_[i], &QLineEdit::textEdited, fields_[i], [e = fields_[i]](const QString &t) {
            // setText moves the cursor to the end, so its place is put back for edits in the
            // middle. It does not emit textEdited, so the handler does not call itself.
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

void TFSifreDegistir::keyPressEvent(QKeyEvent *e)
{
    // Enter walks through the fields, with Shift backwards. Returning here keeps QDialog from
    // taking the key as a press of its default button.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (e->modifiers() & Qt::ShiftModifier)
            focusPreviousChild();
        else
            focusNextChild();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFSifreDegistir::change()
{
    // Only the code is checked here; empty or differing passwords go on to ChangeUserPassword as
    // typed.
    if (fields_[0]->text().isEmpty()) {
        fields_[0]->setFocus();
        return;
    }
    runShowingErrors(
        g_,
        [this] {
            if (ChangeUserPassword(g_, fields_[0]->text(), fields_[1]->text(), fields_[2]->text(),
                                   fields_[3]->text()))
                accept();
        },
        StopShown::InfoBox, SqlShown::PassedOn);
}

} // namespace zadu
