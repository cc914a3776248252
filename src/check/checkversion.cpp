// The current check against other terminals: claiming the check's version inside a
// write's transaction, and what happens when a write lost (the state picture is in
// checkconflict.h).

#include "db/gateway.h"
#include "tfdm.h"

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

void TFDM::claimCheck()
{
    if (!hasHeader_ || !header_.isStored())
        return;
    // Claimed already in this transaction. Every place that begins a transaction around
    // a write of the check forgets an older claim first (forgetClaim), and every
    // rollback restores or forgets it, so a claim left here is one of this transaction.
    if (claimedVersion_ >= 0 && db_.inTransaction())
        return;
    const qint64 fis = fisCounter();
    const int n = db_.exec(QStringLiteral("UPDATE ADISYON SET VERSIYON = COALESCE(VERSIYON, 0) + 1 "
                                          "WHERE FISCOUNTER = ? AND COALESCE(VERSIYON, 0) = ?"),
                           {fis, version_});
    ++lastSaveStatements_;
    if (n != 1) {
        lostWrite_ = true;
        throw CheckConflict(fis);
    }
    claimedVersion_ = version_ + 1;
}

void TFDM::forgetClaim()
{
    claimedVersion_ = -1;
}

void TFDM::claimCommitted()
{
    if (claimedVersion_ < 0)
        return;
    version_ = claimedVersion_;
    header_.setStoredValue(QStringLiteral("VERSIYON"), version_);
    claimedVersion_ = -1;
}

void TFDM::writeFailed()
{
    claimedVersion_ = -1;
    if (lostWrite_)
        recoverFromConflict();
}

TFDM::Snapshot TFDM::snapshot() const
{
    return Snapshot {header_,     lines_,        pendingNotes_, deletedLines_, hasHeader_,
                     headerOpen_, deleteHeader_, current_,      version_,      claimedVersion_};
}

void TFDM::restore(const Snapshot &s)
{
    header_ = s.header;
    lines_ = s.lines;
    pendingNotes_ = s.pendingNotes;
    deletedLines_ = s.deletedLines;
    hasHeader_ = s.hasHeader;
    headerOpen_ = s.headerOpen;
    deleteHeader_ = s.deleteHeader;
    current_ = s.current;
    version_ = s.version;
    claimedVersion_ = -1;
}

bool TFDM::recoverFromConflict()
{
    lostWrite_ = false;
    claimedVersion_ = -1;
    ++conflicts_;
    const Snapshot mine = snapshot();
    refuse(checkChangedElsewhereText());
    if (!mine.hasHeader)
        return false;
    const qint64 fis = mine.header.integer(QStringLiteral("FISCOUNTER"));
    if (!mine.header.isStored() || !LoadCheck(QString(), fis)) {
        UnloadCheck();
        MRPageDuzenle();
        return false;
    }
    // Removing an empty check is not repeated on a check that changed, and nothing is
    // put back on a check another terminal closed.
    if (mine.deleteHeader || isClosed())
        return true;
    auto freshIndex = [this](const Record &l) {
        for (int i = 0; i < lines_.size(); ++i)
            if (lines_[i].integer(QStringLiteral("COUNTER"))
                == l.integer(QStringLiteral("COUNTER")))
                return i;
        return -1;
    };
    for (const Record &l : mine.lines) {
        if (!l.isStored()) {
            Record again = l;
            again.set(QStringLiteral("FISCOUNTER"), fis);
            lines_.append(again);
            continue;
        }
        if (!l.isDirty())
            continue;
        const int i = freshIndex(l);
        if (i < 0 || !unchangedSince(l, lines_[i]))
            continue; // changed or removed meanwhile: our change is dropped
        for (const QString &c : l.changed())
            if (c != QLatin1String("FISCOUNTER"))
                lines_[i].set(c, l.value(c));
    }
    for (const Record &d : mine.deletedLines) {
        const int i = freshIndex(d);
        if (i >= 0 && unchangedSince(d, lines_[i]))
            removeLine(i, false);
    }
    pendingNotes_ = mine.pendingNotes;
    // Header values the user set are put back where the other terminal left them alone;
    // the totals are computed again below.
    for (const QString &c : mine.header.changed())
        if (header_.has(c) && sameValue(mine.header.original(c), header_.value(c)))
            header_.set(c, mine.header.value(c));
    current_ = lines_.isEmpty() ? -1 : int(lines_.size()) - 1;
    AdisyonToplamHesapla();
    return true;
}

void TFDM::consolidateInTransaction()
{
    if (!hasHeader_)
        return;
    const SaveResult r = writeCheck();
    claimCheck();
    checkSaved(r);
    if (!consolidationOn())
        return;
    consolidateInDatabase();
    lines_ = readStoredLines(fisCounter());
    deletedLines_.clear();
    current_ = lines_.isEmpty() ? -1 : 0;
}

double TFDM::storedTotal()
{
    Record h = header_;
    const QList<Record> stored = readStoredLines(fisCounter());
    TotalsEngine(h, stored,
                 TotalsEnv {[this] { return db_.clock().now(); },
                            [this] {
                                bool ok = false;
                                const double m = setting(QStringLiteral("Adisyon"),
                                                         QStringLiteral("Max Indirim Orani"),
                                                         QStringLiteral("100"))
                                                     .toDouble(&ok);
                                return ok ? m : 100.0;
                            },
                            [](const QString &) {}})
        .AdisyonToplamHesapla();
    return h.num(QStringLiteral("TOPLAM"));
}

} // namespace zadu
