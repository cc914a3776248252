#pragma once

// Delivery orders taken on the telephone: every call is logged, the caller is looked up
// among the suite's accounts, and the order is a check of the delivery department on a
// free "PAKET" table of this terminal's check module (TFDM).
//
// The delivery check on the screen:
//
//   (no check) --openDeliveryCheck--> stored empty check on a claimed PAKETnn table
//       --takeCall / readAccount / header edits--> (pending header changes)
//       --continueOrder (SaveCheck)--> open delivery check, main screen goes on
//       --cancel (Vazgec: an empty check is deleted again)--> (no check)
//
// Claiming the table: the free table is chosen and the empty check inserted in one
// transaction that first takes the "PAKETMASA" counter row, so two terminals opening
// at the same moment queue on that row and the second one sees the first one's check;
// no table ever carries two open checks.
//
// A call while this terminal holds a check that is not a delivery check (a dine-in
// table) does not touch that check nor the terminal's department (callArrives answers
// Announce). A number is matched only by its digits and only from kMinPhoneDigits on,
// so an empty or withheld number matches nobody.
//
// Refusals throw OperationStopped with the Turkish text the staff see; database
// failures are SqlFailure. Caller guarantees: the Gateway and TFDM outlive this object.

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;
class TFDM;

// Digits of a number as the device or a person wrote it ("0 (532) 123-45 67").
QString phoneDigits(const QString &raw);
constexpr int kMinPhoneDigits = 4;

struct DeliveryAccount
{
    qint64 id = 0; // CARIID
    QString code, name, address1, address2, taxOffice, taxNo;
};

struct CallLogRow
{
    QDateTime at;
    QString number, name, address;
};

struct HistoryLine
{
    QDateTime date;
    QString waiter, cashier;
    double quantity = 0, unitPrice = 0;
    QString product, productCode;
    qint64 stokId = 0;
};

struct HistoryProduct
{
    QDateTime lastDate;
    QString product, productCode;
    double quantity = 0, lowestPrice = 0;
    qint64 stokId = 0;
};

class DeliveryOrders
{
public:
    DeliveryOrders(Gateway &g, TFDM &dm);

    // The tables and columns the delivery screens read, created or completed when an
    // older database lacks them.
    void ensureTables();

    // Adds the call to SIPARAMALOG (today, the time, the number cut to the column).
    void logCall(const QString &number);
    // The account of the number: KODU, then TEL1, then TEL2 containing it, then (when
    // ("Musteri", "Ek Alanlari Telefon Numarasi Olarak Kullan") is "0") EK1 or EK2
    // containing it; digits only, nothing below kMinPhoneDigits.
    std::optional<DeliveryAccount> findCaller(const QString &number);
    std::optional<DeliveryAccount> accountById(qint64 id);
    std::optional<DeliveryAccount> accountByCode(const QString &code);
    // The accounts of "Listeden Seç" (TIP 'CARI'), by name.
    QList<DeliveryAccount> accounts();
    // The "Gelen Aramalar" list, newest first.
    QList<CallLogRow> calls(int limit = 500);

    // ("Paket", "Paket Departman Kodu"), by default the first department whose name
    // begins with "PAKET"; empty when there is none.
    QString deliveryDepartment();
    static QString noDepartmentMessage();
    // The current check is a delivery check (its department is the delivery one).
    bool holdsDeliveryCheck();

    enum class CallRoute {
        OpenScreen, // the screen opens and takes the call
        Announce, // the screen is open or a dine-in check is current: message only
    };
    // What an incoming call does; the call is logged first whatever the answer.
    CallRoute callArrives(const QString &number, bool screenOpen);
    // "Açık Masa üzerinde işlem yapıldığından masa açılamadı! Gelen Arama : " ...
    QString announcement(const QString &number);

    // The screen opens: the terminal works in the delivery department and, when no
    // check is current, a new delivery check is stored on a free PAKET table. Throws
    // with noDepartmentMessage() when there is no delivery department, and refuses a
    // current check of another department.
    void openDeliveryCheck();
    // The table a new delivery check takes now (inside the claiming transaction).
    QString freeDeliveryTable(const QString &department);
    // The screen takes a call: MUSTERIID (found) or MUSTERIKODU (not found) of the
    // check; returns the status panel text line + " : " + number + " " + name.
    QString takeCall(const QString &line, const QString &number);
    // "&Oku": the account of MUSTERIID copied into the check's delivery columns.
    void readAccount();
    // "Listeden Seç": the chosen account becomes the check's customer.
    void chooseAccount(qint64 id);
    // "Bu Adresi Kaydet": the label text. Refuses an empty code.
    QString saveAddress();
    // "&Son Siparişler", "&En Çok İstenenler" of the check's customer.
    QList<HistoryLine> lastOrders();
    QList<HistoryProduct> mostOrdered();
    // The customer's checks in the view of all checks.
    qint64 customerCheckCount();
    // "Seçili Kalemi Siparişe Ekle".
    bool addHistoryProduct(qint64 stokId);
    // "&Siparişe Devam": saves the check. False when the save failed (reported).
    bool continueOrder();
    // "&Vazgeç": header edits dropped, the check put away.
    void cancel();

    // The note box's offers: OPT/cbNotlar.txt of the terminal home (made when missing).
    QString notesFile();
    QStringList noteChoices();

private:
    QString customerCondition(QVariantList &params, const QString &alias);
    Gateway &g_;
    TFDM &dm_;
};

} // namespace zadu
