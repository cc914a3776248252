#pragma once

// The small dialogs of the login and rights: the override "Kasiyer Şifre", the system
// password "Şifre Giriş", the waiter identification "Yetki Kontrol" and the program date
// "Program Tarihi".

#include <QDialog>
#include <functional>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class Gateway;
struct Session;

// "Kasiyer Şifre": "&Devam" hands the typed password to tryPassword; a wrong one
// empties the field and the dialog stays, a right one closes it accepted.
class TFKasiyerSifre : public QDialog
{
    Q_OBJECT
public:
    TFKasiyerSifre(const QString &text, const QString &operation, std::function<bool(const QString &)> tryPassword,
                   QWidget *parent = nullptr);
    QLineEdit *passwordField() const { return password_; }
    QPushButton *continueButton() const { return continue_; }

private:
    void tryIt();
    std::function<bool(const QString &)> try_;
    QLineEdit *password_;
    QPushButton *continue_;
};

// "Şifre Giriş": a masked field; only "&Tamam" (or Enter) confirms.
class TFSifreGiris : public QDialog
{
    Q_OBJECT
public:
    TFSifreGiris(const QString &caption, const QString &panel, QWidget *parent = nullptr);
    QLineEdit *passwordField() const { return password_; }

private:
    QLineEdit *password_;
};

// "Yetki Kontrol": identifies a waiter by password or card; accepted = the waiter is
// now the current waiter of the session.
class TFYetkiKontrol : public QDialog
{
    Q_OBJECT
public:
    TFYetkiKontrol(Gateway &g, Session &s, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return code_; }
    QLabel *label() const { return label_; }
    void ok();

private:
    Gateway &g_;
    Session &s_;
    QLineEdit *code_;
    QLabel *label_;
};

// "Program Tarihi" with "&Değiştir".
class TFProgramTarihi : public QDialog
{
    Q_OBJECT
public:
    TFProgramTarihi(Gateway &g, const QString &userCode, QWidget *parent = nullptr);
    QDateEdit *dateField() const { return date_; }
    void change();

private:
    Gateway &g_;
    QString user_;
    QDateEdit *date_;
};

// Installs the dialogs above as the prompts of the rights logic (override and
// system/named passwords), parented to the given window.

} // namespace zadu

namespace zadu {

// "Şifre Değiştirme": a suite user changes the password.
class TFSifreDegistir : public QDialog
{
    Q_OBJECT
public:
    explicit TFSifreDegistir(Gateway &g, QWidget *parent = nullptr);
    QLineEdit *field(int i) const { return fields_[i]; }
    void change(); // "&Değiştir"

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Gateway &g_;
    QLineEdit *fields_[4];
};

// The suite user login: user code, password and, on a server database, the language.
class TFUserLogin : public QDialog
{
    Q_OBJECT
public:
    TFUserLogin(Gateway &g, Session &s, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return code_; }
    QLineEdit *passwordField() const { return password_; }
    void ok();      // "&Tamam"
    void giveUp();  // "&Vazgeç"
    // Shows the password change dialog that a temporary password forces (tests drive
    // it here instead of a modal loop); empty = exec().
    std::function<void(TFSifreDegistir &)> changePasswordHook;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    Gateway &g_;
    Session &s_;
    QLineEdit *code_;
    QLineEdit *password_;
    QComboBox *language_;
};

} // namespace zadu
