#pragma once

// The payment's printer and kitchen hooks on the printing code: the final and interim
// copies through CheckPrinting::PrintCheck, unsent lines through OrderDispatch.

#include "paymentservices.h"
#include "printing/checkprint.h"

namespace zadu {

class CheckPrinting;
class OrderDispatch;

class PrintingCheckPrinter : public CheckPrinter
{
public:
    explicit PrintingCheckPrinter(CheckPrinting &printing)
        : printing_(printing)
    {
    }
    // The closing copy. The printer problems PrintCheck reports come back through
    // error instead of being shown, so that the close reports them once, with the
    // advice to reprint the closed check.
    bool printFinal(TFDM &dm, QString *error) override;
    bool printClosingCopy(TFDM &dm, QString *error) override;
    bool wantsPrintTimeTotals() const override { return true; }
    bool printInterim(TFDM &dm, QString *error) override;
    // The invoice text on the check printer of the terminal's department.
    bool printText(TFDM &dm, const QString &text, QString *error) override;

private:
    bool print(TFDM &dm, CheckPrintKind kind, QString *error);
    CheckPrinting &printing_;
};

class DispatchOrders : public OrderDispatcher
{
public:
    explicit DispatchOrders(OrderDispatch &dispatch)
        : dispatch_(dispatch)
    {
    }
    // Saves the check, sends its unsent lines and reads the check again (its lines are
    // marked sent by the dispatch, in the database).
    void sendOrders(TFDM &dm) override;

private:
    OrderDispatch &dispatch_;
};

} // namespace zadu
