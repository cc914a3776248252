#pragma once

// The postings of a close into the suite's ledgers: the cash folio (FOLYOISL) for cash
// and card sales, the customer account (CARIISL) for the open-account part, and the
// standard folios that receive them.
//
// Every posting first deletes what an earlier close of the same check wrote, so paying
// a closed check again replaces its rows (the personnel posting excepted). All
// statements are strict (they throw SqlFailure) and refusals throw OperationStopped:
// the caller runs them inside the Transaction of the close, so a posting that fails
// half-way leaves nothing behind.
// Every amount written is rounded to the cent (round2). The revenue rows of one payment
// add up to that payment to the kuruş: each row is rounded and what the rounding leaves
// goes to the row with the largest amount (see balanceToCents). Lines whose product has
// no income group are posted under the installation's default income group
// (defaultIncomeGroup); without one such lines stop the close, as they would otherwise
// be revenue that no row shows.
// One Postings object serves one close, inside its transaction: the sums of the check's
// lines per income group are read once and used for every payment of that close (the
// lines cannot change while the close holds the check); a new close constructs a new
// object. The cash and card rows of a close are written by one insert.
// The cash and account postings ask nothing; the card type and the account limit are
// asked by the restaurant close before its transaction starts. The personnel and the
// guest postings of the room close ask their questions themselves (through the Ui)
// because the answers depend on sums they compute; a cancelled question throws, and
// the room close rolls its transaction back.

#include "check/record.h"
#include "check/session.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QVariantList>

namespace zadu {

class Gateway;

// The spending limit L and the folio ceiling C of a personnel or member account, as the
// room dialog computes them (KLIMITI and KLIMITI x (1 + ASIMORAN / 100)).
struct PersonnelLimits
{
    double limit = 0;
    double ceiling = 0;
};

// What the personnel posting found and did (for the dialog and for tests).
struct PersonnelPosting
{
    double payable = 0;    // Pp: net of the lines whose product is payable
    double nonPayable = 0; // Po: net of the lines whose product has ODENMEZ = 1
    double balance = 0;    // B: the account's balance
    bool payableToFolio = false; // the payable lines went to the personnel folio
};

class Postings
{
public:
    Postings(Gateway &db, const Session &login);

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
    // The income group of lines whose product has none: ("Adisyon", "Gelir Grubu Olmayan
    // Satirlarin Gelir Grubu", empty), used only when it is a GELIRGRUP code.
    QString defaultIncomeGroup();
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

    // OdenmezKontrolIsle: personnel and non-payable posting of the room close, for checks
    // whose TUR is not "SATIS" or that carry an account. openShare is OACIK / TOPLAM.
    // Payable lines go to the account (CARIISL, one row per income group) while the
    // account stays within its limit, else -- when the cashier agrees -- to the
    // personnel folio; non-payable lines always go to the personnel folio. Throws
    // OperationStopped when the folio ceiling or (account-only mode) the limit is passed
    // or the cashier refuses. Returns true when the posting ran.
    bool OdenmezKontrolIsle(const Record &header, double openShare, const PersonnelLimits &limits,
                            PersonnelPosting *result = nullptr);
    // MisafirFolyosunaIsle: guest folio posting of the room close into the stay MKNO
    // (rows per income group of net(openShare)), followed by the folio routing when it
    // is on. False when nothing was posted (not a sale, or the cashier declined because
    // lines have no income group).
    bool MisafirFolyosunaIsle(const Record &header, double openShare);
    // Moves the check's folio rows of the program date that are not invoiced to the
    // target stays of the routing rules that fit them. A failure is shown and undone;
    // the posting before it stays.
    void routeFolioRows(const Record &header);
    // The highest REZKISIID of the persons holding this turnstile card (not checked out,
    // of a stay of room "TURNIKE"); null when none.
    QVariant turnstilePerson(const QString &cardNo);
    // The remaining credit of the check's payer (KALANKREDI) and the total of its
    // non-payable lines (ODENMEZTOPLAM, only for checks that are not sales), filled
    // into header. hotelMode is integration mode "0".
    void fillRemainingCredit(Record &header, bool hotelMode);
    // OdaKartLimitBul: the room's HLIMITI, or the person's KLIMITI with per-person limits.
    double OdaKartLimitBul(const Record &header);
    // OdaKartBakiyeBul: what the room (or the person, or the turnstile card) has spent
    // on the folio MKNO.
    double OdaKartBakiyeBul(const Record &header);

