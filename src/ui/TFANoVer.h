/*
 * Dialog for a check's name and serial number; it holds the TFDM by reference, so that object must
 * outlive it.
 */
#pragma once

#include "check/tfdm.h"

#include <QDialog>

class QLineEdit;

namespace zadu {

class TFANoVer : public QDialog
{
    Q_OBJECT
public:
    TFANoVer(TFDM &dm, QWidget *parent = nullptr);
    QLineEdit *nameEdit() const { return name_; }
    QLineEdit *serialEdit() const { return serial_; }

private:
    QLineEdit *focused() const;
    TFDM &dm_;
    QLineEdit *name_;
    QLineEdit *serial_;
    QLineEdit *lastFocus_;
};

} // namespace zadu
