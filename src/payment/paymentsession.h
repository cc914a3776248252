#pragma once

// The logic of the payment dialog (TFKarttanOdemeAl) on the current check of the TFDM:
// distributing the net total over the seven payment columns, reading a customer card
// and its automatic discounts, foreign currency, change, and the close.
//
// States of one payment:
//
//   open() ──> editing ──printAndClose()/OdemeAlveYazdir()──> closed (check unloaded)
//                 │  ──interimPrint()──> left open, table marked printed (unloaded)
//                 └──cancel()──> left open, edits dropped (unloaded)
//
// A close that fails (a refusal, a posting error, a database error) leaves the
// dialog in `editing` with the check open and nothing of the close in the database:
// the receipt number, the "Z" of the table number, the postings and the printed flags
// are written in one transaction. Only the kitchen dispatch and the saving of the
// check's own edits happen before that transaction.
//
// Caller guarantees: a check is current in dm when open() is called; the TFDM, the
// Rights and the services outlive the session; UI thread only.

#include "check/record.h"
#include "check/session.h"
#include "db/rows.h"
#include "paymentcolumns.h"
#include "paymentservices.h"

#include <QString>
#include <optional>

namespace zadu {

class Gateway;
class TFDM;

// The account read from a customer card ("Kart Ok&u").
struct CustomerAccount
{
    qint64 cariId = 0;
    QString name; // UNVANI
    QString email, mobile;
    double limit = 0; // KLIMITI
    QString cardKind; // KARTTURU
    double discountRate = 0; // STDIND + INDORAN
    QString accountGroup; // CGRUBU
    double balance = 0; // sum BORC - sum ALACAK
};

// Values the currency page shows (DovizHesapla).
struct CurrencyView
{
    QString code;
    double rate = 1;
    double cash = 0, card = 0, ticket = 0, account = 0, total = 0; // divided by the rate
};

// Lines on the screen that have not gone to the kitchen (new, or not marked sent).
bool hasUnsentOnScreen(const TFDM &dm);

class PaymentSession
{
public:
    PaymentSession(TFDM &dm, Rights &rights, PaymentServices services = {});

    TFDM &dm() { return dm_; }
    Rights &rights() { return rights_; }
    Record &header();

    // ---- opening ------------------------------------------------------------------
    // Clears the chosen card type, carries a prepayment into the check and, when a
    // card number is preloaded, reads that card.
    void open(const QString &preloadedCardNo = QString());
    // ("OdemeAl", "Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)", "2").
    int defaultTab();
    bool englishCaptions();
    // Caption of ticket kind 1..3 ("Gorunum", "Ticket n Tusun Adi").
    QString ticketCaption(int kind);
    bool pointsActive();

    // ---- distributing the amount -----------------------------------------------------
    void fullAmount(PayColumn c);
    // "&Ticket I": full amount, then the fixed ticket value when that setting is on.
    void ticketOne();
    // "Kalan": false (column 0, message shown) when the others already exceed TOPLAM.
    bool rest(PayColumn c);
    // Leaving a field after typing into it.
    void setColumn(PayColumn c, double value);
    // "Puan Kullan". False when refused (no customer).
    bool usePoints();
    // Points typed into the points field; false when refused: over the customer's
    // balance OTICKET4 keeps its old value, without a customer the value stays.
    bool setPoints(double value);
    // Sum of PUAN - HARCAMA of the customer's POSPARAPUAN rows.
    double pointsBalance(qint64 cariId);
    // "Puan Ekstre": the customer's points rows (TARIH, SAAT as hh:mm:ss text,
    // ADISYONFISCOUNTER, PUAN, HARCAMA) in date order; nullopt, with the refusal
    // shown, when no customer is on the check.
    std::optional<Rows> pointsStatement();

