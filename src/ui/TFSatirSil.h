/*
 * Declares the dialog that cancels all or part of a check line; the caller supplies the action as
 * a callback that reports success.
 */
#pragma once

#include "check/tfdm.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace zadu {

class TFSatirSil : public QDialog
{
    Q_OBJECT
public:
    TFSatirSil(TFDM &dm, const QString &productName, double quantity, const QStringList &reasons,
               std::function<bool(LineCancelKind, double, const QString &)> apply,
               QWidget *parent = nullptr);
    QLineEdit *quantityEdit() const { return qty_; }
    // Null when the dialog was given no reasons.
    QComboBox *reasonBox() const { return reason_; }

private:
    void run(LineCancelKind kind);
    double value() const;
    TFDM &dm_;
    // Full quantity of the line, the limit handed to the quantity checks.
    double lineQty_;
    std::function<bool(LineCancelKind, double, const QString &)> apply_;
    QLineEdit *qty_;
    QComboBox *reason_ = nullptr;
};

} // namespace zadu
