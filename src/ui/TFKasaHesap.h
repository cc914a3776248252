#pragma once

// "Kasa Hesap": the cash-drawer summary of the terminal's department by payment kind,
// with its filters, till payments and collections, and a text printout.

#include "check/session.h"
#include "payment/tilldesk.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;

namespace zadu {

class Gateway;
class Printing;

class TFKasaHesap : public QDialog
{
    Q_OBJECT
public:
    TFKasaHesap(Gateway &db, const Session &login, Rights &rights, Printing &printing,
                QWidget *parent = nullptr);

    void recompute();
    // The summary as text lines (the printout).
    QStringList reportLines() const;
    QLabel *value(const QString &name) const { return values_.value(name); }
    QCheckBox *openChecksBox() const { return open_; }
    QCheckBox *cashierBox() const { return cashier_; }
    QCheckBox *fiscalBox() const { return fiscal_; }
    const TillSummary &summary() const { return s_; }
    QLabel *roomsLabel() const { return rooms_; }
    QLabel *personsLabel() const { return persons_; }
    // "&Yazdır": straight to the check printer, or through the preview.
    void printSummary();
    // "Ödeme" (payment = true) or "Tahsilat": account, amount, document number and text
    // asked through the Ui.
    void tillEntry(bool payment);

private:
    Gateway &db_;
    const Session &login_;
    Rights &rights_;
    Printing &printing_;
    TillDesk desk_;
    TillSummary s_;
    QCheckBox *open_, *cashier_, *fiscal_;
    QLabel *dep_, *cashierName_;
    QLabel *rooms_ = nullptr, *persons_ = nullptr;
    QHash<QString, QLabel *> values_;
};

} // namespace zadu
