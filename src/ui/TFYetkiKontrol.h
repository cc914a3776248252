#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

namespace zadu {

class Gateway;
struct Session;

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

} // namespace zadu
