/*
 * Declares the printer choice dialog, whose single piece of state is the combo box that printer()
 * reads its answer from.
 */
#pragma once

#include "printing/printing.h"

#include <QDialog>
#include <QStringList>

class QComboBox;

namespace zadu {

class TFDosCikti : public QDialog
{
    Q_OBJECT
public:
    TFDosCikti(const QStringList &printers, const QString &preselect, QWidget *parent = nullptr);
    QString printer() const;
    QComboBox *list() const { return list_; }

private:
    QComboBox *list_;
};

} // namespace zadu
