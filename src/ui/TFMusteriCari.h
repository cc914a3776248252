#pragma once

// "Müşteri Cari": the POS's customer accounts with their transactions and balance. A
// transaction is only added; an attempt to change one (double click) or delete one (Del)
// is refused with its message. "Adisyon" shows the check of the chosen transaction in
// "Adisyon Listesi"; the menu "Ayrıntılı Adisyon Listesi" lists all the customer's
// checks with their lines.

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QTableWidget;

namespace zadu {

class CustomerLedger;
class Gateway;

class TFMusteriCari : public QDialog
{
    Q_OBJECT
public:
    // mayDeleteCheck: the right asked before "Adisyon Listesi" deletes an open check.
    TFMusteriCari(Gateway &g, CustomerLedger &ledger, std::function<bool()> mayDeleteCheck,
                  QWidget *parent = nullptr);

    QTableWidget *customers() const { return customers_; }
    QTableWidget *entries() const { return entries_; }
    QLabel *balance() const { return balance_; }
    QLineEdit *codeField() const { return code_; }
    QLineEdit *nameField() const { return name_; }
    QLineEdit *debitField() const { return debit_; }
    QLineEdit *creditField() const { return credit_; }

    // "Adisyon" on the chosen transaction; "Ayrıntılı Adisyon Listesi".
    void showEntryCheck();
    void showDetailedList();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void refresh(qint64 select = 0);
    void showEntries();
    QString currentCode() const;
    qint64 currentId() const;
    void run(const std::function<void()> &fn);

    Gateway &g_;
    CustomerLedger &ledger_;
    std::function<bool()> mayDeleteCheck_;
    QTableWidget *customers_ = nullptr;
    QTableWidget *entries_ = nullptr;
    QLabel *balance_ = nullptr;
    QLineEdit *code_ = nullptr, *name_ = nullptr, *debit_ = nullptr, *credit_ = nullptr;
};

} // namespace zadu
