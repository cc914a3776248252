#include "printingbridge.h"

#include "check/tfdm.h"
#include "db/gateway.h"
#include "printing/checkprint.h"
#include "printing/orderdispatch.h"
#include "printing/printers.h"
#include "printing/textprint.h"

#include <QStringList>

namespace zadu {

bool PrintingCheckPrinter::printFinal(TFDM &dm, QString *)
{
    printing_.PrintCheck(dm, CheckPrintKind::Final);
    return true;
}

bool PrintingCheckPrinter::printInterim(TFDM &dm, QString *)
{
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
    if (!dm.SaveCheck())
        return;
    const qint64 fis = dm.fisCounter();
    const QString table = dm.tableNo();
    const OrderDispatch::Outcome out = dispatch_.SendOrders(fis);
    if (out.linesMarked > 0)
        dm.LoadCheck(table, fis);
}

} // namespace zadu
