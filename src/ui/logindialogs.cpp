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
    password_->setMinimumHeight(kLoginTouchSize);
    lay->addWidget(t);
    lay->addWidget(op);
    lay->addWidget(password_);
    auto *row = new QHBoxLayout;
    auto *keyboard = makeTouchButton(QStringLiteral("Klavye"), this, 120);
    continue_ = makeTouchButton(QStringLiteral("&Devam"), this, 140);
    auto *cancel = makeTouchButton(QStringLiteral("Vazgeç"), this, 140);
    row->addWidget(keyboard);
    row->addStretch(1);
    row->addWidget(continue_);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(continue_, &QPushButton::clicked, this, &TFKasiyerSifre::tryIt);
    connect(password_, &QLineEdit::returnPressed, this, &TFKasiyerSifre::tryIt);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The system's on-screen keyboard, when one is installed.
    connect(keyboard, &QPushButton::clicked, this, [] { QProcess::startDetached(QStringLiteral("onboard"), {}); });
    resize(520, 260);
    password_->setFocus();
}

void TFKasiyerSifre::tryIt()
{
    if (try_ && try_(password_->text())) {
        accept();
        return;
    }
    password_->clear();
    password_->setFocus();
}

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
    password_->setMinimumHeight(kLoginTouchSize);
    lay->addWidget(p);
    lay->addWidget(password_);
    auto *row = new QHBoxLayout;
    auto *ok = makeTouchButton(QStringLiteral("&Tamam"), this, 140);
    auto *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(password_, &QLineEdit::returnPressed, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(460, 200);
    password_->setFocus();
}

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
    code_->setMinimumHeight(kLoginTouchSize);
    lay->addWidget(label_);
    lay->addWidget(code_);
    auto *pad = new QGridLayout;
    const QStringList keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "00", "Sil"};
    for (int i = 0; i < keys.size(); ++i) {
        auto *b = makeTouchButton(keys[i], this, 80);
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
    auto *row = new QHBoxLayout;
    auto *ok = makeTouchButton(QStringLiteral("O&k"), this, 140);
    auto *cancel = makeTouchButton(QStringLiteral("&Vazgeç"), this, 140);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    lay->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &TFYetkiKontrol::ok);
    connect(code_, &QLineEdit::returnPressed, this, &TFYetkiKontrol::ok);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    code_->setFocus();
}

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
    date_->setMinimumHeight(kLoginTouchSize);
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

void TFProgramTarihi::change()
{
    if (ChangeProgramDate(g_, user_, date_->date()))
        accept();
}

void InstallLoginPrompts(QWidget *parent)
{
    QPointer<QWidget> p(parent);
    SetOverridePrompt([p](const QString &text, const QString &operation, const std::function<bool(const QString &)> &tryPw) {
        TFKasiyerSifre d(text, operation, tryPw, p.data());
        return d.exec() == QDialog::Accepted;
    });
    SetPasswordPrompt([p](const QString &caption, const QString &panel) -> std::optional<QString> {
        TFSifreGiris d(caption, panel, p.data());
        if (d.exec() != QDialog::Accepted)
            return std::nullopt;
        return d.passwordField()->text();
    });
}

} // namespace zadu