    // Makes sure the general agency, the cash folio and the personnel folio exist.
    void StdFolyolariAc();
    // Next stay key from the one-row table KNO; re-reads until the stored value is
    // above the key taken, so two terminals never take the same key.
    double nextStayKey();

    // Statements sent by the postings since construction (benchmarks).
    qint64 statements() const { return statements_; }

private:
    enum class LineKind { All, Payable, NonPayable };
    // One insert-from-select of folio rows per income group.
    struct FolioRows
    {
        double folio = 0;
        double share = 0;
        double borcFactor = 1, dovizFactor = 1;
        QString dovizCode;
        // The cash folio marks a group whose gross sum is not positive; the personnel
        // and guest folios only a negative one.
        bool refundWhenNotPositive = false;
        LineKind payable = LineKind::All;
        QString kisiNo;         // empty: the check's person
        bool receiptNo = false; // ENO = FISNO whatever the ENO setting says
        QVariant cariId, note, recId;
        // The cashier agreed that lines without an income group stay off these rows.
        bool leaveOutUngrouped = false;
    };
    // target: what the rows must add up to (the payment they stand for); NaN when the
    // rows have no payment of their own, then they add up to their rounded sum.
    void insertFolioRows(const Record &h, const FolioRows &r, double borcTarget,
                         double dovizTarget);
    // The check's lines of one kind summed per income group (lines without one under
    // the default group). Throws OperationStopped when lines have no income group and
    // the installation names no default, unless leaveOutUngrouped.
    struct GroupSums
    {
        QString group;
        long double net = 0; // sum ADET x BIRIMFIYAT x (1 - line INDORAN)
        long double disc = 0; // sum ADET x BIRIMFIYAT x line INDORAN
        long double gross = 0; // sum ADET x BIRIMFIYAT
    };
    QList<GroupSums> groupSums(const Record &h, LineKind kind, bool leaveOutUngrouped = false);
    [[noreturn]] void stopForLinesWithoutGroup(qint64 without);
    // Folio rows in the column order of writeFolioRows; written at once unless a
    // posting collects them for one insert.
    void addFolioRows(const QList<QVariantList> &rows);
    void writeFolioRows();
    // Lines (not notes) whose product has no income group.
    qint64 linesWithoutGroup(const Record &h);
    // Payable lines to the account: CARIISL rows per income group.
    void insertAccountRows(const Record &h, double share);
    // Net amount of the check's lines of one kind, discounts and service included.
    double linesNet(const Record &h, LineKind kind);
    // Folio amount factors: the folio currency's rate when it differs from the main one.
    void applyFolioCurrency(FolioRows &r);
    QString checkDepartmentName(const Record &h);
    bool isSet(const QString &section, const QString &key, const QString &def = QStringLiteral("0"));
    int exec(const QString &sql, const QVariantList &params);
    QString p(const char *type) const; // a bound parameter, typed on PostgreSQL
    QString setting(const QString &section, const QString &key, const QString &def);
    void insertRevenueRows(const Record &h, double folio, double share, double borcFactor,
                           double dovizFactor, const QString &dovizCode, double borcTarget,
                           double dovizTarget);
    void insertPaymentRow(const Record &h, double folio, const QString &till, double borc, double doviz,
                          const QString &dovizCode, const QString &iade);
    QVariantList commonValues(const Record &h);
    QString departmentName();

    Gateway &db_;
    const Session &login_;
    qint64 statements_ = 0;
    QHash<int, QList<GroupSums>> sumsRead_; // by kind and leave-out, of check sumsOf_
    qint64 sumsOf_ = 0;
    bool collecting_ = false;
    QList<QVariantList> pendingRows_;
};

// The amounts rounded to the cent so that they add up to target (rounded to the cent):
// each is rounded and the difference goes to the amount largest in size. When target
// is NaN, or lies more than kPostingTolerance away from the amounts' sum (lines left
// out, not a rounding matter), the amounts add up to their own rounded sum instead,
// so a real difference stays visible.
inline constexpr double kPostingTolerance = 0.05;
QList<double> balanceToCents(const QList<long double> &amounts, double target);

// "yyyy-MM-dd" of a date, for comparing with Dialect::dayOf(column).
QString dayText(const QDate &d);

// True when the account (CARI.CARIID) has postings in CARIISLEM; such a card must not be
// deleted. Throws SqlFailure when the count cannot be read.
bool AccountHasPostings(Gateway &g, qint64 account);
// "hh:mm:ss" of the check's KSAATI; the current time when it is empty.
QString closingTimeText(const Record &header, const QDateTime &now);

} // namespace zadu
