#include "reservationslip.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "printing/printers.h"
#include "printing/reporttemplate.h"

namespace zadu {

bool PrintReservationSlip(Gateway &g, Printing &printing, qint64 reservation,
                          const QString &department)
{
    Rows header = g.query(QStringLiteral("SELECT R.*, T.RESTADI FROM RESTREZERV R LEFT JOIN RESTTANIM T "
                                         "ON T.RESTID = R.RESTID WHERE R.RESTREZID = ?"),
                          {reservation});
    if (header.isEmpty())
        StopOperation(QStringLiteral("Rezervasyon Bulunamadı; Başka Bir Terminalden Silinmiş Olabilir"));
    header.first();
    const QString printer = ResolveCheckPrinter(g, department, QString());
    return PrintReportTemplate(g, printing, QStringLiteral("RestRez.Rpf"), &header, nullptr, printer);
}

} // namespace zadu
