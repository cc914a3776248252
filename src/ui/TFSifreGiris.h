#pragma once

#include <QDialog>

class QLineEdit;

namespace zadu {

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

} // namespace zadu
