/*
 * Moves open checks to other tables, departments or waiters, merges two checks into one, and
 * supplies the lists from which the user picks. One group of writers works on stored checks: the
 * caller passes an OpenCheck read earlier, and its version is claimed before anything else is
 * written. The other group, changePersonsWaiterTable and renameCheck, edits the TFDM working copy
 * and saves it in the same transaction as the table change. Refusals leave the try block as
 * OperationStopped and stale versions as CheckConflict, so commit is skipped in both cases;
 * database errors go to ReportError.
 */
#include "tabletransfer.h"

#include "checkconflict.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "session.h"
#include "tableops.h"
#include "tfdm.h"

#include <QRegularExpression>
#include <algorithm>

namespace zadu {

TableTransfer::TableTransfer(Gateway &g, Session &login)
    : g_(g)
    , login_(login)
{
}

void TableTransfer::refuse(const QString &text)
{
    g_.ui().ShowPosMessage(text, false, 16, QStringLiteral("red"));
}

// Empty arguments leave no part behind: persons "4" and table "7/1" give "Kişi:4/Masa:7/1", and
// four empty arguments give an empty text.
QString TableTransfer::changeText(const QString &persons, const QString &waiter,
                                  const QString &department, const QString &table)
{
    QStringList parts;
    if (!persons.isEmpty())
        parts << QStringLiteral("Kişi:") + persons;
    if (!waiter.isEmpty())
        parts << QStringLiteral("Grs:") + waiter;
    if (!department.isEmpty())
        parts << QStringLiteral("Dept:") + department;
    if (!table.isEmpty())
        parts << QStringLiteral("Masa:") + table;
    return parts.join(QLatin1Char('/'));
}

QList<TableTransfer::OpenCheck> TableTransfer::openChecks(const QString &department)
{
    QList<OpenCheck> out;
    // The LEFT JOIN keeps checks whose waiter has no GARSON row. VERSIYON is read here because the
    // later claim compares against it: the older this list, the likelier a CheckConflict.
    const Rows r = g_.query(
        QStringLiteral("SELECT A.FISCOUNTER, A.MASANO, A.DEPKODU, COALESCE(A.VERSIYON, 0), "
                       "COALESCE(A.TOPLAM, 0), G.GADI FROM ADISYON A LEFT JOIN GARSON G ON "
                       "G.GKODU = A.GARSONKODU WHERE A.DEPKODU = ? AND COALESCE(A.MASANO, '') "
                       "NOT LIKE 'Z%' ORDER BY A.MASANO, A.FISCOUNTER"),
        {department});
    for (int i = 0; i < r.count(); ++i) {
        const QVariantList &v = r.row(i);
        // The values are assigned by position, so the SELECT's column order must follow the
        // members of OpenCheck.
        out.append({v.at(0).toLongLong(), v.at(1).toString(), v.at(2).toString(),
                    v.at(3).toLongLong(), v.at(4).toDouble(), v.at(5).toString()});
    }
    return out;
}

QStringList TableTransfer::freeTables(const QString &department)
{
    QStringList out;
    // A table is occupied here when a check carries exactly its number, the same test as in
    // openCheckOn. A table with nothing but sub-checks such as "5/1" is therefore listed.
    const Rows r
        = g_.query(QStringLiteral("SELECT M.MASANO FROM MASALAR M WHERE M.DEPART = ? AND NOT "
                                  "EXISTS (SELECT 1 FROM ADISYON A WHERE A.DEPKODU = "
                                  "M.DEPART AND A.MASANO = M.MASANO) ORDER BY M.MASANO"),
                   {department});
    for (int i = 0; i < r.count(); ++i)
        out << r.row(i).at(0).toString();
    return out;
}

QStringList TableTransfer::departmentTables(const QString &department)
{
    QStringList out;
    const Rows r
        = g_.query(QStringLiteral("SELECT MASANO FROM MASALAR WHERE DEPART = ? ORDER BY MASANO"),
                   {department});
    for (int i = 0; i < r.count(); ++i)
        out << r.row(i).at(0).toString();
    return out;
}

QList<TableTransfer::Waiter> TableTransfer::waiters()
{
    QList<Waiter> out;
    const Rows r = g_.query(QStringLiteral("SELECT GKODU, GADI FROM GARSON ORDER BY GADI"));
    for (int i = 0; i < r.count(); ++i)
        out.append({r.row(i).at(0).toString(), r.row(i).at(1).toString()});
    return out;
}

bool TableTransfer::departmentChoosersShown()
{
    // The fallback "1" makes the choosers appear when the setting does not exist.
    return g_.ReadSetting(QStringLiteral("Masa Transfer"),
                          QStringLiteral("Farklı Departmandan Departmana"), QStringLiteral("1"))
        == QLatin1String("1");
}

QList<TableTransfer::Department> TableTransfer::transferDepartments()
{
    // The list is kept per computer, so two terminals can offer different departments.
    const QString listed = g_.ReadSetting(
        g_.host().computerName, QStringLiteral("POS un Calısabildigi Departmanlar"), QString());
    // Whole codes: "1" is not a department of the list "10;12".
    QStringList codes
        = listed.split(QRegularExpression(QStringLiteral("[^0-9A-Za-z]+")), Qt::SkipEmptyParts);
    // The terminal's own department is a candidate even when the setting is empty, but it must
    // still pass the TUR and ISLEMTURU conditions below.
    if (!login_.department.isEmpty())
        codes << login_.department;
    QList<Department> out;
    const Rows r = g_.query(QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE TUR = 'B' AND "
                                           "COALESCE(ISLEMTURU, 0) > 0 ORDER BY KODU"));
    for (int i = 0; i < r.count(); ++i) {
        const QString code = r.row(i).at(0).toString();
        if (codes.contains(code, Qt::CaseInsensitive))
            out.append({code, r.row(i).at(1).toString()});
    }
    return out;
}

