/*
 * Runs the payment's prints and kitchen orders through the printing and dispatch code and turns
 * their outcome into something the close can act on. The final and the closing copy share one
 * path: the gateway's Ui is replaced for the length of the print, errors gather in a list, and an
 * empty list means success. The interim copy does not take that path, so its problems reach the
 * terminal's own Ui. Invoice text goes line by line to the department's check printer.
 */
#include "printingbridge.h"

#include "check/tfdm.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "orders/orderdispatch.h"
#include "printing/checkoutput.h"
#include "printing/checkprint.h"
#include "printing/printers.h"
#include "printing/textprint.h"

#include <QStringList>

namespace zadu {

namespace {
// The check printing reports a printer problem as an error of the Ui and goes on.
// While the closing copy prints, the errors are kept here instead, so that the close
// can tell the cashier in one message that the check is closed and its copy must be
// printed again. Everything else passes through to the terminal's Ui.
class ErrorWatch : public Ui
{
public:
    explicit ErrorWatch(Ui &inner)
        : inner_(inner)
    {
    }
    // Filled by ShowError and, in print(), by the messages of the exceptions caught there.
    QStringList errors;

    void ShowInfo(const QString &m) override { inner_.ShowInfo(m); }
    bool AskConfirm(const QString &m) override { return inner_.AskConfirm(m); }
    void ShowWarning(const QString &m) override { inner_.ShowWarning(m); }
    void ShowError(const QString &m) override { errors << m; }
    bool AskYesNoCancel(const QString &m) override { return inner_.AskYesNoCancel(m); }
    void ShowBalloon(int x, int y, const QString &caption, int maxWidth, int seconds, const QString &kind,
                     const QString &text) override
    {
        inner_.ShowBalloon(x, y, caption, maxWidth, seconds, kind, text);
    }
    void ShowStatus(const QString &text, int panel) override { inner_.ShowStatus(text, panel); }
    void ShowProgress(const QString &title, const QString &step, qint64 done, qint64 total) override
    {
        inner_.ShowProgress(title, step, done, total);
    }
    void EndProgress() override { inner_.EndProgress(); }
    void ShowNotice(const QString &text) override { inner_.ShowNotice(text); }
    void ShowPlain(const QString &m) override { inner_.ShowPlain(m); }
    void SetBusy(bool on) override { inner_.SetBusy(on); }
    bool ShowPosMessage(const QString &text, bool withCancel, int fontSize, const QString &colour) override
    {
        return inner_.ShowPosMessage(text, withCancel, fontSize, colour);
    }
    std::optional<QString> AskText(const QString &caption, const QString &prompt, const QString &initial,
                                   bool secret) override
    {
        return inner_.AskText(caption, prompt, initial, secret);
    }
    int AskChoice(const QString &caption, const QStringList &items) override { return inner_.AskChoice(caption, items); }

private:
    Ui &inner_;
};

// Puts the watch in front of the gateway's Ui for one scope.
class UiSwap
{
public:
    // old_ is read in the initializer list, before the body replaces the gateway's Ui.
    UiSwap(Gateway &g, Ui &ui)
        : g_(g)
        , old_(g.ui())
    {
        g_.setUi(ui);
    }
    // Runs on every way out of the scope, an exception included, so the gateway is not left with a
    // Ui that is about to be destroyed.
    ~UiSwap() { g_.setUi(old_); }

private:
    Gateway &g_;
    Ui &old_;
};
} // namespace

bool PrintingCheckPrinter::printFinal(TFDM &dm, QString *error)
{
    return print(dm, CheckPrintKind::Final, error);
}

bool PrintingCheckPrinter::printClosingCopy(TFDM &dm, QString *error)
{
    return print(dm, CheckPrintKind::Closed, error);
}

bool PrintingCheckPrinter::print(TFDM &dm, CheckPrintKind kind, QString *error)
{
    Gateway &g = dm.db();
    // Declared outside the inner block so that it outlives the swap and its errors can be read
    // once the terminal's Ui is back.
    ErrorWatch watch(g.ui());
    {
        UiSwap swap(g, watch);
        try {
            printing_.PrintCheck(dm, kind);
        } catch (const OperationStopped &e) {
            // A stopped print counts as a failed copy, like a reported printer error.
            watch.errors << e.message();
        } catch (const SqlFailure &e) {
            watch.errors << e.message();
        }
    }
    if (watch.errors.isEmpty())
        return true;
    // error may be null; it is written only on failure.
    if (error)
        *error = watch.errors.join(QStringLiteral("; "));
    return false;
}

bool PrintingCheckPrinter::printInterim(TFDM &dm, QString *)
{
    // PrintCheck runs without the watch here; an exception goes on to the caller.
    printing_.PrintCheck(dm, CheckPrintKind::Interim);
    return true;
}

bool PrintingCheckPrinter::printText(TFDM &dm, const QString &text, QString *error)
{
    Gateway &g = dm.db();
    const QString printer = resolvePrinterName(g, ResolveCheckPrinter(g, dm.login().department, QString()));
    if (PrintTextLines(g, printer, text.split(QLatin1Char('\n'))))
        return true;
    if (error)
        *error = QStringLiteral("Fatura Yazdırılamadı : ") + printer;
    return false;
}

void DispatchOrders::sendOrders(TFDM &dm)
{
    // The dispatch gets only the check's number, so the lines must be stored first; a failed save
    // sends nothing.
    if (!dm.SaveCheck())
        return;
    const qint64 fis = dm.fisCounter();
    const QString table = dm.tableNo();
    const OrderDispatch::Outcome out = dispatch_.SendOrders(fis);
    // When nothing was marked, the reload is spared.
    if (out.linesMarked > 0)
        dm.LoadCheck(table, fis);
}

} // namespace zadu
