/*
 * Moves part of a stored check to a new one, in two ways. CheckSplit writes each move to the
 * database at once and can put the source back from a copy taken at open, while TableSplit shifts
 * quantities in memory and writes them all in commit. Both begin with open, which reads the source
 * and its version, and draw the new check's header from splitHeader on the first move. Before
 * writing, they claim the stored checks with the versions they hold, so a change made elsewhere
 * ends in CheckConflict and nothing is written.
 */
#include "checksplit.h"

#include "checkconflict.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "db/schema.h"
#include "tableops.h"
#include "tfdm.h"

#include <cmath>

namespace zadu {

namespace {

const QString kFis = QStringLiteral("FISCOUNTER");
const QString kAdet = QStringLiteral("ADET");
const QString kCounter = QStringLiteral("COUNTER");

void refuse(Gateway &g, const QString &text)
{
    g.ui().ShowPosMessage(text, false, 16, QStringLiteral("red"));
}

// Gives nothing unless exactly one row exists, so callers treat a vanished check as changed
// elsewhere. Column names are put in upper case because the lookups here use that spelling,
// whatever case the database reports.
std::optional<Record> readHeader(Gateway &g, qint64 fis)
{
    const Rows r = g.query(QStringLiteral("SELECT * FROM ADISYON WHERE FISCOUNTER = ?"), {fis});
    if (r.count() != 1)
        return std::nullopt;
    QHash<QString, QVariant> v;
    for (int c = 0; c < r.columns().size(); ++c)
        v.insert(r.columns()[c].toUpper(), r.row(0).at(c));
    return Record::stored(std::move(v));
}

// The header a split's new check starts from: the standard defaults of a new check
// (counter number, rates, program date ...), then the columns taken from the source.
Record splitHeader(TFDM &dm, const Record &source, const QString &tableNo)
{
    // newHeaderRow builds its header in the terminal's one current check, so an open check would
    // be overwritten.
    if (dm.hasCheck())
        StopOperation(QStringLiteral("Önce Açık Adisyonu Kaydediniz"));
    dm.lifecycle().newHeaderRow();
    // The header is copied out before UnloadCheck empties the current check again; from here on
    // only the copy counts.
    Record h = dm.header();
    dm.UnloadCheck();
    for (const char *c : {"GARSONKODU", "YETKILIKODU", "DEPKODU", "TUR"})
        h.set(QString::fromLatin1(c), source.value(QString::fromLatin1(c)));
    h.set(QStringLiteral("MASANO"), tableNo);
    h.set(QStringLiteral("FKISINO"), QStringLiteral("1"));
    h.set(QStringLiteral("KISI"), 1);
    h.set(QStringLiteral("DIRTY"), 0);
    h.set(QStringLiteral("FISLI"), 1);
    // The first claim of the new check compares with this version, which is why CheckSplit::move
    // starts targetVersion_ at 0 as well.
    h.set(QStringLiteral("VERSIYON"), 0);
    return h;
}

// An empty result means the number fits: nine characters pass, ten are refused.
QString tooLong(const QString &tableNo)
{
    return tableNo.size() > 9 ? QStringLiteral("MasaNo En Fazla 9 Karakter Olabilir!") : QString();
}

} // namespace

// ---- check split ---------------------------------------------------------------------

CheckSplit::CheckSplit(Gateway &g, TFDM &dm)
    : g_(g)
    , dm_(dm)
{
}

// A missing check or one whose number begins with Z is refused, and the state of a split already
// under way is left alone.
bool CheckSplit::open(qint64 sourceFis)
{
    const auto h = readHeader(g_, sourceFis);
    if (!h || h->str(QStringLiteral("MASANO")).startsWith(QLatin1Char('Z'))) {
        refuse(g_, checkChangedElsewhereText());
        return false;
    }
    source_ = *h;
    target_ = Record();
    targetLines_.clear();
    sourceVersion_ = source_.integer(QStringLiteral("VERSIYON"));
    splitNo_ = 1;
    state_ = State::Editing;
    // The setting is absent or "0" by default, which makes this true: lines moved to the new check
    // then get YAZ 1 until finishSplit sets it to 0.
    yazOnSplit_ = g_.ReadSetting(QStringLiteral("Adisyon"),
                                 QStringLiteral("Yazdirilmadan Bolunebilsin"), QStringLiteral("0"))
        == QLatin1String("0");
    reload();
    // Has to follow reload, which fills sourceLines_. This copy is what cancel restores, so later
    // reloads must not touch it.
    sourceAtOpen_ = sourceLines_;
    return true;
}

// Brings versions, headers, lines and sums up to what is stored. It runs after successful and
// refused moves alike, so the next attempt works with current rows and versions.
void CheckSplit::reload()
{
    try {
        // The version is read before the rows. If another terminal writes in between, the version
        // held is too old and the next claim fails, instead of newer data being overwritten
        // unseen.
        const qint64 sv = tableops::storedVersion(g_, sourceFis());
        if (sv >= 0) {
            if (const auto h = readHeader(g_, sourceFis()))
                source_ = *h;
            sourceVersion_ = sv;
        }
        sourceLines_ = tableops::readLines(g_, sourceFis());
        remaining_ = tableops::discountedSum(g_, sourceFis());
        if (hasTarget()) {
            const qint64 tv = tableops::storedVersion(g_, targetFis());
            // A negative version means the new check no longer exists, so the target is emptied
            // and a later move can begin another.
            if (tv < 0) {
                target_ = Record();
                targetLines_.clear();
                targetTotal_ = 0;
            } else {
                targetVersion_ = tv;
                if (const auto h = readHeader(g_, targetFis()))
                    target_ = *h;
                targetLines_ = tableops::readLines(g_, targetFis());
                targetTotal_ = tableops::plainSum(g_, targetFis());
            }
        } else {
            targetLines_.clear();
            targetTotal_ = 0;
        }
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    }
}

bool CheckSplit::moveToTarget(int index, bool whole)
{
    return move(true, index, whole);
}

bool CheckSplit::moveToSource(int index, bool whole)
{
    return move(false, index, whole);
}

// One transaction covers the claims, the new header if needed, the line and the target's total, so
// a failure at any step leaves both checks as they were. The return value says whether the move
// was committed, not whether the reload afterwards succeeded.
bool CheckSplit::move(bool toTarget, int index, bool whole)
{
    const QList<Record> &from = toTarget ? sourceLines_ : targetLines_;
    if (index < 0 || index >= from.size() || (!toTarget && !hasTarget()))
        return false;
    const Record line = from[index];
    const double qty = tableops::moveQuantity(line.num(kAdet), whole);
    if (qty == 0)
        return false; // a line of quantity 0 stays where it is
    bool moved = false;
    try {
        Record newHeader;
        if (toTarget && !hasTarget())
            newHeader = splitHeader(dm_, source_, QString()); // counter drawn outside
        Transaction t(g_);
        // Ascending order, as every table operation claims.
        const qint64 sFis = sourceFis();
        const qint64 tFis = hasTarget() ? targetFis() : newHeader.integer(kFis);
        // With source 1000510 and target 1000498 the target is claimed first; with target 1000520
        // it comes second. Two terminals working on the same pair thus wait for each other instead
        // of deadlocking. A check about to be created has no stored version and is not claimed.
        if (hasTarget() && tFis < sFis)
            tableops::claimStoredCheck(g_, tFis, targetVersion_);
        tableops::claimStoredCheck(g_, sFis, sourceVersion_);
        if (hasTarget() && tFis > sFis)
            tableops::claimStoredCheck(g_, tFis, targetVersion_);
        if (!hasTarget()) {
            // The number is chosen only after the source is claimed, inside the transaction that
            // inserts the header. If it is too long, the stop leaves before the commit and no
            // header remains.
            const QString no = tableops::nextSubNumber(g_, source_.str(QStringLiteral("DEPKODU")),
                                                       source_.str(QStringLiteral("MASANO")));
            const QString refusal = tooLong(no);
            if (!refusal.isEmpty())
                StopOperation(refusal);
            newHeader.set(QStringLiteral("MASANO"), no);
            tableops::insertHeader(g_, newHeader);
        }
        // A line going back gets 0 as its last argument whatever the setting; only the way to the
        // new check depends on yazOnSplit_.
        if (toTarget)
            tableops::moveLine(g_, line.integer(kCounter), qty, tFis, yazOnSplit_ ? 1 : 0);
        else
            tableops::moveLine(g_, line.integer(kCounter), qty, sFis, 0);
        g_.exec(QStringLiteral("UPDATE ADISYON SET TOPLAM = ? WHERE FISCOUNTER = ?"),
                {tableops::plainSum(g_, tFis), tFis});
        t.commit();
        // A claim raises the stored version by one, so the held versions follow, but only after
        // the commit: a move rolled back must leave them unchanged. The new check was inserted and
        // not claimed, so it stands at 0.
        ++sourceVersion_;
        if (hasTarget())
            ++targetVersion_;
        else {
            target_ = newHeader;
            targetVersion_ = 0;
        }
        moved = true;
    } catch (const CheckConflict &) {
        refuse(g_, checkChangedElsewhereText());
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
    } catch (const OperationStopped &e) {
        refuse(g_, e.message());
    }
    reload();
    return moved;
}

// The moved lines are already stored, so only the marks YAZ and YAZCOUNT are reset here.
// Afterwards the target is let go and the next move starts another check from the same source.
bool CheckSplit::finishSplit()
{
    if (!hasTarget() || targetLines_.isEmpty())
        return false;
    try {
        Transaction t(g_);
        tableops::claimStoredCheck(g_, targetFis(), targetVersion_);
        g_.exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 0 WHERE FISCOUNTER = ?"), {targetFis()});
        g_.exec(QStringLiteral("UPDATE ADISYON SET YAZCOUNT = 0 WHERE FISCOUNTER = ?"),
                {targetFis()});
        t.commit();
    } catch (const CheckConflict &) {
        refuse(g_, checkChangedElsewhereText());
        reload();
        return false;
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        return false;
    }
    ++splitNo_;
    // From here on cancel changes nothing, since the source copy taken at open still includes the
    // lines of the finished check.
    state_ = State::SplitDone;
    target_ = Record();
    targetLines_.clear();
    targetTotal_ = 0;
    reload();
    return true;
}

// Returns true when there is nothing to undo as well as after a successful undo; false means the
// stored checks were left as they are.
bool CheckSplit::cancel()
{
    if (state_ == State::SplitDone || !hasTarget())
        return true;
    try {
        Transaction t(g_);
        const qint64 sFis = sourceFis(), tFis = targetFis();
        if (tFis < sFis)
            tableops::claimStoredCheck(g_, tFis, targetVersion_);
        tableops::claimStoredCheck(g_, sFis, sourceVersion_);
        if (tFis > sFis)
            tableops::claimStoredCheck(g_, tFis, targetVersion_);
        // The new check goes, lines first (they point at their header).
        g_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE FISCOUNTER = ?"), {tFis});
        g_.exec(QStringLiteral("DELETE FROM ADISYON WHERE FISCOUNTER = ?"), {tFis});
        // The source's lines as they were read at open, each with its own flags.
        QSet<qint64> keep;
        for (const Record &l : sourceAtOpen_)
            keep.insert(l.integer(kCounter));
        // Rows the source has now but did not have at open came about through the moves, and would
        // otherwise stand beside the restored lines.
        for (const Record &l : tableops::readLines(g_, sFis))
            if (!keep.contains(l.integer(kCounter)))
                g_.exec(QStringLiteral("DELETE FROM ADSSATIR WHERE COUNTER = ?"),
                        {l.integer(kCounter)});
        for (const Record &l : sourceAtOpen_) {
            QStringList sets, cols, marks;
            QVariantList values;
            for (const Column &c : checkLineColumns()) {
                // COUNTER identifies the row in the UPDATE and so is not among the written
                // columns; TUTAR is not written back either.
                if (c.name == kCounter || c.name == QLatin1String("TUTAR"))
                    continue;
                sets << c.name + QStringLiteral(" = ?");
                cols << c.name;
                marks << QStringLiteral("?");
                values << tableops::rewritten(l.value(c.name));
            }
            // The key is bound last because its "?" follows the SET list. The INSERT below uses
            // the values without it.
            QVariantList withKey = values;
            withKey << l.integer(kCounter);
            // A line still present is set back in place, for example from ADET 2 to the 3 it had
            // at open. When its row is gone, the update touches 0 rows and the line is inserted
            // again under a new COUNTER.
            if (g_.exec(QStringLiteral("UPDATE ADSSATIR SET %1 WHERE COUNTER = ?")
                            .arg(sets.join(QStringLiteral(", "))),
                        withKey)
                == 0)
                g_.exec(QStringLiteral("INSERT INTO ADSSATIR (%1) VALUES (%2)")
                            .arg(cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                        values);
        }
        t.commit();
        ++sourceVersion_;
        target_ = Record();
    } catch (const CheckConflict &) {
        refuse(g_, checkChangedElsewhereText());
        reload();
        return false;
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        return false;
    }
    reload();
    return true;
}

// ---- table split ---------------------------------------------------------------------

TableSplit::TableSplit(Gateway &g, TFDM &dm)
    : g_(g)
    , dm_(dm)
{
}

// COALESCE keeps checks without a table number in the list; a null would fail the NOT LIKE test.
QList<TableSplit::CheckItem> TableSplit::openChecks(const QString &department)
{
    QList<CheckItem> out;
    const Rows r
        = g_.query(QStringLiteral("SELECT FISCOUNTER, MASANO FROM ADISYON WHERE DEPKODU = ? "
                                  "AND COALESCE(MASANO, '') NOT LIKE 'Z%' ORDER BY MASANO, "
                                  "FISCOUNTER"),
                   {department});
    for (int i = 0; i < r.count(); ++i)
        out.append({r.row(i).at(0).toLongLong(), r.row(i).at(1).toString()});
    return out;
}

// Only a check with exactly this number occupies a table, so one on "12/1" leaves "12" free in
// this list.
QStringList TableSplit::freeTables(const QString &department)
{
    QStringList out;
    const Rows r
        = g_.query(QStringLiteral("SELECT M.MASANO FROM MASALAR M WHERE M.DEPART = ? AND NOT "
                                  "EXISTS (SELECT 1 FROM ADISYON A WHERE A.DEPKODU = "
                                  "M.DEPART AND A.MASANO = M.MASANO) ORDER BY M.MASANO"),
                   {department});
    for (int i = 0; i < r.count(); ++i)
        out << r.row(i).at(0).toString();
    return out;
}

// Also serves as a restart: the chosen table, the target lines and the drawn header number are
// dropped, and the quantities come fresh from the database.
bool TableSplit::open(qint64 sourceFis)
{
    const auto h = readHeader(g_, sourceFis);
    if (!h || h->str(QStringLiteral("MASANO")).startsWith(QLatin1Char('Z'))) {
        refuse(g_, checkChangedElsewhereText());
        return false;
    }
    source_ = *h;
    sourceVersion_ = source_.integer(QStringLiteral("VERSIYON"));
    sourceLines_ = tableops::readLines(g_, sourceFis);
    targetFis_ = 0;
    targetTable_.clear();
    // The quantity at open is kept beside ADET, which the moves change.
    for (Record &l : sourceLines_)
        l.setStoredValue(QStringLiteral("ORIGADET"), l.value(kAdet));
    targetLines_.clear();
    return true;
}

// Hides lines emptied by moves: ADET 0 with ORIGADET 2 is left out, while a line stored with
// quantity 0 stays visible. Indexes into this list therefore differ from those of sourceLines_.
QList<Record> TableSplit::sourceLines() const
{
    QList<Record> out;
    for (const Record &l : sourceLines_)
        if (!(l.num(kAdet) == 0 && l.num(QStringLiteral("ORIGADET")) != 0))
            out.append(l);
    return out;
}

// Worked out from the lines in memory, as nothing is stored yet: 2 at 45 and 1 at 30 give 120.
double TableSplit::targetTotal() const
{
    double s = 0;
    for (const Record &l : targetLines_)
        s += l.num(kAdet) * l.num(QStringLiteral("BIRIMFIYAT"));
    return s;
}

// A table can be chosen only after the first move has drawn a number. Whether it is still free is
// decided in commit.
bool TableSplit::setTargetTable(const QString &table)
{
    if (targetFis_ == 0)
        return false;
    targetTable_ = table;
    return true;
}

bool TableSplit::moveToTarget(int visibleIndex, bool whole)
{
    const QList<Record> visible = sourceLines();
    if (visibleIndex < 0 || visibleIndex >= visible.size())
        return false;
    // The visible index is translated through COUNTER, since hidden lines shift the positions:
    // with the first line emptied, visible index 0 is the second stored line.
    const qint64 counter = visible[visibleIndex].integer(kCounter);
    for (Record &l : sourceLines_) {
        if (l.integer(kCounter) != counter)
            continue;
        const double q = tableops::moveQuantity(l.num(kAdet), whole);
        if (q == 0)
            return false;
        // The header is drawn before any quantity changes, so a stop leaves both lists as they
        // were. The number is kept for all later moves, even if every line goes back in between.
        if (targetFis_ == 0) {
            try {
                targetDefaults_ = splitHeader(dm_, source_, QString());
            } catch (const OperationStopped &e) {
                refuse(g_, e.message());
                return false;
            } catch (const SqlFailure &e) {
                g_.ReportError(e.message());
                return false;
            }
            targetFis_ = targetDefaults_.integer(kFis);
        }
        l.setStoredValue(kAdet, l.num(kAdet) - q);
        // Pieces of one source line are gathered: moving 1 of 3 twice leaves 1 in the source and a
        // single target line of 2, so commit moves each source line once.
        for (Record &t : targetLines_)
            if (t.integer(QStringLiteral("ORIGIN")) == counter) {
                t.setStoredValue(kAdet, t.num(kAdet) + q);
                return true;
            }
        Record piece = l;
        piece.setStoredValue(kAdet, q);
        // ORIGIN ties the piece to its source line; both moveToSource and commit find the line by
        // it.
        piece.setStoredValue(QStringLiteral("ORIGIN"), counter);
        piece.setStoredValue(QStringLiteral("YAZ"), 1);
        targetLines_.append(piece);
        return true;
    }
    return false;
}

bool TableSplit::moveToSource(int index, bool whole)
{
    if (index < 0 || index >= targetLines_.size())
        return false;
    Record &t = targetLines_[index];
    const double q = tableops::moveQuantity(t.num(kAdet), whole);
    if (q == 0)
        return false;
    // Giving the quantity back also makes a hidden source line visible again.
    for (Record &l : sourceLines_)
        if (l.integer(kCounter) == t.integer(QStringLiteral("ORIGIN")))
            l.setStoredValue(kAdet, l.num(kAdet) + q);
    t.setStoredValue(kAdet, t.num(kAdet) - q);
    // Repeated fractions rarely end at exactly 0, as 0.3 less three times 0.1 shows, so a tiny
    // remainder counts as empty. The reference t is no longer valid after the removal.
    if (std::fabs(t.num(kAdet)) < 1e-9)
        targetLines_.removeAt(index);
    return true;
}

// Writes the whole split in one transaction. After a stop or a database error the moves stay in
// memory, so another table can be chosen and commit called again.
bool TableSplit::commit()
{
    if (targetLines_.isEmpty() || targetFis_ == 0)
        return false;
    if (targetTable_.isEmpty()) {
        refuse(g_, QStringLiteral("Lütfen Boş Bir Masa Seçiniz"));
        return false;
    }
    const QString dept = source_.str(QStringLiteral("DEPKODU"));
    try {
        Transaction t(g_);
        tableops::claimStoredCheck(g_, sourceFis(), sourceVersion_);
        // The table is locked before it is counted, so another terminal that takes the same lock
        // cannot open a check there between the test and the insert.
        tableops::lockTable(g_, dept, targetTable_);
        if (tableops::openCheckOn(g_, dept, targetTable_) > 0)
            StopOperation(QStringLiteral("Lütfen Boş Bir Masa Seçiniz"));
        // The table number goes into a copy, which leaves the drawn header unchanged for another
        // attempt.
        Record h = targetDefaults_;
        h.set(QStringLiteral("MASANO"), targetTable_);
        // The header goes in first because the lines moved next refer to it.
        tableops::insertHeader(g_, h);
        for (const Record &l : targetLines_)
            tableops::moveLine(g_, l.integer(QStringLiteral("ORIGIN")), l.num(kAdet), targetFis_,
                               1);
        // Taken after the moves, so the sum covers the lines now stored under the new check.
        // STOKID -1 lines do not count in the test below for what is left on the source.
        g_.exec(QStringLiteral("UPDATE ADISYON SET TOPLAM = ? WHERE FISCOUNTER = ?"),
                {tableops::plainSum(g_, targetFis_), targetFis_});
        // Every line went to the new table: the guests' prepayment goes with them, or
        // the emptied check would be closed at nothing with the money on it.
        if (g_.value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR WHERE FISCOUNTER = ? AND "
                                    "STOKID <> -1"),
                     {sourceFis()})
                .toLongLong()
            == 0)
            g_.exec(QStringLiteral("UPDATE ADSONODEME SET FISCOUNTER = ? WHERE FISCOUNTER = ?"),
                    {targetFis_, sourceFis()});
        t.commit();
    } catch (const CheckConflict &) {
        refuse(g_, checkChangedElsewhereText());
        // The quantities in memory rest on rows that have since changed, so the moves are given up
        // and the source is read again.
        open(sourceFis());
        return false;
    } catch (const OperationStopped &e) {
        refuse(g_, e.message());
        return false;
    } catch (const SqlFailure &e) {
        g_.ReportError(e.message());
        return false;
    }
    return true;
}

} // namespace zadu
