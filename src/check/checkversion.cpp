// The current check against other terminals: claiming the check's version inside a
// write's transaction, and what happens when a write lost (the state picture is in
// checkconflict.h).

#include "checklifecycle.h"
#include "db/gateway.h"

#include <cmath>

namespace zadu {

namespace {

// Values read back from either engine compare by meaning: numbers as numbers, null
// only equal to null.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    bool okA = false, okB = false;
    const double x = a.toDouble(&okA), y = b.toDouble(&okB);
    if (okA && okB)
        return std::fabs(x - y) < 1e-9;
    return a.toString() == b.toString();
}

// The columns whose change on another terminal makes a change of ours unsafe.
const char *const kLineState[]
    = {"STOKID", "ADET", "BIRIMFIYAT", "INDORAN", "ACIKLAMA", "SIP", "YAZ", "ZAYII"};

// The line is still as `mine` was read: its changed columns and its state columns.
bool unchangedSince(const Record &mine, const Record &fresh)
{
    for (const QString &c : mine.changed())
        if (fresh.has(c) && !sameValue(mine.original(c), fresh.value(c)))
            return false;
    for (const char *c : kLineState) {
        const QString col = QString::fromLatin1(c);
        if (!mine.changed().contains(col) && !sameValue(mine.value(col), fresh.value(col)))
            return false;
    }
    return true;
}

} // namespace

bool CheckLifecycle::claimPending() const
{
    if (!check_.hasHeader || !check_.header.isStored())
        return false;
    // A claim counts for the transaction it was made in and no other, even where an
    // older claim was not forgotten.
    return !(claimedVersion_ >= 0 && db_.inTransaction()
             && claimSerial_ == db_.transactionSerial());
}

void CheckLifecycle::claimCheck(Rows *stored, const QString &returning)
{
    if (!check_.hasHeader || !check_.header.isStored())
        return;
    const qint64 fis = check_.fisCounter();
    // Claimed already in this transaction. Every place that begins a transaction around
    // a write of the check forgets an older claim first (forgetClaim), every rollback
    // restores or forgets it, and a claim counts only in the transaction that made it.
    if (!claimPending()) {
        if (stored) {
            *stored = db_.query(QStringLiteral("SELECT ") + returning
                                    + QStringLiteral(" FROM ADISYON WHERE FISCOUNTER = ?"),
                                {fis});
            if (stored->isEmpty())
                throw CheckConflict(fis);
        }
        return;
    }
    const QString claim = QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 "
                                         "WHERE FISCOUNTER = ? AND COALESCE(VERSIYON, 0) = ?");
    int n = 0;
    if (stored) {
        *stored = db_.query(claim + QStringLiteral(" RETURNING ") + returning, {fis, version_});
        n = stored->count();
    } else {
        n = db_.exec(claim, {fis, version_});
    }
    ++lastSaveStatements_;
    claimed(n);
}

void CheckLifecycle::claimed(int rows)
{
    if (rows != 1) {
        lostWrite_ = true;
        throw CheckConflict(check_.fisCounter());
    }
    claimedVersion_ = version_ + 1;
    claimSerial_ = db_.inTransaction() ? db_.transactionSerial() : 0;
}

void CheckLifecycle::forgetClaim()
{
    claimedVersion_ = -1;
}

void CheckLifecycle::claimCommitted()
{
    if (claimedVersion_ < 0)
        return;
    version_ = claimedVersion_;
    check_.header.setStoredValue(QStringLiteral("VERSIYON"), version_);
    // Committed inside a caller's transaction: the claim (and the row lock it took)
    // holds until that transaction ends, so nothing claims the check a second time.
    if (!db_.inTransaction() || claimSerial_ != db_.transactionSerial())
        claimedVersion_ = -1;
}

void CheckLifecycle::writeFailed()
{
    claimedVersion_ = -1;
    if (lostWrite_)
        recoverFromConflict();
}

CheckLifecycle::Snapshot CheckLifecycle::snapshot() const
{
    return Snapshot {check_.header,    check_.lines,      check_.pendingNotes, check_.deletedLines,
                     check_.hasHeader, check_.headerOpen, check_.deleteHeader, check_.current,
                     version_,         claimedVersion_};
}

void CheckLifecycle::restore(const Snapshot &s)
{
    check_.header = s.header;
    check_.lines = s.lines;
    check_.pendingNotes = s.pendingNotes;
    check_.deletedLines = s.deletedLines;
    check_.hasHeader = s.hasHeader;
    check_.headerOpen = s.headerOpen;
    check_.deleteHeader = s.deleteHeader;
    check_.current = s.current;
    version_ = s.version;
    claimedVersion_ = -1;
}

bool CheckLifecycle::recoverFromConflict()
{
    lostWrite_ = false;
    claimedVersion_ = -1;
    ++conflicts_;
    const Snapshot mine = snapshot();
    refuse(checkChangedElsewhereText());
    if (!mine.hasHeader)
        return false;
    const qint64 fis = mine.header.integer(hdr::FISCOUNTER);
    if (!mine.header.isStored() || !LoadCheck(QString(), fis)) {
        UnloadCheck();
        MRPageDuzenle();
        return false;
    }
    // Removing an empty check is not repeated on a check that changed, and nothing is
    // put back on a check another terminal closed.
    if (mine.deleteHeader || check_.isClosed())
        return true;
    auto freshIndex = [this](const Record &l) {
        for (int i = 0; i < check_.lines.size(); ++i)
            if (check_.lines[i].integer(ln::COUNTER) == l.integer(ln::COUNTER))
                return i;
        return -1;
    };
    for (const Record &l : mine.lines) {
        if (!l.isStored()) {
            Record again = l;
            again.set(QStringLiteral("FISCOUNTER"), fis);
            check_.lines.append(again);
            continue;
        }
        if (!l.isDirty())
            continue;
        const int i = freshIndex(l);
        if (i < 0 || !unchangedSince(l, check_.lines[i]))
            continue; // changed or removed meanwhile: our change is dropped
        for (const QString &c : l.changed())
            if (c != QLatin1String("FISCOUNTER"))
                check_.lines[i].set(c, l.value(c));
    }
    for (const Record &d : mine.deletedLines) {
        const int i = freshIndex(d);
        if (i >= 0 && unchangedSince(d, check_.lines[i]))
            check_.removeLine(i);
    }
    check_.pendingNotes = mine.pendingNotes;
    // Header values the user set are put back where the other terminal left them alone;
    // the totals are computed again below.
    for (const QString &c : mine.header.changed())
        if (check_.header.has(c) && sameValue(mine.header.original(c), check_.header.value(c)))
            check_.header.set(c, mine.header.value(c));
    check_.current = check_.lines.isEmpty() ? -1 : int(check_.lines.size()) - 1;
    totals_.AdisyonToplamHesapla();
    return true;
}

double CheckLifecycle::storedTotal()
{
    Record h = check_.header;
    const QList<Record> stored = readStoredLines(check_.fisCounter());
    TotalsEngine(h, stored,
                 TotalsEnv {[this] { return db_.clock().now(); },
                            [this] { return totals_.maxDiscountRate(); }, [](const QString &) {}})
        .AdisyonToplamHesapla();
    return h.num(hdr::TOPLAM);
}

} // namespace zadu
