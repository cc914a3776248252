#pragma once

// "Fatura Bilgisi": the invoice details of the current check before its invoice is
// printed. The "Cari" page reads an account card, the "Üye" page the member's guest
// card; "Bilgileri Kendim Gireceğim" empties the fields for typing. Accepted by "&Fatura
// Kes" (the invoice is printed), rejected by "&Vazgeç" (no invoice).

#include "payment/invoicedetails.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

namespace zadu {

class TFFBilgi : public QDialog
{
    Q_OBJECT
public:
    TFFBilgi(InvoiceDetails &details, Record &header, QWidget *parent = nullptr);

    QPushButton *button(const QString &objectName) const { return buttons_.value(objectName); }
    QLineEdit *field(const QString &column) const { return fields_.value(column); }
    QListWidget *accountList() const { return accounts_; }
    QTabWidget *pages() const { return tabs_; }

private:
    QPushButton *addButton(QWidget *parent, const QString &name, const QString &text,
                           const std::function<void()> &fn);
    void showFields();
    void take();

    InvoiceDetails &d_;
    Record &h_;
    QTabWidget *tabs_ = nullptr;
    QListWidget *accounts_ = nullptr;
    QHash<QString, QLineEdit *> fields_;
    QHash<QString, QPushButton *> buttons_;
    QList<InvoiceAccount> list_;
};

} // namespace zadu
