#pragma once

// "Ara Ödeme": the prepayment of the current check (cash, card and the three ticket
// kinds), stored in ADSONODEME and carried into the check by the payment dialog.

#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;

namespace zadu {

class TFDM;

class TFOnOdeme : public QDialog
{
    Q_OBJECT
public:
    explicit TFOnOdeme(TFDM &dm, QWidget *parent = nullptr);
    QLineEdit *field(const QString &column) const { return fields_.value(column); }
    // "Kaydet": true when the row was stored (the dialog then closes).
    bool save();

private:
    TFDM &dm_;
    QHash<QString, QLineEdit *> fields_;
};

} // namespace zadu
