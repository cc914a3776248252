#pragma once

// The logic of the room payment dialog (TFOdaNo): who pays a check in hotel mode (an
// in-house guest found by room or card, or a personnel/member account found by its
// card), the hotel rules that allow it, the guest limits, the split of the net total
// over cash, card and the folio (OACIK), and the close with the room postings.
//
// States of one room payment:
//
//   open() ──> nobody found ──find() succeeds──> payer found (close buttons enabled)
//                  ^    \__find() fails (message)__/   │
//                  │                                   │ close()
//                  └──── close stops (rolled back) ────┤
//                                                      └──> closed (check unloaded)
//   cancel() from either state leaves the check in its open edit for the check screen.
//
// A close is all or nothing: the stay is read again, the guest limit is checked, the
// receipt number is taken, the folio / account / cash-folio rows are written and the
// check is saved closed in one transaction that first claims the check (a second
// terminal closing the same check at the same moment waits, then loses on the version
// and is told). The payments as stored must equal the total of the stored lines
// exactly, or nothing is written.
//
// Caller guarantees: a check is current in dm when open() is called; the TFDM, Rights
// and services outlive the object; UI thread only.

#include "check/record.h"
#include "check/session.h"
#include "paymentcolumns.h"
#include "paymentservices.h"
#include "postings.h"

#include <QHash>
#include <QString>
#include <optional>

namespace zadu {

class Gateway;
class TFDM;

// What the information fields of the dialog show for the payer.
struct RoomPayerView
{
    QString room; // "OdaNo"
    QString person; // "KişiNo"
    QString stayHolder; // "Rez.Sahibi" (MADI1)
    QString cardHolder; // "Kart Sahibi"
    QString vip; // "VIP Durumu" (CCTYPE)
    QString repeat; // "Repeat" (RGUEST)
    QString status; // "Statu" (KONAKLAMA)
    QString agency; // "Acenta"
    QString nationality; // "Uyruğu"
    QString stayDates; // "CIn / Cout "
    QString checkOutTime; // "Cout Saati" (hh:mm)
    QString board; // "Pansiyon"
    QString accountName; // "Cari Hesap Adı"
    QString stayKey; // "KNo"
    bool specialMark = false; // the guest's marker column is filled
};

class RoomCharge
{
public:
    RoomCharge(TFDM &dm, Rights &rights, PaymentServices services = {});

    TFDM &dm() { return dm_; }
    Rights &rights() { return rights_; }
    const PaymentServices &services() const { return services_; }
    Record &header();

    // ---- opening and finding who pays ------------------------------------------------
    // The check goes into edit with everything on the folio; the chosen card type is
    // cleared.
    void open();
    // The room of the check's stay and the card of its account, for a dialog opened
    // from the main screen's account label.
    void checkPreloads(QString *room, QString *card);
    // "Oda &Bul" (right "ODA BUL"): by card first, then by room. False, with "İşlem
    // Durduruldu." and the reason shown, when nobody may be charged; the payer is then
    // cleared. A card found clears *room. A number a hotel-lock or magnetic reader
    // delivers searches without the right check (checkRight false).
    bool find(QString *room, const QString &card, bool checkRight = true);
    // A person arrow (delta -1 or +1) on the room's stay, then find().
    bool stepPerson(int delta, QString *room, const QString &card);
    // "İptal" (right "PUAN IPTAL"): the member's points and discounts taken off the
    // check after the cashier agrees; the close buttons wait for a new search. False
    // when there was nothing to take off or the cashier declined.
    bool cancelPoints();
    // "Peşin Al" (right "PESIN SATIS YAP"): the department's cash room, then find().
    bool pesinAl(QString *room);
    // Enter in the card field: the card reader's configured texts removed.
    QString cleanCardNumber(const QString &typed);

    bool found() const { return found_; }
    // Typing in the card field disables both close buttons, in the room field only
    // "&Yazdır+Kapat" (closeAllowed stays for "&Yazdır && Çık").
    void cardEdited()
    {
        found_ = false;
        exitAllowed_ = false;
    }
    void roomEdited() { found_ = false; }
    bool exitAllowed() const { return exitAllowed_; }
    const RoomPayerView &view() const { return view_; }
    double limit() const { return limit_; }
    double ceiling() const { return ceiling_; }
    double spending() const { return spending_; }
    // The payer is the department's cash room: the folio buttons are off.
    bool cashRoomPayer();
    // "İndirim Seç/Sil" is offered: the setting shows it and the last hotel discounts
    // left no line discount on the check.
    bool manualDiscountOffered();

