#pragma once

// The touch login "Login": a waiter or cashier types a password on the keypad or swipes
// a card, then the department is fixed. Accepted = logged in (the Session holds the
// login values); rejected = "&Vazgeç" or closed without a login, which ends the program.

#include "login/touchlogin.h"

#include <QDialog>
#include <QPointer>
#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zadu {

class CardReader;
class Gateway;
struct Session;

class TFLogin : public QDialog
{
    Q_OBJECT
public:
    // openHallDefinitions: the second button, the hall, table and waiter definitions
    // behind the named password "Salon Masa Garson"; hidden without it.
    TFLogin(Gateway &g, Session &s, QWidget *parent = nullptr,
            std::function<void()> openHallDefinitions = {});
    ~TFLogin() override;

    // Takes over a card reader (the terminal opens the serial one from the settings).
    void setCardReader(CardReader *reader);
    // Takes over the contactless (Mifare) reader: a number read fills the password
    // field only; the waiter confirms it like a typed one.
    void setMifareReader(CardReader *reader);

    QLineEdit *passwordField() const { return password_; }
    QComboBox *departmentField() const { return department_; }
    QLabel *messageLabel() const { return message_; }
    QPushButton *button(const QString &text) const;

    void runWaiterCheck();
    void confirm(); // "&Tamam"

protected:
    void showEvent(QShowEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void done(int r) override;

private:
    std::function<void()> openHallDefinitions_;
    void keypad(const QString &text);
    void clearFocused();
    void chooseDepartment();
    void fillDepartments();
    void cardRead(const QString &number);
    QLineEdit *focusedEdit() const;

    Gateway &g_;
    Session &s_;
    TouchLogin logic_;
    QLineEdit *password_ = nullptr;
    QComboBox *department_ = nullptr;
    QLabel *message_ = nullptr;
    QLabel *picture_ = nullptr;
    QPushButton *hallButton_ = nullptr;
    QPointer<CardReader> reader_;
    QPointer<CardReader> mifare_;
    QPointer<QWidget> lastField_;
    bool confirming_ = false;
};

} // namespace zadu
