#pragma once

// The postings of a close into the suite's ledgers: the cash folio (FOLYOISL) for cash
// and card sales, the customer account (CARIISL) for the open-account part, and the
// standard folios that receive them.
//
// Every posting first deletes what an earlier close of the same check wrote, so paying
// a closed check again replaces its rows. All statements are strict (they throw
// SqlFailure) and refusals throw OperationStopped: the caller runs them inside the
// Transaction of the close, so a posting that fails half-way leaves nothing behind.
// Nothing here asks the user anything; questions (card type, account limit) are asked
// by the close before its transaction starts.

#include "check/record.h"
#include "check/session.h"

#include <QDate>
#include <QString>
#include <QVariantList>

namespace zadu {

class Gateway;

class Postings
{
public:
    Postings(Gateway &db, const LoginValues &login);

    // ---- settings and lookups the postings share ----------------------------------
    QString mainCurrency();   // ("TL", "Ana Para Birimi", "TL")
    QString folioCurrency();  // ("Adisyon", "Folyoya Islenecek Doviz Kodu", main currency)
    // KUR4 rate of a currency on the program date; 1 when missing or 0.
    double rateKur4(const QString &currency);
    QString cashTillCode();   // "POS Kasa Kodu" (per department when so set); "092" when no key
    QString cardTillCode(const QString &chosenCardType);
    QString cashRoom();       // ("Odeme", department + " Nakit Hesabı", "T9999")
    QString personnelRoom();  // ("Folyo", "Personel Folyosu", "TPERSONEL")
    int defaultBranch();      // ("Cari", "Default SubeId", "1"); empty counts as 1
    // Stay key of a room among the stays in house; 0 when none.
    double stayOfRoom(const QString &room);
    // Sum BORC - sum ALACAK of an account's rows.
    double accountBalance(qint64 cariId);

    // ---- the postings ---------------------------------------------------------------
    // Cash and card posting to the cash folio. header is the saved, closed check.
    void PesinHesabaYaz(const Record &header, const QString &chosenCardType);
    // Open-account posting of OACIK to the check's account (MUSTERIID). The caller has
    // made sure an account was read and asked the limit question.
    void CariHesabaIsle(const Record &header);

    // Makes sure the general agency, the cash folio and the personnel folio exist.
    void StdFolyolariAc();
    // Next stay key from the one-row table KNO; re-reads until the stored value is
    // above the key taken, so two terminals never take the same key.
    double nextStayKey();

    // Statements sent by the postings since construction (benchmarks).
    qint64 statements() const { return statements_; }

private:
    struct RowBase;
    int exec(const QString &sql, const QVariantList &params);
    QString p(const char *type) const; // a bound parameter, typed on PostgreSQL
    QString setting(const QString &section, const QString &key, const QString &def);
    void insertRevenueRows(const Record &h, double folio, double share, double borcFactor, double dovizFactor,
                           const QString &dovizCode);
    void insertPaymentRow(const Record &h, double folio, const QString &till, double borc, double doviz,
                          const QString &dovizCode, const QString &iade);
    QVariantList commonValues(const Record &h);
    QString departmentName();

    Gateway &db_;
    const LoginValues &login_;
    qint64 statements_ = 0;
};

// "yyyy-MM-dd" of a date, for comparing with Dialect::dayOf(column).
QString dayText(const QDate &d);
// "hh:mm:ss" of the check's KSAATI; the current time when it is empty.
QString closingTimeText(const Record &header, const QDateTime &now);

} // namespace zadu