    // ---- customer card -------------------------------------------------------------
    // "Kart Ok&u" / Enter in the card field (fromEnter strips the configured strings).
    // True when an account was found.
    bool readCard(const QString &typed, bool fromEnter = false);
    // "Pe&şin": detach the customer, everything to cash.
    void pesin();
    const std::optional<CustomerAccount> &account() const { return account_; }
    // IndirimleriBulveUygula: the automatic discounts of the customer's profile.
    void IndirimleriBulveUygula();

    // ---- foreign currency and change ------------------------------------------------------
    // DovizHesapla for the currency code ("TL", "EURO", "USD" ...): fills DOVIZTOPLAM,
    // DTURU, DOVIZKURU and returns what the labels show.
    CurrencyView DovizHesapla(const QString &currency);
    // Change in local currency for a foreign amount handed over: amount x DOVIZKURU -
    // ONAKIT, as the fields show amounts ("Para Üstü" of the currency page and dialog).
    QString foreignChangeText(double foreignAmount);
    // The foreign amount handed over (read from its field with parseAmount):
    // DOVIZTOPLAM takes it; returns the change text.
    QString setForeignAmount(double foreignAmount);
    // "Pe&şin" goes on to the foreign-currency dialog: ("Adisyon", "Pesin Odeme de
    // Dovizli Tahsilat") is "1" and the cashier has the right "DOVIZLI ODEME".
    bool foreignCashOffered();
    // "&Ödeme Al" of the foreign-currency dialog: the check's edits are stored.
    bool postEdits();
    // "&Vazgeç" of the foreign-currency dialog: the check is read again as stored and
    // stays current.
    void dropEdits();
    // The note tabs: "Sil" (0) clears VPARA, a note adds itself.
    void addGivenNote(int note);
    // Posts the check, returns PUSTU = VPARA - ONAKIT when positive, else 0.
    double computeChange();
    double change() const { return change_; }

    // ---- closing ------------------------------------------------------------------
    // The sum check (|TOPLAM - paid| <= 0.004); shows the refusal when it fails.
    bool sumCheck();
    // "&Yazdır+Kapat": right "ADISYON YAZ VE KAPAT", the sum check, then the close.
    bool printAndClose();
    // OdemeAlveYazdir: validates, closes, posts, prints. True when the check was closed.
    bool OdemeAlveYazdir();
    // "&Ara Çıktı": interim copy, table marked printed, check put away.
    bool interimPrint();
    // "&Vazgeç": drops the dialog's edits and puts the check away.
    void cancel();

    QString chosenCardType() const { return cardType_; }
    void setChosenCardType(const QString &code) { cardType_ = code; }
    // The card types: DEPART rows with GRUBU "KK", by name.
    QList<CardType> cardTypes();
    // Errors the last close reported after its commit (printer, fiscal register).
    const QStringList &afterCloseProblems() const { return afterClose_; }
    // Statements sent by the last close's transaction (benchmarks).
    qint64 lastCloseStatements() const { return lastCloseStatements_; }

    // The invoice text of a closed check (income group / VAT and VAT summaries).
    QString invoiceText();
    // Sends the check's income-group items to the fiscal register.
    void sendToFiscalRegister();

private:
    Gateway &db();
    QString setting(const QString &section, const QString &key, const QString &def);
    bool settingIs1(const QString &section, const QString &key,
                    const QString &def = QStringLiteral("0"));
    void pos(const QString &text, const QString &colour = QStringLiteral("red"));
    enum class CloseOutcome { Closed, Failed, UnsentFirst };
    // unsentStops: lines the kitchen never got stop the close (UnsentFirst, nothing
    // written) so that they are sent first.
    CloseOutcome closeInTransaction(bool unsentStops);
    void afterCommit();
    void receiptOrInvoice(const PaymentShares &shares);
    void printInvoice();

    TFDM &dm_;
    Rights &rights_;
    PaymentServices services_;
    std::optional<CustomerAccount> account_;
    QString cardType_;
    double change_ = 0;
    QStringList afterClose_;
    qint64 lastCloseStatements_ = 0;
};

} // namespace zadu
