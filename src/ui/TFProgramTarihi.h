/*
 * Declares a dialog that holds one date field and the user code, and passes both on when the
 * change is requested.
 */
#pragma once

#include <QDialog>

class QDateEdit;

namespace zadu {

class Gateway;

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

} // namespace zadu
