#pragma once

// The POS data module: the current check of this terminal, held in memory (header
// tAdisyon, lines tAdsSatir) with change tracking, and every operation on it.
//
// Life of the current check:
//
//   (none) --openTableCheck / openCashCheck / personal check / KapaliAdisyonuIptalEt-->
//   unsaved new --SaveCheck--> open --FisNoVer--> closed ("Z" + MASANO)
//   open --LoadCheck/UnloadCheck--> (none)        closed --CancelClosedCheck--> cancelling copy
//   unsaved new / open --Vazgec--> (none)   (an empty, never ordered check is deleted)
//
// Nothing reaches the database until SaveCheck, which sends the header and all line
// changes in one transaction; UnloadCheck and Vazgec throw unsent changes away.
//
// Refusals: every public user action shows its refusals in the large message window
// (Ui::ShowPosMessage, with the program's Turkish texts) and returns; nothing throws out of
// them. The lower-level calls (newHeaderRow, applyUnitPrice ...) throw OperationStopped.
//
// Caller guarantees: one TFDM per terminal, used from the user-interface thread; the
// Session, Rights and Gateway outlive it.

#include "checkconflict.h"
#include "record.h"
#include "session.h"
#include "totals.h"

#include <QList>
#include <QString>
#include <memory>

namespace zadu {

class Gateway;

class TFDM
{
public:
    TFDM(Gateway &db, Session &login, Rights &rights);
    ~TFDM();

    Gateway &db() { return db_; }
    Session &login() { return login_; }
    CheckHooks hooks;
    // Optional collaborators: without dialogs the operations that need one do nothing;
    // without a payment the cancelling check stays for the user to print and close.
    CheckDialogs *dialogs = nullptr;
    CancelPayment *cancelPayment = nullptr;
    // Happy-hour price of a product (the discounts code fills it): gets STOKID and the
    // list price, returns the happy-hour price or nullopt.
    std::function<std::optional<double>(qint64 stokId, double listPrice)> happyHourPrice;

    // ---- the working datasets ------------------------------------------------------
    // A check is current while the header holds a row (loaded or inserted).
    bool hasCheck() const { return hasHeader_; }
    // The header dataset is open (a check was loaded or opened, maybe not found).
    bool headerOpen() const { return headerOpen_; }
    Record &header() { return header_; }
    const Record &header() const { return header_; }
    // The visible lines (notes excluded), in entry order.
    const QList<Record> &lines() const { return lines_; }
    int lineCount() const { return int(lines_.size()); }
    const Record &line(int i) const { return lines_.at(i); }
    // A line to change in place (the change reaches the database with SaveCheck).
    Record &editLine(int i) { return lines_[i]; }
    // The current line (grid cursor); -1 when there is none.
    int currentLine() const { return current_; }
    void setCurrentLine(int i) { current_ = (i >= 0 && i < lines_.size()) ? i : -1; }
    qint64 fisCounter() const { return header_.integer(QStringLiteral("FISCOUNTER")); }
    QString tableNo() const { return header_.str(QStringLiteral("MASANO")); }
    bool isClosed() const { return hasHeader_ && tableNo().startsWith(QLatin1Char('Z')); }
    // Unsaved changes in header or lines.
    bool isDirty() const;

    // ---- state the main screen reads ------------------------------------------------
    // "&Vazgeç", "&Sipariş", "&Adisyon", "&Kapat": enabled exactly while the header is open.
    bool checkButtonsEnabled() const { return headerOpen_; }
    bool showWaiterLabel() const { return hasHeader_ && !waiterName().isEmpty(); }
    bool showCashierLabel() const { return hasHeader_ && !cashierName().isEmpty(); }
    QString waiterName() const;  // GADI
    QString cashierName() const; // KASADI
    QString departmentName() const; // DEPADI

