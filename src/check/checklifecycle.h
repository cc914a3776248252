#pragma once

// The life of this terminal's current check: opening, loading, saving, abandoning,
// closing and the cancelling copy of a closed check, and the check's version against
// other terminals (checkconflict.h).
//
//   (none) --openTableCheck / openCashCheck / openPersonalCheck / KapaliAdisyonuIptalEt-->
//   unsaved new --SaveCheck--> open --FisNoVer--> closed ("Z" + MASANO)
//   open --LoadCheck/UnloadCheck--> (none)        closed --CancelClosedCheck--> cancelling copy
//   unsaved new / open --Vazgec--> (none)   (an empty, never ordered check is deleted)
//
// Nothing reaches the database until SaveCheck, which sends the header and all line
// changes in one transaction; UnloadCheck and Vazgec throw unsent changes away.
//
// Versions: version() is VERSIYON as this terminal last read or wrote it. Every write
// first claims the check (one conditional UPDATE of VERSIYON, once per transaction; a
// save that changes the header's columns claims with that same UPDATE); the claim
// counts only once the transaction committed (claimCommitted). A write that lost is
// rolled back and recoverFromConflict reloads the check and puts back what is safe to
// put back. A save whose only statement is that UPDATE runs without a transaction.
//
// Invariants:
// - this class alone fills, saves and clears the working copy's header and flags;
// - claimedVersion is -1 outside a transaction that claimed the check;
// - after a successful save no row of the working copy is dirty.
//
// Refusals: the user actions show their refusals in the large message window and
// return; the lower-level calls (newHeaderRow ...) throw OperationStopped.
//
// Caller guarantees: used from the user-interface thread; the shared state and the
// totals outlive it.

#include "checkconflict.h"
#include "checktotals.h"
#include "db/rows.h"
#include "workingcheck.h"

#include <QList>
#include <QString>
#include <functional>

namespace zadu {

class CheckLifecycle : private CheckPart
{
public:
    CheckLifecycle(CheckShared &s, CheckTotals &totals)
        : CheckPart(s)
        , totals_(totals)
    {
    }

    // Without a payment the cancelling check stays for the user to print and close.
    CancelPayment *cancelPayment = nullptr;
    // setDovizToplam tells it (payment dialog).
    std::function<void()> foreignAmountChanged;

    // Unsaved changes in header or lines.
    bool isDirty() const;
    QString waiterName() const; // GADI
    QString cashierName() const; // KASADI
    QString departmentName() const; // DEPADI

    // Closes both datasets without saving, then loads the check by its counter (when
    // checkCounter > 0) or by the current department and tableNo. True when a header
    // was found. On a database error the connection is reopened and false returned.
    bool LoadCheck(const QString &tableNo, qint64 checkCounter = 0);
    // Sends the header and every line change in one transaction. False (and the error
    // reported by the gateway) when the database refused; the changes stay pending.
    bool SaveCheck();
    // The statements of SaveCheck for a caller that runs them inside its own
    // Transaction (throws SqlFailure). The working check counts as saved only when the
    // caller has committed and calls checkSaved(); after a rollback its changes stay
    // pending, so a second attempt writes them again.
    struct SaveResult
    {
        QList<qint64> newIds;
        QList<int> newRows;
    };
    SaveResult writeCheck();
    void checkSaved(const SaveResult &r);
    // Drops the current check; unsent changes are lost.
    void UnloadCheck();
    // Adds a note line (STOKID -1) and saves, when notes are enabled.
    void WriteCheckNote(const QString &text);
    // The note of WriteCheckNote written straight away, inside the caller's Transaction
    // (throws SqlFailure); nothing when notes are disabled.
    void insertCheckNote(const QString &text);
    // No line of the check has been sent to the kitchen.
    bool HicSiparisVerilmemis();
    // Marks the check closed: "Z" + MASANO, closing cashier, FISNO (unless given at
    // printing), KSAATI; saves. Nothing when already closed.
    void FisNoVer();
    // The closing values FisNoVer sets, without saving: inside the caller's transaction
    // that has claimed the check and made sure it is not closed; the receipt number is
    // drawn here, so the caller's rollback gives it back.
    void takeReceiptNumber();
    // Brings the main screen to the page for the state (hooks.pageChanged).
    MainPage MRPageDuzenle();
    // The stored lines of check fis (notes excluded), in entry order.
    QList<Record> readStoredLines(qint64 fis);
    // TOPLAM as the check had it when it was loaded (0 for a new check).
    double loadedTotal() const { return previousTotal_; }

    void setMusteriId(qint64 id);
    // Points used as payment; false when refused (the value stays).
    bool setOTicket4(double points);
    // A foreign-currency amount; foreignAmountChanged is told.
    void setDovizToplam(double amount);

    // Inserts a header row with the defaults every opener starts from (FISCOUNTER
    // from the counter, department, program date, waiter, cashier, rates ...).
    // Throws OperationStopped while the hotel is running its day end.
    void newHeaderRow();
    // FISCOUNTER for a department code: code × 1,000,000 + NextCounter("ADISYON").
    qint64 newFisCounter();
    // The personal check number of fast mode.
    QString personalCheckNo() const;
    // The next cash check number (counts down from "P9999").
    QString nextCashCheckNo();

