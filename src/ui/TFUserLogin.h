#pragma once

#include "TFSifreDegistir.h"

#include <QDialog>
#include <functional>

class QComboBox;
class QLineEdit;

namespace zadu {

class Gateway;
struct Session;

// The suite user login: user code, password and, on a server database, the language.
class TFUserLogin : public QDialog
{
    Q_OBJECT
public:
    TFUserLogin(Gateway &g, Session &s, QWidget *parent = nullptr);
    QLineEdit *codeField() const { return code_; }
    QLineEdit *passwordField() const { return password_; }
    void ok(); // "&Tamam"
    void giveUp(); // "&Vazgeç"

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
