#pragma once

// Entry points of the day end that the terminal start-up and the command line use.

#include <QString>
#include <QStringList>

class QTextStream;

namespace zadu {

class Gateway;

// The question at start-up: outside hotel mode, when the program date differs from
// today's date, "Program tarihi <date> Yenilemek İçin Z Raporu Almak İster misiniz ?".
// True when the cashier wants the end-of-day report (the caller opens it).
bool OfferDayEnd(Gateway &g, const QString &department);

// `zadu report x [--dep CODE] [--all] [--fiscal]`: the X report of the program date as
// text on out (the department report of CODE, or with --all the general report;
// --fiscal gives the fiscal-only form). Messages go to err. Exit code: 0 printed,
// 1 no check to report, 2 wrong arguments.
int RunReportVerb(Gateway &g, QStringList args, QTextStream &out, QTextStream &err);

} // namespace zadu