    // "&Yeni Çek Aç" of the table dialog.
    struct OpenTableRequest
    {
        QString tableNo;
        QString persons;
        QString name; // "Adı" -> ADISYONNO
        QString serial; // ODERSERINO
        QString cardNo;
        QString waiterEntry; // "code:name", empty when none was chosen
    };
    enum class OpenResult {
        NeedTableNo, // focus back to the table number
        NeedPersons, // focus back to the persons field
        Refused, // a message was shown
        UnknownTable, // "Masa Numarası Bu Departmanda Tanımlı Değil": the field is cleared
        LoadedExisting, // the table already had a check; it is current now
        Opened, // new check, waiter known, menu page
        WaitingForWaiter // new check, the waiter page must pick the waiter
    };
    OpenResult openTableCheck(const OpenTableRequest &req);
    // "CASH ADİSYON": a new cash check "P9999", "P9998" ...
    bool openCashCheck();
    // Fast mode: loads or opens the personal check.
    bool openPersonalCheck();
    // The waiter page picked a waiter for the current check.
    void setCheckWaiter(const QString &waiterCode);
    // "&Vazgeç". True when the check was put away.
    bool Vazgec();
    // "ANo ya Yaz" of "Adisyon No Ver": names the current check and saves.
    bool setCheckName(const QString &adisyonNo, const QString &orderSerial);
    // "Masaya Isim / Adisyon No Yaz" of the table map for tableNo.
    bool nameTableCheck(const QString &tableNo);

    // Cancelling the loaded closed check. Opsiyonlar builds the cancelling check with
    // KapaliAdisyonuIptalEt and hands it to the payment; Opsiyon2 leaves an open copy.
    // rightChecked: the caller has passed "KAPALI CEK IPTAL" already (the options dialog
    // asks its buttons' rights), so that a password override is not asked twice.
    enum class CancelVariant { Opsiyonlar, Opsiyon2 };
    bool CancelClosedCheck(CancelVariant variant, bool rightChecked = false);
    // Builds the cancelling check of the loaded closed check (Opsiyonlar form, with
    // payment), or the open copy (Opsiyon2 form, no payment). False when refused.
    bool KapaliAdisyonuIptalEt(CancelVariant variant = CancelVariant::Opsiyonlar);

    // ---- several terminals on one check -------------------------------------------
    qint64 version() const { return version_; }
    // Inside the caller's Transaction: advances the stored check's version if it is
    // still version(); once per transaction. Throws CheckConflict when another
    // terminal wrote the check meanwhile or it is gone. Nothing for an unsaved check.
    // stored, when given, receives the check's row as the claim left it: the columns
    // and expressions of `returning` over ADISYON (read by the claim statement itself).
    void claimCheck(Rows *stored = nullptr, const QString &returning = QStringLiteral("MASANO"));
    // The transaction that claimed the check committed: version() moves on. Called
    // inside a caller's transaction that is still open (a nested write), the claim
    // stays held for the rest of that transaction, so later writes in it do not claim
    // again; the caller restores its snapshot when that transaction rolls back.
    void claimCommitted();
    // Called where a transaction around a write of the check begins: a claim of an
    // earlier transaction (rolled back) no longer counts.
    void forgetClaim();
    // After a write that lost (CheckConflict, rolled back): tells the user, reloads the
    // check and puts back what was typed where that is safe: new lines and notes are
    // added again (unsaved), a change or removal of a line is repeated only when the
    // line is still as this terminal read it, otherwise it is dropped. False when the
    // check is gone.
    bool recoverFromConflict();
    // How many writes of this terminal lost so far (a caller compares before and after).
    int conflictsSeen() const { return conflicts_; }
    // A caller's transaction around writeCheck rolled back: when this check's write lost
    // to another terminal, recoverFromConflict.
    void writeFailed();
    // The whole working check, for a caller that must put it back after a rollback.
    struct Snapshot
    {
        Record header;
        QList<Record> lines, pendingNotes, deletedLines;
        bool hasHeader = false, headerOpen = false, deleteHeader = false;
        int current = -1;
        qint64 version = 0, claimedVersion = -1;
    };
    Snapshot snapshot() const;
    void restore(const Snapshot &s);
    // TOPLAM of the header recomputed over the lines as stored (inside a transaction
    // that claimed the check, so that they are the lines the close charges for).
    double storedTotal();

    // Counts statements sent by the last SaveCheck (benchmarks).
    qint64 lastSaveStatements() const { return lastSaveStatements_; }

private:
    void clearCheck();
    // The stored check is not claimed yet in this transaction (or outside of one).
    bool claimPending() const;
    // The claim's UPDATE changed `rows` rows: the claim is made, or CheckConflict.
    void claimed(int rows);
    // The save is the header's UPDATE alone (one statement, atomic by itself).
    bool onlyHeaderToSave() const;
    bool notesEnabled();
    Record noteRecord(const QString &text);
    void saveHeader();
    void writeChanges(SaveResult &r);

    CheckTotals &totals_;
    qint64 version_ = 0;
    qint64 claimedVersion_ = -1;
    quint64 claimSerial_ = 0; // the transaction the claim was made in
    bool lostWrite_ = false;
    int conflicts_ = 0;
    double previousTotal_ = 0;
    qint64 lastSaveStatements_ = 0;
};

} // namespace zadu
