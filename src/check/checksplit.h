#pragma once

// Splitting a check: moving lines, whole or unit by unit, from an open check into a new
// check.
//
// CheckSplit (the check split screen) writes every move at once, each in one
// transaction that claims both checks; the new check stays on the source's table as
// the next free sub-check number ("5/1", "5/2" ...):
//
//   editing (no new check) --first move--> editing (new check "T/n" exists)
//        --finishSplit--> split done (the next move makes the next "T/n")
//   editing --cancel--> (closed): every source line back as it was read at open,
//        the new check deleted                   split done --cancel--> nothing
//
// TableSplit (the table split screen) keeps its moves in memory and writes them with
// the new check on a free table in one transaction at commit().
//
// Both read the source check's version when opened and name it on every write: when
// another terminal wrote the source (or the new check) meanwhile, the write rolls back,
// the user is told (checkChangedElsewhereText) and the screen's copy is read again.
//
// Caller duties: the terminal's working copy (TFDM) holds no check while a split is
// open (save and unload it first; load again after), since both would write the same
// check; one split object per screen, used from the user-interface thread.

#include "check/record.h"

#include <QList>
#include <QString>
#include <optional>

namespace zadu {

class Gateway;
class TFDM;

class CheckSplit
{
public:
    enum class State { Editing, SplitDone };
    // dm gives the new check's header defaults (it must hold no check).
    CheckSplit(Gateway &g, TFDM &dm);

    // Reads the source check. False when it is gone or closed (shown).
    bool open(qint64 sourceFis);

    const Record &source() const { return source_; }
    // The new check's header; empty until the first move of a split.
    const Record &target() const { return target_; }
    bool hasTarget() const { return target_.has(QStringLiteral("FISCOUNTER")); }
    qint64 targetFis() const { return target_.integer(QStringLiteral("FISCOUNTER")); }
    qint64 sourceFis() const { return source_.integer(QStringLiteral("FISCOUNTER")); }
    const QList<Record> &sourceLines() const { return sourceLines_; }
    const QList<Record> &targetLines() const { return targetLines_; }
    double remainingTotal() const { return remaining_; }
    double targetTotal() const { return targetTotal_; }
    int splitNumber() const { return splitNo_; }
    State state() const { return state_; }

    // One unit (whole = false) or the whole line (whole = true) of the source line at
    // index to the new check, which is created by the first move. False when nothing
    // moved (refusal or lost write, shown); the lists are read again either way.
    bool moveToTarget(int index, bool whole);
    // The same from the new check back to the source.
    bool moveToSource(int index, bool whole);

    // The bookkeeping of "&Böl" once the new check is paid or sent: its lines and its
    // print count count as unprinted; the next move starts the next sub-check.
    bool finishSplit();
    // The source check has no lines left.
    bool sourceEmpty() const { return sourceLines_.isEmpty(); }

    // "&Vazgeç" while editing: the new check is removed and every source line is put
    // back with its own quantity and flags. False when it could not (shown).
    bool cancel();

    // Reads both checks again (after a lost write, or another screen's change).
    void reload();

private:
    bool move(bool toTarget, int index, bool whole);
    Record newTargetHeader();

    Gateway &g_;
    TFDM &dm_;
    Record source_, target_;
    QList<Record> sourceLines_, targetLines_;
    QList<Record> sourceAtOpen_;
    qint64 sourceVersion_ = 0, targetVersion_ = 0;
    double remaining_ = 0, targetTotal_ = 0;
    int splitNo_ = 1;
    State state_ = State::Editing;
    bool yazOnSplit_ = true;
};

class TableSplit
{
public:
    TableSplit(Gateway &g, TFDM &dm);

    // The open checks of the department (MASANO, FISCOUNTER), ordered by MASANO.
    struct CheckItem
    {
        qint64 fis = 0;
        QString tableNo;
    };
    QList<CheckItem> openChecks(const QString &department);
    // Tables of the department with no check, ordered by MASANO.
    QStringList freeTables(const QString &department);

    // Chooses the check to split; the moves so far are dropped. False when it is gone.
    bool open(qint64 sourceFis);
    const Record &source() const { return source_; }
    qint64 sourceFis() const { return source_.integer(QStringLiteral("FISCOUNTER")); }
    // The visible lines of both sides (in memory).
    QList<Record> sourceLines() const;
    const QList<Record> &targetLines() const { return targetLines_; }
    double targetTotal() const;
    // The new check's number, drawn at the first move (0 before).
    qint64 targetFis() const { return targetFis_; }
    QString targetTable() const { return targetTable_; }
    // A table chosen from the free tables (only while the new check exists).
    bool setTargetTable(const QString &table);

    bool moveToTarget(int visibleIndex, bool whole);
    bool moveToSource(int index, bool whole);

    // "&Böl": the moves and the new check on the chosen table, in one transaction; when
    // the source keeps no line, its prepayment (ADSONODEME) moves to the new check in
    // the same transaction. False when refused or lost (shown); nothing is written then.
    bool commit();

private:
    Gateway &g_;
    TFDM &dm_;
    Record source_;
    QList<Record> sourceLines_, targetLines_;
    qint64 sourceVersion_ = 0;
    qint64 targetFis_ = 0;
    QString targetTable_;
    Record targetDefaults_;
};

} // namespace zadu