    // ---- lifecycle ----------------------------------------------------------------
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
    // Brings the main screen to the page for the state (hooks.pageChanged).
    MainPage MRPageDuzenle();
    // Recomputes the totals of the current check (no-op without one).
    void AdisyonToplamHesapla();
    // Header columns set as the user or code would, with their validators.
    bool setIndOran(double percent);
    void setIndTutar(double amount);
    void setServisOran(double percent);
    void setServisTutar(double amount);
    void setMusteriId(qint64 id);
    // Points used as payment; false when refused (the value stays).
    bool setOTicket4(double points);
    // A foreign-currency amount; hooks.foreignAmountChanged is told (payment dialog).
    void setDovizToplam(double amount);
    std::function<void()> foreignAmountChanged;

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
        QString name;   // "Adı" -> ADISYONNO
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

    // ---- line entry ---------------------------------------------------------------
    // The quantity field and its keypad.
    QString quantityText() const { return quantity_; }
    void setQuantityText(const QString &t) { quantity_ = t; }
    QChar decimalSeparator = QChar(u',');
    double quantity() const;
    void keyDigit(QChar digit);
    void keyDecimal();      // appends ("Gorunum", "Kusurat Tusu Degeri", ".")
    void keyOneAndHalf();   // ("Adisyon", "Birbucuk Tusu", "1,50")
    void keyHalf();         // ("Adisyon", "Yarım Tusu", "0,50")
    void keyQuarter();      // ("Adisyon", "Ceyrek Tusu", "0,25")
    void keyMinus();        // behind "EKSI URUN GIRISI"
    void keyClear() { quantity_.clear(); }
    // Person tab for new lines (0-11), used when the tabs are shown.
    int personTab = 0;
    bool personTabsShown();

    // A product button. True when a line was added or increased.
    bool AddProduct(qint64 stokId);
    // The barcode field. True when a line was added.
    bool AddBarcode(const QString &barcode);
    // "Barkod Tanımla" for the product of the current line.
    bool DefineBarcode(const QString &barcode);
    // Unit-price rule for line (STOKID validation). False when refused (message shown).
    bool applyUnitPrice(Record &line);
    // Maximum unit price (BIRIMFIYAT validation). False when refused (message shown).
    bool checkMaxPrice(double price);

    bool DeleteLine();    // "Sil"
    bool IncreaseLine();  // "A&rtır"
    bool DecreaseLine();  // "A&zalt"
    bool ReturnLine();    // "İade"
    bool ComplimentarySplit(); // "İkram Et (Fiyatı Sıfırla)"
    bool ComplimentaryLine();  // "İkram Et"
    bool ChangePrice();        // double click on a line
    bool MarkLineSent();       // "Siparişi Verildi"
    // In-place edit of a cell of the line grid: "ADET", "BIRIMFIYAT" or "SERVIS" from
    // the typed text. Lines sent to the kitchen, printed lines and closed checks are
    // refused; an unreadable number changes nothing. Recomputes the totals.
    bool EditLineCell(int row, const QString &column, const QString &text);
    bool WasteFastMode();      // "Z"
    bool OpenExtraRequests();  // "Ek İstek"

    // Extra requests on the current line ("Ek" dialog).
    struct ExtraRequest
    {
        qint64 id = 0;
        QString name;
        double price = 0;
    };
    QList<ExtraRequest> extraRequestsOfCurrentProduct();
    void extraAdd(const ExtraRequest &r);
    void extraRemove(const ExtraRequest &r);
    bool extraReset(); // asks "Tüm Özellikler Sıfırlanacak ?"
    void setCurrentLineText(const QString &text);
    bool storeTextAsExtraRequest(); // right "Ek Ozellik Tanimlama"
    bool extraRequestsMayClose();
    void extraRequestsClosed() { AdisyonToplamHesapla(); }

    // The reasons of the line-cancel dialog (OPT/AdisyonSatirSilSebep.txt).
    QStringList lineCancelReasons();
    // The line-cancel dialog's quantity buttons: the new value, or the old one with a
    // refusal shown.
    double cancelQuantityIncrease(double value, double lineQty);
    double cancelQuantityDecrease(double value);
    double cancelQuantityTyped(double value, double lineQty) const;

