#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class QPushButton;

namespace zadu {

// "Kasiyer Şifre": "&Devam" hands the typed password to tryPassword; a wrong one
// empties the field and the dialog stays, a right one closes it accepted.
class TFKasiyerSifre : public QDialog
{
    Q_OBJECT
public:
    TFKasiyerSifre(const QString &text, const QString &operation,
                   std::function<bool(const QString &)> tryPassword, QWidget *parent = nullptr);
    QLineEdit *passwordField() const { return password_; }
    QPushButton *continueButton() const { return continue_; }

private:
    void tryIt();
    std::function<bool(const QString &)> try_;
    QLineEdit *password_;
    QPushButton *continue_;
};

} // namespace zadu
