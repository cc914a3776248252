#pragma once

// The POS data module: this terminal's current check (header tAdisyon, lines tAdsSatir)
// as the screens, the payment and the kitchen dispatch see it. It owns the working copy
// and its three collaborators and hands every call to the one that does it:
//
//   CheckLifecycle (checklifecycle.h)  open, load, save, close, cancel; versions
//   LineOperations (lineoperations.h)  line entry and line operations, dispatch helpers
//   CheckTotals    (checktotals.h)     totals, rate validators, exchange rates
//
// The state pictures and rules are in those headers and in workingcheck.h; this class
// adds none. A new operation goes into its collaborator; callers that need more than
// this facade offers use lifecycle(), lineOps() or checkTotals().
//
// Refusals: every public user action shows its refusals in the large message window
// (Ui::ShowPosMessage, with the program's Turkish texts) and returns; nothing throws out of
// them.
//
// Caller guarantees: one TFDM per terminal, used from the user-interface thread; the
// Session, Rights and Gateway outlive it.

#include "checkconflict.h"
#include "checklifecycle.h"
#include "checktotals.h"
#include "lineoperations.h"
#include "record.h"
#include "session.h"
#include "totals.h"
#include "workingcheck.h"

#include <QList>
#include <QString>

namespace zadu {

class Gateway;

class TFDM
{
    // First, so that the public references below bind to constructed members.
    CheckShared shared_;
    CheckTotals totals_;
    CheckLifecycle lifecycle_;
    LineOperations lineOps_;
    const WorkingCheck &check() const { return shared_.check; }

public:
    TFDM(Gateway &db, Session &login, Rights &rights)
        : shared_ {db, login, rights, *this, {}, nullptr, QChar(u','), {}}
        , totals_(shared_)
        , lifecycle_(shared_, totals_)
        , lineOps_(shared_, lifecycle_, totals_)
    {
    }
    TFDM(const TFDM &) = delete;
    TFDM &operator=(const TFDM &) = delete;

    CheckLifecycle &lifecycle() { return lifecycle_; }
    LineOperations &lineOps() { return lineOps_; }
    CheckTotals &checkTotals() { return totals_; }

    Gateway &db() { return shared_.db; }
    Session &login() { return shared_.login; }
    CheckHooks &hooks = shared_.hooks;
    CheckDialogs *&dialogs = shared_.dialogs;
    CancelPayment *&cancelPayment = lifecycle_.cancelPayment;
    std::function<std::optional<double>(qint64, double)> &happyHourPrice = lineOps_.happyHourPrice;

    // ---- the working copy ------------------------------------------------------------
    // A check is current while the header holds a row (loaded or inserted).
    bool hasCheck() const { return check().hasHeader; }
    Record &header() { return shared_.check.header; }
    const Record &header() const { return check().header; }
    // The visible lines (notes excluded), in entry order.
    const QList<Record> &lines() const { return check().lines; }
    int lineCount() const { return int(check().lines.size()); }
    const Record &line(int i) const { return check().lines.at(i); }
    // A line to change in place (the change reaches the database with SaveCheck).
    Record &editLine(int i) { return shared_.check.lines[i]; }
    // The current line (grid cursor); -1 when there is none.
    int currentLine() const { return check().current; }
    void setCurrentLine(int i) { shared_.check.current = (i >= 0 && i < lineCount()) ? i : -1; }
    qint64 fisCounter() const { return check().fisCounter(); }
    QString tableNo() const { return check().tableNo(); }
    bool isClosed() const { return check().isClosed(); }
    bool isDirty() const { return lifecycle_.isDirty(); }

    // ---- state the main screen reads ------------------------------------------------
    // "&Vazgeç", "&Sipariş", "&Adisyon", "&Kapat": enabled exactly while the header is open.
    bool checkButtonsEnabled() const { return check().headerOpen; }
    bool showWaiterLabel() const { return hasCheck() && !waiterName().isEmpty(); }
    bool showCashierLabel() const { return hasCheck() && !cashierName().isEmpty(); }
    QString waiterName() const { return lifecycle_.waiterName(); }
    QString cashierName() const { return lifecycle_.cashierName(); }
    QString departmentName() const { return lifecycle_.departmentName(); }