    // Kitchen dispatch helpers. IadeleriLogla and consolidateInDatabase run inside the
    // caller's Transaction (they throw SqlFailure); ConsolidateLines saves, merges in its
    // own transaction and loads the lines again.
    void IadeleriLogla();
    void ConsolidateLines();
    // ("Adisyon", "Aynı Ürünleri Tek Satırda Birlestir") and print-and-leave off.
    bool consolidationOn();
    void consolidateInDatabase();
    // TOPLAM as the check had it when it was loaded (0 for a new check).
    double loadedTotal() const { return previousTotal_; }

    // ---- exchange rates and print-time totals -------------------------------------
    void KuruAl();
    long double usdRate() const { return usdRate_; }
    long double eurRate() const { return eurRate_; }
    double usdTotal() const { return currencyTotal(header_, usdRate_); }
    double eurTotal() const { return currencyTotal(header_, eurRate_); }
    // DOVIZISL rate of code on date in column; 1 when missing.
    double ExchangeRate(const QString &code, const QString &column, const QDate &date);
    // YTOPLAM, ITOPLAM, DTOPLAM, MATRAH, KDV, FYAZIYLA (and FISNO when printing with
    // "&Adisyon" gives it). The check must be saved first.
    void PrintTimeTotals(bool fromAdisyonButton);

    // ---- several terminals on one check (checkconflict.h) -------------------------
    // VERSIYON as this terminal last read or wrote it.
    qint64 version() const { return version_; }
    // Inside the caller's Transaction: advances the stored check's version if it is
    // still version(); once per transaction. Throws CheckConflict when another
    // terminal wrote the check meanwhile or it is gone. Nothing for an unsaved check.
    void claimCheck();
    // The transaction that claimed the check committed: version() moves on.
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
    // Inside the caller's Transaction: the check is claimed and its changes written,
    // equal lines are consolidated when that is on, and the lines read back.
    void consolidateInTransaction();
    // TOPLAM of the header recomputed over the lines as stored (inside a transaction
    // that claimed the check, so that they are the lines the close charges for).
    double storedTotal();

    // Counts statements sent by the last SaveCheck (benchmarks).
    qint64 lastSaveStatements() const { return lastSaveStatements_; }

private:
    struct Product;
    bool guard(const std::function<void()> &fn);
    void refuse(const QString &text, const QString &colour = QStringLiteral("red"));
    bool refuseIfClosed();
    Record newLine();
    int appendLine(Record line);
    bool removeLine(int i, bool afterDelete = true);
    bool lineLocked(const Record &l) const;
    bool canEditLine(const Record &l, bool priceOperation);
    TotalsEngine totals();
    std::optional<Product> readProduct(qint64 stokId);
    double currencyFactor(const QString &code, const QString &column, bool zeroOnlyToOne);
    QString setting(const QString &section, const QString &key, const QString &def);
    bool settingIs1(const QString &section, const QString &key, const QString &def = QStringLiteral("0"));
    void clearCheck();
    bool notesEnabled();
    Record noteRecord(const QString &text);
    void afterHeaderChange();
    void saveHeader();
    void saveLines();
    void deleteRemovedLines();
    QList<Record> readStoredLines(qint64 fis);
    void writeChanges(SaveResult &r);
    bool insertCancellingCopy(CancelVariant variant);

    Gateway &db_;
    Session &login_;
    Rights &rights_;
    Record header_;
    bool hasHeader_ = false;
    bool headerOpen_ = false;
    bool deleteHeader_ = false;
    QList<Record> lines_;
    QList<Record> pendingNotes_;
    QList<Record> deletedLines_;
    qint64 version_ = 0;
    qint64 claimedVersion_ = -1;
    bool lostWrite_ = false;
    int conflicts_ = 0;
    int current_ = -1;
    double previousTotal_ = 0;
    QString quantity_;
    bool priceOperation_ = false;
    bool extraOpen_ = false;
    long double usdRate_ = 1, eurRate_ = 1;
    qint64 lastSaveStatements_ = 0;
};

} // namespace zadu