    // ---- hotel discounts ---------------------------------------------------------------
    // The discount definitions (INDTANIM) that fit the payer's hotel profile, per product
    // group and income group of the check's lines, then the all-inclusive zero prices and
    // the hand-chosen definition (SECINDID). Runs after every successful search when
    // ("Adisyon", "Indirim Tanimlarini Kullan") is "1". The check is saved, the lines
    // written and the check read again; OperationStopped when the save fails.
    void hotelDiscounts();
    // The profile the definitions are matched against (empty texts already "ZZZZZZZZZZ").
    struct HotelProfile
    {
        QString agency, source, cardClass, reservationGroup;
        QString guests = QStringLiteral("0");
        qint64 guest = 0; // MISAFIR of the stay (MID1), 0 for accounts
    };
    HotelProfile hotelProfile();
    // After the member dialog ("&UyeInd"): totals and the default payment.
    void afterMemberDialog();

    // ---- distributing the amount -------------------------------------------------------
    // "Nakit", "K.Kartı", "Folyo" (Nakit, KrediKarti, Acik).
    void fullAmount(PayColumn c);
    // "Kalan": false (and 0) when the other two exceed the total.
    bool rest(PayColumn c);
    // Leaving an amount field: more than the total becomes 0.
    void setColumn(PayColumn c, double value);
    // The default payment after a search: cash for the cash room, else the folio.
    void defaultPayment();

    // ---- the guest limits ----------------------------------------------------------------
    // MisafirLimitKontrolu: S = room balance + TOPLAM against the limit and the ceiling.
    // Warns between the two, throws OperationStopped above the ceiling. Runs only in
    // hotel mode with the limit check on, TOPLAM >= 0 and a room other than the cash room.
    void MisafirLimitKontrolu();

    // ---- closing -----------------------------------------------------------------------
    // "&Yazdır+Kapat" (exitAfter false) or "&Yazdır && Çık" (true): OdemeAlveYazdir.
    // True when the check was closed (and unloaded).
    bool close(bool exitAfter);
    // The payment step of cancelling a closed check in hotel mode: the close of the
    // cancelling check (postings, closing copy) without the dialog, with the card type of
    // the cancelled check and, for an account, its ceiling. True when closed.
    bool closeCancelling(const QString &cardType, std::optional<double> ceiling);
    // "&Vazgeç": the dialog's edits stay in the check's open edit, except the prices an
    // all-inclusive stay set to zero: they belong to that payer and come back.
    void cancel();
    const QStringList &afterCloseProblems() const { return afterClose_; }

    // Guest overrun percent read at construction.
    double guestOverrunPercent() const { return overrun_; }

private:
    Gateway &db();
    QString setting(const QString &section, const QString &key, const QString &def);
    bool settingIs1(const QString &section, const QString &key,
                    const QString &def = QStringLiteral("0"));
    void pos(const QString &text, const QString &colour = QStringLiteral("red"));
    void clearPayer();
    bool findByCard(const QString &card);
    void findByRoom(const QString &room);
    void readPayer();
    void readAccount();
    void readGuest();
    void allInclusivePrices(const QString &board, qint64 fis);
    // The prices allInclusivePrices set to zero, back on their lines (those still at zero).
    // True when a line changed.
    bool restoreAllInclusivePrices();
    QString chargeableStayWhere() const;
    bool finishClose();
    bool closeInTransaction(const PaymentShares &shares);
    void afterCommit(const PaymentShares &shares);
    void printInvoice();

    TFDM &dm_;
    Rights &rights_;
    PaymentServices services_;
    RoomPayerView view_;
    bool found_ = false;
    bool exitAllowed_ = false;
    bool lineDiscounted_ = false;
    // Line COUNTER -> the unit price an all-inclusive stay set to zero on this dialog.
    QHash<qint64, double> zeroedPrices_;
    double limit_ = 0, ceiling_ = 0, spending_ = 0;
    bool spendingComputed_ = false;
    double overrun_ = 20;
    QString cardType_;
    QStringList afterClose_;
};

} // namespace zadu