    // ---- lifecycle (checklifecycle.h) -----------------------------------------------
    using SaveResult = CheckLifecycle::SaveResult;
    using OpenTableRequest = CheckLifecycle::OpenTableRequest;
    using OpenResult = CheckLifecycle::OpenResult;
    using CancelVariant = CheckLifecycle::CancelVariant;
    using Snapshot = CheckLifecycle::Snapshot;
    bool LoadCheck(const QString &tableNo, qint64 checkCounter = 0)
    {
        return lifecycle_.LoadCheck(tableNo, checkCounter);
    }
    bool SaveCheck() { return lifecycle_.SaveCheck(); }
    SaveResult writeCheck() { return lifecycle_.writeCheck(); }
    void checkSaved(const SaveResult &r) { lifecycle_.checkSaved(r); }
    void UnloadCheck() { lifecycle_.UnloadCheck(); }
    void WriteCheckNote(const QString &text) { lifecycle_.WriteCheckNote(text); }
    void insertCheckNote(const QString &text) { lifecycle_.insertCheckNote(text); }
    bool HicSiparisVerilmemis() { return lifecycle_.HicSiparisVerilmemis(); }
    void FisNoVer() { lifecycle_.FisNoVer(); }
    void takeReceiptNumber() { lifecycle_.takeReceiptNumber(); }
    MainPage MRPageDuzenle() { return lifecycle_.MRPageDuzenle(); }
    double loadedTotal() const { return lifecycle_.loadedTotal(); }
    void setMusteriId(qint64 id) { lifecycle_.setMusteriId(id); }
    bool setOTicket4(double points) { return lifecycle_.setOTicket4(points); }
    void setDovizToplam(double amount) { lifecycle_.setDovizToplam(amount); }
    QString personalCheckNo() const { return lifecycle_.personalCheckNo(); }
    QString nextCashCheckNo() { return lifecycle_.nextCashCheckNo(); }
    OpenResult openTableCheck(const OpenTableRequest &req)
    {
        return lifecycle_.openTableCheck(req);
    }
    bool openCashCheck() { return lifecycle_.openCashCheck(); }
    void setCheckWaiter(const QString &waiterCode) { lifecycle_.setCheckWaiter(waiterCode); }
    bool Vazgec() { return lifecycle_.Vazgec(); }
    bool setCheckName(const QString &adisyonNo, const QString &orderSerial)
    {
        return lifecycle_.setCheckName(adisyonNo, orderSerial);
    }
    bool nameTableCheck(const QString &tableNo) { return lifecycle_.nameTableCheck(tableNo); }
    bool CancelClosedCheck(CancelVariant variant, bool rightChecked = false)
    {
        return lifecycle_.CancelClosedCheck(variant, rightChecked);
    }
    qint64 version() const { return lifecycle_.version(); }
    void claimCheck(Rows *stored = nullptr, const QString &returning = QStringLiteral("MASANO"))
    {
        lifecycle_.claimCheck(stored, returning);
    }
    void claimCommitted() { lifecycle_.claimCommitted(); }
    void forgetClaim() { lifecycle_.forgetClaim(); }
    bool recoverFromConflict() { return lifecycle_.recoverFromConflict(); }
    int conflictsSeen() const { return lifecycle_.conflictsSeen(); }
    void writeFailed() { lifecycle_.writeFailed(); }
    Snapshot snapshot() const { return lifecycle_.snapshot(); }
    void restore(const Snapshot &s) { lifecycle_.restore(s); }
    double storedTotal() { return lifecycle_.storedTotal(); }
    qint64 lastSaveStatements() const { return lifecycle_.lastSaveStatements(); }

    // ---- totals (checktotals.h) ----------------------------------------------------
    void AdisyonToplamHesapla() { totals_.AdisyonToplamHesapla(); }
    bool setIndOran(double percent) { return totals_.setIndOran(percent); }
    void setIndTutar(double amount) { totals_.setIndTutar(amount); }
    void setServisOran(double percent) { totals_.setServisOran(percent); }
    void setServisTutar(double amount) { totals_.setServisTutar(amount); }
    void KuruAl() { totals_.KuruAl(); }
    long double usdRate() const { return totals_.usdRate(); }
    long double eurRate() const { return totals_.eurRate(); }
    double usdTotal() const { return totals_.usdTotal(); }
    double eurTotal() const { return totals_.eurTotal(); }
    double ExchangeRate(const QString &code, const QString &column, const QDate &date)
    {
        return totals_.ExchangeRate(code, column, date);
    }
    void PrintTimeTotals(bool fromAdisyonButton) { totals_.PrintTimeTotals(fromAdisyonButton); }

