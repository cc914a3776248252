#pragma once

#include <QDialog>

class QLineEdit;

namespace zadu {

class Gateway;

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

} // namespace zadu
