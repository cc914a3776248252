#pragma once

// The lines of the current check: the quantity keypad, product buttons and barcodes,
// delete/increase/decrease, cancel and waste, returns, complimentary lines, price
// changes, extra requests, and the kitchen dispatch's helpers (the log of returns, the
// consolidation of equal lines).
//
// State of the line entry:
//   quantity text: what the keypad typed; a new line takes it as ADET, then it is
//                  cleared ("" reads as 1)
//   person tab:    the person (0-11) new lines are for, used when the tabs are shown
//   extra dialog:  open (extraOpen) between OpenExtraRequests and its close
//
// Rules:
// - A line is locked once it was printed (YAZ) or sent to the kitchen (SIP): it is
//   then corrected only by further lines, never changed in place.
// - Nothing is written by line operations themselves: the lines reach the database with
//   the lifecycle's save; the dispatch helpers run inside the caller's transaction.
// - A change on a closed check is refused, and the check put away.
// - After every change of a line the totals are recomputed (CheckTotals).
//
// Caller guarantees: used from the user-interface thread; the shared state, the
// lifecycle and the totals outlive it.

#include "checklifecycle.h"
#include "checktotals.h"
#include "workingcheck.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace zadu {

class LineOperations : private CheckPart
{
public:
    LineOperations(CheckShared &s, CheckLifecycle &lifecycle, CheckTotals &totals)
        : CheckPart(s)
        , lifecycle_(lifecycle)
        , totals_(totals)
    {
    }

    // Happy-hour price of a product (the discounts code fills it): gets STOKID and the
    // list price, returns the happy-hour price or nullopt.
    std::function<std::optional<double>(qint64 stokId, double listPrice)> happyHourPrice;

    // The quantity field and its keypad.
    QString quantityText() const { return quantity_; }
    void setQuantityText(const QString &t) { quantity_ = t; }
    double quantity() const;
    void keyDigit(QChar digit);
    void keyDecimal(); // appends ("Gorunum", "Kusurat Tusu Degeri", ".")
    void keyOneAndHalf(); // ("Adisyon", "Birbucuk Tusu", "1,50")
    void keyHalf(); // ("Adisyon", "Yarım Tusu", "0,50")
    void keyQuarter(); // ("Adisyon", "Ceyrek Tusu", "0,25")
    void keyMinus(); // behind "EKSI URUN GIRISI"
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

    bool DeleteLine(); // "Sil"
    bool IncreaseLine(); // "A&rtır"
    bool DecreaseLine(); // "A&zalt"
    bool ReturnLine(); // "İade"
    bool ComplimentarySplit(); // "İkram Et (Fiyatı Sıfırla)"
    bool ComplimentaryLine(); // "İkram Et"
    bool ChangePrice(); // double click on a line
    bool MarkLineSent(); // "Siparişi Verildi"
    // In-place edit of a cell of the line grid: "ADET", "BIRIMFIYAT" or "SERVIS" from
    // the typed text. Lines sent to the kitchen, printed lines and closed checks are
    // refused; an unreadable number changes nothing. Recomputes the totals.
    bool EditLineCell(int row, const QString &column, const QString &text);
    bool WasteFastMode(); // "Z"
    bool OpenExtraRequests(); // "Ek İstek"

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
    void extraRequestsClosed() { totals_.AdisyonToplamHesapla(); }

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
    // Merges equal lines in the database when that changes something (two lines of one
    // group, or a line not yet in its merged form); true when it wrote merged rows.
    // dropEmptyLines: the statement that deletes the merged rows also deletes the
    // lines whose quantity is 0 (so that, when true is returned, they are gone).
    bool consolidateInDatabase(bool dropEmptyLines = false);
    // Inside the caller's Transaction: the check is claimed and its changes written,
    // equal lines are consolidated when that is on, and the lines read back.
    void consolidateInTransaction();

private:
    bool refuseIfClosed();
    Record newLine();
    int appendLine(Record line);
    bool removeLine(int i);
    bool lineLocked(const Record &l) const;
    bool canEditLine(const Record &l, bool priceOperation);
    std::optional<ProductFacts> readProduct(qint64 stokId);
    DepartmentPrice readDepartmentPrice(const QString &department, qint64 stokId);
    double currencyFactor(const QString &code, const QString &column, bool zeroOnlyToOne);

    CheckLifecycle &lifecycle_;
    CheckTotals &totals_;
    QString quantity_;
    bool priceOperation_ = false;
    bool extraOpen_ = false;
};

} // namespace zadu
