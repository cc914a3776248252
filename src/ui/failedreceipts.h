#pragma once

// The closed checks whose fiscal receipt is missing, on the main screen:
//  - FailedReceiptsDialog: the list, where the cashier resends a receipt;
//  - FailedReceiptsBadge: a warning on the table map while any are listed (under the
//    waiting-tickets badge); clicked() opens the list;
//  - connectFailedReceipts: the badge, the option "Yazarkasa Fişleri" and a refresh
//    every few seconds, since other terminals close checks too.

#include "payment/fiscalreceipts.h"

#include <QDialog>
#include <QPushButton>
#include <functional>
#include <memory>

class QTableWidget;
class QTimer;

namespace zadu {

class FiscalRegister;
class Gateway;
class TFMain;

// Opens the terminal's fiscal register (the serial line of its settings by default).
using OpenFiscalRegister = std::function<std::unique_ptr<FiscalRegister>()>;

class FailedReceiptsDialog : public QDialog
{
    Q_OBJECT
public:
    FailedReceiptsDialog(Gateway &db, OpenFiscalRegister open, QWidget *parent = nullptr);

    void refresh();
    QTableWidget *grid() const { return grid_; }
    QPushButton *resendButton() const { return resend_; }
    // Resends the selected check's receipt; the outcome is shown to the cashier.
    void resendSelected();

private:
    Gateway &db_;
    OpenFiscalRegister open_;
    QTableWidget *grid_;
    QPushButton *resend_;
    QList<FailedReceipt> rows_;
};

class FailedReceiptsBadge : public QPushButton
{
    Q_OBJECT
public:
    FailedReceiptsBadge(Gateway &db, QWidget *map);
    void refresh();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void place();
    Gateway &db_;
};

struct FailedReceiptsHookup
{
    FailedReceiptsBadge *badge = nullptr;
    QTimer *timer = nullptr;
    OpenFiscalRegister open;
};

// The result must live as long as the window.
std::unique_ptr<FailedReceiptsHookup> connectFailedReceipts(TFMain &w, Gateway &db,
                                                            OpenFiscalRegister open = {});

} // namespace zadu