    // ---- lines (lineoperations.h) --------------------------------------------------
    using ExtraRequest = LineOperations::ExtraRequest;
    QChar &decimalSeparator = shared_.decimalSeparator;
    int &personTab = lineOps_.personTab;
    QString quantityText() const { return lineOps_.quantityText(); }
    void setQuantityText(const QString &t) { lineOps_.setQuantityText(t); }
    double quantity() const { return lineOps_.quantity(); }
    void keyDigit(QChar digit) { lineOps_.keyDigit(digit); }
    void keyDecimal() { lineOps_.keyDecimal(); }
    void keyOneAndHalf() { lineOps_.keyOneAndHalf(); }
    void keyHalf() { lineOps_.keyHalf(); }
    void keyQuarter() { lineOps_.keyQuarter(); }
    void keyMinus() { lineOps_.keyMinus(); }
    void keyClear() { lineOps_.keyClear(); }
    bool personTabsShown() { return lineOps_.personTabsShown(); }
    bool AddProduct(qint64 stokId) { return lineOps_.AddProduct(stokId); }
    // The product stamp as a product page's read brought it (productcache.h).
    void productStampRead(const QVariant &stamp) { shared_.products.stampRead(stamp); }
    bool AddBarcode(const QString &barcode) { return lineOps_.AddBarcode(barcode); }
    bool DefineBarcode(const QString &barcode) { return lineOps_.DefineBarcode(barcode); }
    bool DeleteLine() { return lineOps_.DeleteLine(); }
    bool IncreaseLine() { return lineOps_.IncreaseLine(); }
    bool DecreaseLine() { return lineOps_.DecreaseLine(); }
    bool ReturnLine() { return lineOps_.ReturnLine(); }
    bool ComplimentarySplit() { return lineOps_.ComplimentarySplit(); }
    bool ComplimentaryLine() { return lineOps_.ComplimentaryLine(); }
    bool ChangePrice() { return lineOps_.ChangePrice(); }
    bool MarkLineSent() { return lineOps_.MarkLineSent(); }
    bool EditLineCell(int row, const QString &column, const QString &text)
    {
        return lineOps_.EditLineCell(row, column, text);
    }
    bool WasteFastMode() { return lineOps_.WasteFastMode(); }
    bool OpenExtraRequests() { return lineOps_.OpenExtraRequests(); }
    QList<ExtraRequest> extraRequestsOfCurrentProduct()
    {
        return lineOps_.extraRequestsOfCurrentProduct();
    }
    void extraAdd(const ExtraRequest &r) { lineOps_.extraAdd(r); }
    void extraRemove(const ExtraRequest &r) { lineOps_.extraRemove(r); }
    bool extraReset() { return lineOps_.extraReset(); }
    void setCurrentLineText(const QString &text) { lineOps_.setCurrentLineText(text); }
    bool storeTextAsExtraRequest() { return lineOps_.storeTextAsExtraRequest(); }
    bool extraRequestsMayClose() { return lineOps_.extraRequestsMayClose(); }
    QStringList lineCancelReasons() { return lineOps_.lineCancelReasons(); }
    double cancelQuantityIncrease(double value, double lineQty)
    {
        return lineOps_.cancelQuantityIncrease(value, lineQty);
    }
    double cancelQuantityDecrease(double value) { return lineOps_.cancelQuantityDecrease(value); }
    double cancelQuantityTyped(double value, double lineQty) const
    {
        return lineOps_.cancelQuantityTyped(value, lineQty);
    }
    void IadeleriLogla() { lineOps_.IadeleriLogla(); }
    void ConsolidateLines() { lineOps_.ConsolidateLines(); }
    bool consolidationOn() { return lineOps_.consolidationOn(); }
    bool consolidateInDatabase(bool dropEmptyLines = false)
    {
        return lineOps_.consolidateInDatabase(dropEmptyLines);
    }
    void consolidateInTransaction() { lineOps_.consolidateInTransaction(); }
};

} // namespace zadu