QString TableTransfer::transferRefusal(const OpenCheck &source, const QString &department,
                                       const QString &table)
{
    // The table numbers alone are compared: moving from "5" to "5" is refused even when the
    // departments differ.
    if (table.isEmpty() || source.tableNo == table)
        return QStringLiteral("Lütfen Farklı Masalar Seçiniz.");
    if (tableops::openCheckOn(g_, department, table) > 0)
        return QStringLiteral("Lütfen Boş Bir Masa Seçiniz");
    return QString();
}

bool TableTransfer::transferTable(const OpenCheck &source, const QString &department,
                                  const QString &table)
{
    try {
        // This early test answers the common cases without opening a transaction. It decides
        // nothing finally, since the table can be taken before the lock below.
        const QString before = transferRefusal(source, department, table);
        if (!before.isEmpty())
            StopOperation(before);
        Transaction t(g_);
        // The claim comes first, so a source that was changed or closed since it was listed stops
        // the transfer before its header is touched.
        tableops::claimStoredCheck(g_, source.fis, source.version);
        tableops::lockTable(g_, department, table);
        // Read again under the table's row: a second terminal may just have taken it.
        if (tableops::openCheckOn(g_, department, table, source.fis) > 0)
            StopOperation(QStringLiteral("Lütfen Boş Bir Masa Seçiniz"));
        // Changing the header is enough: the lines refer to the check by FISCOUNTER, which stays
        // the same. The tables' STATU is not set here; the map's next redraw derives it from the
        // open checks.
        g_.exec(QStringLiteral("UPDATE ADISYON SET MASANO = ?, DEPKODU = ? WHERE FISCOUNTER = ?"),
                {table, department, source.fis});
        t.commit();
        return true;
    } catch (const CheckConflict &) {
        refuse(checkChangedElsewhereText());
    } catch (const OperationStopped &e) {
        refuse(e.message());
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
    return false;
}

namespace {
// Both checks of a merge, always in ascending FISCOUNTER order, so that two terminals
// merging the same pair crosswise wait for each other instead of deadlocking.
void claimBoth(Gateway &g, const TableTransfer::OpenCheck &a, const TableTransfer::OpenCheck &b)
{
    const TableTransfer::OpenCheck &lo = a.fis < b.fis ? a : b;
    const TableTransfer::OpenCheck &hi = a.fis < b.fis ? b : a;
    tableops::claimStoredCheck(g, lo.fis, lo.version);
    tableops::claimStoredCheck(g, hi.fis, hi.version);
}
} // namespace

QString TableTransfer::mergeRefusal(const OpenCheck &first, const OpenCheck &second)
{
    // A fis of 0 means that no check was chosen. Equal numbers must be stopped here, because a
    // merge deletes the first check after moving its rows, and with both the same that would
    // delete the surviving header.
    if (first.fis == 0 || second.fis == 0 || first.fis == second.fis)
        return QStringLiteral("Lütfen Farklı Masalar Seçiniz.");
    return QString();
}

// The second check survives and keeps its header; the first gives up its rows and is deleted.
// Lines move as they are, with their YAZ values and without being joined to like lines, in
// contrast to tableops::moveLine.
bool TableTransfer::mergeChecks(const OpenCheck &first, const OpenCheck &second)
{
    try {
        const QString before = mergeRefusal(first, second);
        if (!before.isEmpty())
            StopOperation(before);
        Transaction t(g_);
        claimBoth(g_, first, second);
        // The dependent rows change owner before the header is deleted, so none is left pointing
        // at a missing check. Table names come from this fixed list because an SQL placeholder
        // cannot stand for a table name.
        for (const char *table : {"ADSSATIR", "ADSONODEME", "ADSINDIRIM"})
            g_.exec(QStringLiteral("UPDATE %1 SET FISCOUNTER = ? WHERE FISCOUNTER = ?")
                        .arg(QString::fromLatin1(table)),
                    {second.fis, first.fis});
        // Exactly one header must go; any other count abandons the merge before the commit.
        if (g_.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = ?"), {first.fis}) != 1)
            throw CheckConflict(first.fis);
        t.commit();
        return true;
    } catch (const CheckConflict &) {
        refuse(checkChangedElsewhereText());
    } catch (const OperationStopped &e) {
        refuse(e.message());
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
    return false;
}

QList<TableTransfer::Department> TableTransfer::workingDepartments()
{
    QList<Department> out;
    const Rows r = g_.query(QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE ISLEMTURU IN (1, 2) "
                                           "ORDER BY KODU"));
    for (int i = 0; i < r.count(); ++i)
        out.append({r.row(i).at(0).toString(), r.row(i).at(1).toString()});
    return out;
}

QList<TableTransfer::TableState> TableTransfer::tableStates(const QString &department)
{
    QList<TableState> out;
    // Each table gives one row even if several checks share its number, because the subquery takes
    // the highest FISCOUNTER. Without a check it yields null, which toLongLong turns into 0.
    const Rows r = g_.query(
        QStringLiteral(
            "SELECT M.MASANO, (SELECT MAX(A.FISCOUNTER) FROM ADISYON A WHERE A.DEPKODU = "
            "M.DEPART AND A.MASANO = M.MASANO) FROM MASALAR M WHERE M.DEPART = ? ORDER BY "
            "M.MASANO"),
        {department});
    for (int i = 0; i < r.count(); ++i)
        out.append({r.row(i).at(0).toString(), r.row(i).at(1).toLongLong()});
    return out;
}

// Brings the check into the login's department, whatever department it came from. An empty table
// keeps the present number and an empty waiter keeps the present waiter. The returned number can
// differ from the requested one: with extraCheck, choosing the occupied "5" can return "5/1". On
// any handled failure the result is nullopt.
std::optional<QString> TableTransfer::transferCheck(const OpenCheck &source, const QString &waiter,
                                                    const QString &table, bool extraCheck)
{
    const QString dept = login_.department;
    try {
        Transaction t(g_);
        tableops::claimStoredCheck(g_, source.fis, source.version);
        QString tableNo = source.tableNo;
        if (!table.isEmpty()) {
            // The lock must precede both the occupancy test and nextSubNumber; otherwise two
            // terminals could find the same sub-number free and both use it.
            tableops::lockTable(g_, dept, table);
            const bool taken = tableops::openCheckOn(g_, dept, table, source.fis) > 0;
            if (taken && !extraCheck)
                StopOperation(QStringLiteral("Seçilen Masa Dolu"));
            tableNo = taken ? tableops::nextSubNumber(g_, dept, table) : table;
            // Tested on the final number, since the suffix adds length: "12345678" fits by itself,
            // but "12345678/1" has 10 characters and is refused.
            if (tableNo.size() > 9)
                StopOperation(QStringLiteral("MasaNo En Fazla 9 Karakter Olabilir!"));
        }
        g_.exec(QStringLiteral("UPDATE ADISYON SET MASANO = ?, DEPKODU = ?, YAZCOUNT = 0 WHERE "
                               "FISCOUNTER = ?"),
                {tableNo, dept, source.fis});
        if (!waiter.isEmpty())
            g_.exec(QStringLiteral("UPDATE ADISYON SET GARSONKODU = ? WHERE FISCOUNTER = ?"),
                    {waiter, source.fis});
        // The lines' YAZ goes back to 0 together with the header's YAZCOUNT above, so that header
        // and lines agree after the move.
        g_.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 0 WHERE FISCOUNTER = ?"), {source.fis});
        t.commit();
        return tableNo;
    } catch (const CheckConflict &) {
        refuse(checkChangedElsewhereText());
    } catch (const OperationStopped &e) {
        refuse(e.message());
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
    return std::nullopt;
}

// Like mergeChecks, source is emptied into the other check and deleted, but the lines that move
// also have their YAZ set to 0.
bool TableTransfer::mergeByTransfer(const OpenCheck &source, const OpenCheck &into)
{
    try {
        const QString before = mergeRefusal(source, into);
        if (!before.isEmpty())
            StopOperation(before);
        Transaction t(g_);
        claimBoth(g_, source, into);
        // Both columns change in one statement because FISCOUNTER is what tells the moved lines
        // apart. After the move they could not be separated from the target's own lines, whose YAZ
        // must stay as it is.
        g_.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 0, FISCOUNTER = ? WHERE FISCOUNTER = ?"),
                {into.fis, source.fis});
        for (const char *table : {"ADSONODEME", "ADSINDIRIM"})
            g_.exec(QStringLiteral("UPDATE %1 SET FISCOUNTER = ? WHERE FISCOUNTER = ?")
                        .arg(QString::fromLatin1(table)),
                    {into.fis, source.fis});
        // The emptied check is not left behind as an open check of no lines.
        g_.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = ?"), {source.fis});
        t.commit();
        return true;
    } catch (const CheckConflict &) {
        refuse(checkChangedElsewhereText());
    } catch (const OperationStopped &e) {
        refuse(e.message());
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
    return false;
}

// Input is checked first, then the working copy is changed and saved together with the table
// switch, and the record is brought up to date after the commit. The result is the changeText of
// what changed, which is empty when nothing did; nullopt means refused, declined or failed.
std::optional<QString>
TableTransfer::changePersonsWaiterTable(TFDM &dm, const Change &c,
                                        const std::function<bool()> &confirmOccupied)
{
    if (!dm.hasCheck() || dm.isClosed())
        return std::nullopt;
    Record &h = dm.header();
    QString personsPart, waiterPart, tablePart;
    const QString persons = c.persons.trimmed();
    // An empty or unchanged entry is no change. Entries such as "0", "-1" or "abc" are refused
    // here, before the record is touched.
    if (!persons.isEmpty() && persons != QString::number(h.integer(QStringLiteral("KISI")))) {
        bool ok = false;
        const int n = persons.toInt(&ok);
        if (!ok || n <= 0) {
            refuse(QStringLiteral("Kişi Sayısını Kontrol Ediniz..."));
            return std::nullopt;
        }
        personsPart = QString::number(n);
    }
    const bool newWaiter = !c.waiter.isEmpty() && c.waiter != h.str(QStringLiteral("GARSONKODU"));
    // The name is for the returned text. Whether GARSONKODU is written depends on newWaiter, so a
    // waiter whose name is blank is still stored.
    if (newWaiter)
        waiterPart = g_.LookupString(QStringLiteral("SELECT GADI FROM GARSON WHERE GKODU = ?"),
                                     {c.waiter});
    const QString oldTable = dm.tableNo();
    const QString dept = login_.department;
    // The table of a sub-check ("5/1") is its table number's first part.
    const bool newTable = !c.table.isEmpty() && c.table != oldTable
        && c.table != oldTable.section(QLatin1Char('/'), 0, 0);
    if (newTable) {
        // The question is asked before the transaction begins, so no row stays locked while the
        // user thinks. A missing callback counts as "no".
        if (tableops::openCheckOn(g_, dept, c.table, dm.fisCounter()) > 0
            && !(confirmOccupied && confirmOccupied()))
            return std::nullopt;
    }
    // Taken before the first set, because a refusal inside the transaction has to undo all the
    // edits below.
    const TFDM::Snapshot before = dm.snapshot();
    if (!personsPart.isEmpty())
        h.set(QStringLiteral("KISI"), personsPart.toInt());
    if (newWaiter)
        h.set(QStringLiteral("GARSONKODU"), c.waiter);
    // DEPKODU can go through the record, but MASANO cannot yet: the final number is known only
    // once the table's row is locked.
    if (newTable)
        h.set(QStringLiteral("DEPKODU"), dept);
    const qint64 fis = dm.fisCounter();
    TFDM::SaveResult saved;
    QString tableNo = oldTable;
    try {
        dm.forgetClaim();
        Transaction t(g_);
        // Saving the working copy inside this transaction ties persons, waiter and table together:
        // a refusal further down also prevents the first two from being committed.
        saved = dm.writeCheck();
        dm.claimCheck();
        if (newTable) {
            tableops::lockTable(g_, dept, c.table);
            // Occupancy is tested again under the lock, whatever the earlier answer was. If "7" is
            // still taken the check becomes "7/1"; if it has been freed meanwhile, the check gets
            // plain "7".
            tableNo = tableops::openCheckOn(g_, dept, c.table, fis) > 0
                ? tableops::nextSubNumber(g_, dept, c.table)
                : c.table;
            if (tableNo.size() > 9)
                StopOperation(QStringLiteral("MasaNo En Fazla 9 Karakter Olabilir!"));
            g_.exec(QStringLiteral("UPDATE ADISYON SET MASANO = ? WHERE FISCOUNTER = ?"),
                    {tableNo, fis});
            // The state belongs to the whole table, so leaving "5/1" addresses row "5". The
            // statement below likewise uses c.table and not a sub-number such as "7/1".
            g_.exec(QStringLiteral("UPDATE MASALAR SET STATU = 0 WHERE DEPART = ? AND MASANO = ?"),
                    {dept, oldTable.section(QLatin1Char('/'), 0, 0)});
            g_.exec(QStringLiteral("UPDATE MASALAR SET STATU = 1 WHERE DEPART = ? AND MASANO = ?"),
                    {dept, c.table});
            tablePart = tableNo;
        }
        t.commit();
    } catch (const CheckConflict &) {
        dm.writeFailed();
        return std::nullopt;
    } catch (const OperationStopped &e) {
        // A refusal is not a failed write: the record returns to the snapshot, so the rejected
        // KISI, GARSONKODU and DEPKODU do not linger in the working copy.
        dm.restore(before);
        refuse(e.message());
        return std::nullopt;
    } catch (const SqlFailure &e) {
        dm.writeFailed();
        g_.ReportError(e.message());
        return std::nullopt;
    }
    // Reached after a successful commit, so the working copy is not marked as saved for a write
    // that was abandoned.
    dm.checkSaved(saved);
    // MASANO was written by SQL, past the record, so the working copy learns the final number
    // here.
    if (newTable)
        h.setStoredValue(QStringLiteral("MASANO"), tableNo);
    return changeText(personsPart, waiterPart, QString(), tablePart);
}

// Gives the open check a freely typed number, person count and name. Unlike
// changePersonsWaiterTable it assigns no sub-number: a number in use is refused. It returns true
// as well when nothing differed and the save went through.
bool TableTransfer::renameCheck(TFDM &dm, const QString &tableNo, int persons, const QString &name)
{
    if (!dm.hasCheck() || dm.isClosed())
        return false;
    const QString no = tableNo.trimmed();
    if (no.isEmpty()) {
        refuse(QStringLiteral("MasaNo Boş Bırakılamaz!"));
        return false;
    }
    // An unchanged number skips the number rules, so persons or name can be edited without testing
    // the present number again.
    const bool changed = no != dm.tableNo();
    if (changed) {
        // The department is the check's own DEPKODU rather than the login's, since renaming does
        // not move the check.
        const QString why = tableops::tableNoRefusal(g_, dm.header().str(QStringLiteral("DEPKODU")),
                                                     no, dm.fisCounter());
        if (!why.isEmpty()) {
            refuse(why);
            return false;
        }
    }
    const TFDM::Snapshot before = dm.snapshot();
    Record &h = dm.header();
    // The number is known up front, so MASANO goes through the record and writeCheck stores it.
    // The three fields are set only where they differ from the present values.
    if (changed)
        h.set(QStringLiteral("MASANO"), no);
    if (persons != h.integer(QStringLiteral("KISI")))
        h.set(QStringLiteral("KISI"), persons);
    if (name != h.str(QStringLiteral("ADISYONNO")))
        h.set(QStringLiteral("ADISYONNO"), name);
    TFDM::SaveResult saved;
    try {
        dm.forgetClaim();
        Transaction t(g_);
        saved = dm.writeCheck();
        dm.claimCheck();
        if (changed) {
            const QString dept = h.str(QStringLiteral("DEPKODU"));
            tableops::lockTable(g_, dept, no);
            // The earlier test ran outside the transaction, so it is repeated under the table's
            // lock. By now this check may itself carry the new number, which is why its own
            // FISCOUNTER is excluded.
            if (tableops::openCheckOn(g_, dept, no, dm.fisCounter()) > 0)
                StopOperation(QStringLiteral("Bu MasaNo Başka Bir Açık Adisyonda Kullanılıyor!"));
        }
        t.commit();
    } catch (const CheckConflict &) {
        dm.writeFailed();
        return false;
    } catch (const OperationStopped &e) {
        // Puts the old number, persons and name back into the working copy, so the screen does not
        // go on with a number that was refused.
        dm.restore(before);
        refuse(e.message());
        return false;
    } catch (const SqlFailure &e) {
        dm.writeFailed();
        g_.ReportError(e.message());
        return false;
    }
    dm.checkSaved(saved);
    return true;
}

} // namespace zadu
