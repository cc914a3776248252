#pragma once

// What the table operations (check split, table split, transfer, merge, renumbering)
// share: the lines of a stored check, moving a quantity of a line from one check to
// another, claiming checks that are not the terminal's working copy, and the table
// number rules.
//
// Every operation that writes runs in one Transaction of its caller and begins by
// claiming the version of each check it touches (claimStoredCheck), in ascending
// FISCOUNTER order (two terminals merging 12 <-> 15 crosswise wait for each other
// instead of deadlocking; the later one then finds the version moved and loses with
// CheckConflict). A claim also fails when the check was closed meanwhile.
//
// Moving a line keeps every column of it (discount, happy-hour mark, income group,
// complimentary text, waste, service, person, waiter, sent and printed flags). It
// merges into a line of the target only when the two lines are alike in every column
// that consolidation keys on and have the same SIP, YAZ and GONDERILDI: a complimentary
// unit and a paying unit never share a line, and an unsent unit never hides in a sent
// line (nor the other way round).

#include "check/record.h"

#include <QList>
#include <QString>

namespace zadu {

class Gateway;

namespace tableops {

// A value read from a row, to be written into a row again: NULL stays NULL. (A null
// read back as a null text would be written as an empty text, and an unsent line whose
// SIP is NULL would then count as neither unsent nor sent.)
QVariant rewritten(const QVariant &v);

// The non-note lines of a stored check, with every column, in entry order. Each line
// also carries URUNADI (the product name).
QList<Record> readLines(Gateway &g, qint64 fis);
// Inside the caller's Transaction: advances VERSIYON of the open check fis when it is
// still version. Throws CheckConflict when the check changed, was closed or is gone.
void claimStoredCheck(Gateway &g, qint64 fis, qint64 version);
// VERSIYON of the stored check; -1 when it is gone.
qint64 storedVersion(Gateway &g, qint64 fis);

// How much a move takes from a line: whole = ADET; otherwise one unit with the sign of
// ADET when |ADET| >= 1, the whole ADET when it is a fraction. 0 when the line cannot be
// moved (ADET 0: it stays where it is).
double moveQuantity(double adet, bool whole);

// The two lines may become one line: same product, price and every column that
// consolidation merges by, and the same sent/printed state.
bool sameKind(const Record &a, const Record &b);

// Inside the caller's Transaction: moves qty of the stored line `counter` into the
// check target; the moved piece gets YAZ = yaz. The piece joins a line of the target of
// the same kind, else becomes a new line. The source line shrinks and is deleted at 0.
// Throws CheckConflict when the line is gone or holds less than qty.
void moveLine(Gateway &g, qint64 counter, double qty, qint64 target, int yaz);

// Inside the caller's Transaction: inserts a check header from its values (columns of
// ADISYON only).
void insertHeader(Gateway &g, const Record &header);

// Inside the caller's Transaction: takes the table's MASALAR row of the department (a
// second terminal choosing the same table waits until this transaction ends).
void lockTable(Gateway &g, const QString &department, const QString &table);
// FISCOUNTER of an open check with this table number in the department, other than
// except; 0 when there is none.
qint64 openCheckOn(Gateway &g, const QString &department, const QString &tableNo,
                   qint64 except = 0);
// The first free sub-check number of a table: base + "/" + n, n from 1 up, not the table
// number of any check of the department. Call inside the Transaction that writes it.
QString nextSubNumber(Gateway &g, const QString &department, const QString &base);

// Why a table number cannot be given to an open check; empty when it can. Refused:
// empty, longer than 9 characters, beginning with "Z", or the table number of another
// open check of the department.
QString tableNoRefusal(Gateway &g, const QString &department, const QString &tableNo, qint64 fis);

// Sum of ADET x BIRIMFIYAT x (1 - INDORAN) over the stored lines (the remaining total of
// a split's source) and sum of ADET x BIRIMFIYAT (the total of a split's new check).
double discountedSum(Gateway &g, qint64 fis);
double plainSum(Gateway &g, qint64 fis);

} // namespace tableops
} // namespace zadu
