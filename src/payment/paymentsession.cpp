/*
 * Takes a check from the opening of the payment dialog to its close. The dialog's steps spread the
 * total over the payment columns of the header that TFDM holds, and open clears what the previous
 * payment left behind. The close then runs in three stages: questions to the cashier and kitchen
 * orders first, then one transaction that writes the check, its postings and its receipt state,
 * then the printed copy and the register or invoice. A failure in the first two stages refuses the
 * close; one in the last is reported, but the check stays closed. The account from the card and
 * the chosen card type are kept as members and used by the close.
 */
#include "paymentsession.h"

#include "amounttext.h"
#include "check/money.h"
#include "check/tfdm.h"
#include "check/totals.h"
#include "closebutton.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "devices/fiscalregister.h"
#include "fiscalreceipts.h"
#include "postings.h"
#include "prepayment.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace zadu {

PaymentSession::PaymentSession(TFDM &dm, Rights &rights, PaymentServices services)
    : dm_(dm)
    , rights_(rights)
    , services_(services)
{
}

Gateway &PaymentSession::db()
{
    return dm_.db();
}

Record &PaymentSession::header()
{
    return dm_.header();
}

QString PaymentSession::setting(const QString &section, const QString &key, const QString &def)
{
    return db().ReadSetting(section, key, def);
}

bool PaymentSession::settingIs1(const QString &section, const QString &key, const QString &def)
{
    return setting(section, key, def) == QLatin1String("1");
}

void PaymentSession::pos(const QString &text, const QString &colour)
{
    db().ui().ShowPosMessage(text, false, 20, colour);
}

// ---- opening ---------------------------------------------------------------------------

void PaymentSession::open(const QString &preloadedCardNo)
{
    // A card type left from the previous payment would be written to this check without asking the
    // cashier.
    cardType_.clear();
    change_ = 0;
    afterClose_.clear();
    // The stored prepayment replaces the six columns it carries; OACIK keeps the value the header
    // already has.
    if (const std::optional<Prepayment> p = loadPrepayment(db(), dm_.fisCounter())) {
        Record &h = header();
        h.set(QStringLiteral("ONAKIT"), p->nakit);
        h.set(QStringLiteral("OKK"), p->kk);
        h.set(QStringLiteral("OTICKET"), p->ticket1);
        h.set(QStringLiteral("OTICKET2"), p->ticket2);
        h.set(QStringLiteral("OTICKET3"), p->ticket3);
        h.set(QStringLiteral("OTICKET4"), p->puan);
    }
    // The card comes last because a card that is found puts the whole total on OACIK and clears
    // the amounts set just above.
    if (!preloadedCardNo.trimmed().isEmpty())
        readCard(preloadedCardNo);
}

int PaymentSession::defaultTab()
{
    // Text that is not a number converts to 0 and so opens the first tab; a number outside 0 to 2
    // opens tab 2.
    const int t = setting(QStringLiteral("OdemeAl"),
                          QStringLiteral("Default Sekme (AcıkHesap:0,Doviz:1,ParaUstu:2)"),
                          QStringLiteral("2"))
                      .toInt();
    return (t >= 0 && t <= 2) ? t : 2;
}

bool PaymentSession::englishCaptions()
{
    return settingIs1(QStringLiteral("DIL"), QStringLiteral("English Active"));
}

QString PaymentSession::ticketCaption(int kind)
{
    static const char *const defaults[] = {"Sodexho", "Ticket", "Multinet"};
    // kind counts from 1 and the array from 0, so the range is tested before the index is formed.
    if (kind < 1 || kind > 3)
        return {};
    return setting(QStringLiteral("Gorunum"), QStringLiteral("Ticket %1 Tusun Adi").arg(kind),
                   QString::fromLatin1(defaults[kind - 1]));
}

bool PaymentSession::pointsActive()
{
    return settingIs1(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif"));
}

// ---- distributing the amount --------------------------------------------------------------

void PaymentSession::fullAmount(PayColumn c)
{
    putFullAmount(header(), c);
}

void PaymentSession::ticketOne()
{
    // The full amount has to be on the ticket first: applyFixedTicketValue lowers OTICKET only
    // when it is above the fixed value, and then moves the difference to cash.
    putFullAmount(header(), PayColumn::Ticket1);
    if (settingIs1(QStringLiteral("Odeme Al"), QStringLiteral("ticket odemede sabit tutar yaz"))) {
        bool ok = false;
        const double fixed
            = setting(QStringLiteral("Odeme Al"), QStringLiteral("ticket odemede sabit tutar"),
                      QStringLiteral("3.25"))
                  .trimmed()
                  .replace(QLatin1Char(','), QLatin1Char('.'))
                  .toDouble(&ok);
        if (ok)
            applyFixedTicketValue(header(), fixed);
    }
}

bool PaymentSession::rest(PayColumn c)
{
    // On refusal putRest has already set the column to 0, so the value typed there before is gone
    // when the message appears.
    if (putRest(header(), c))
        return true;
    pos(QStringLiteral("Adisyon Toplamı Geçilemez"));
    return false;
}

void PaymentSession::setColumn(PayColumn c, double value)
{
    // Points take their own path because they are tested against the customer's balance. OACIK
    // skips the limit check below, which for a column other than cash tests and resets the card
    // amount.
    if (c == PayColumn::Puan) {
        setPoints(value);
        return;
    }
    header().set(payColumnName(c), value);
    if (c != PayColumn::Acik)
        checkFieldLimit(header(), c);
}

double PaymentSession::pointsBalance(qint64 cariId)
{
    // The inner COALESCE keeps a row with one empty column from dropping out of the sum; the outer
    // one gives 0 for a customer without movements.
    return db()
        .value(QStringLiteral("SELECT COALESCE(SUM(COALESCE(PUAN, 0) - COALESCE(HARCAMA, 0)), 0) "
                              "FROM POSPARAPUAN "
                              "WHERE CARIID = ?"),
               {cariId})
        .toDouble();
}

std::optional<Rows> PaymentSession::pointsStatement()
{
    const qint64 customer = header().integer(hdr::MUSTERIID);
    // No value means that no card was read, which differs from an empty result: that is a customer
    // without point movements.
    if (customer == 0) {
        pos(QStringLiteral("Kartı Okutunuz!"));
        return std::nullopt;
    }
    Rows r = db().query(
        QStringLiteral("SELECT TARIH, SAAT, ADISYONFISCOUNTER, PUAN, HARCAMA FROM POSPARAPUAN "
                       "WHERE CARIID = ? ORDER BY TARIH, SAAT, COUNTER"),
        {customer});
    return r;
}

bool PaymentSession::usePoints()
{
    const qint64 customer = header().integer(hdr::MUSTERIID);
    if (customer == 0) {
        pos(QStringLiteral("Lütfen Kartınızı Okutunuz!"));
        return false;
    }
    const double balance = pointsBalance(customer);
    const double total = header().num(hdr::TOPLAM);
    // This repeats the rule of putPointsInto so that the amount can be tested before anything is
    // written. For a total of 100, a balance of 30 asks for 30 and passes, and 150 asks for 100
    // and passes; -5 asks for 100 and is refused while points are active.
    const double wanted = (balance >= 0 && balance <= total) ? balance : total;
    // The points column refuses a value over the balance; then nothing changes at all.
    if (pointsActive() && wanted > 0 && balance < wanted) {
        db().ui().ShowError(QStringLiteral("Bu Kadar Birikmiş Puanınız Yok!"));
        return false;
    }
    putPointsInto(header(), balance);
    return true;
}

bool PaymentSession::setPoints(double value)
{
    // A value of 0 or less needs no balance, so a points amount can be taken back without a card.
    if (value > 0 && pointsActive()) {
        const qint64 customer = header().integer(hdr::MUSTERIID);
        if (customer == 0) {
            // Without a card the typed value stays; the sum check of the close still
            // decides whether the check can be paid.
            header().set(QStringLiteral("OTICKET4"), value);
            checkFieldLimit(header(), PayColumn::Puan);
            pos(QStringLiteral("Lütfen Kartınızı Okutunuz!"));
            return false;
        }
        // Here the refused value is not stored and OTICKET4 keeps its old amount. Without a card
        // the value was stored although the result is false too, so false does not tell the caller
        // that nothing changed.
        if (pointsBalance(customer) < value) {
            db().ui().ShowError(QStringLiteral("Bu Kadar Birikmiş Puanınız Yok!"));
            return false;
        }
    }
    header().set(QStringLiteral("OTICKET4"), value);
    checkFieldLimit(header(), PayColumn::Puan);
    return true;
}

// ---- customer card -------------------------------------------------------------------

bool PaymentSession::readCard(const QString &typed, bool fromEnter)
{
    QString no = typed;
    // Only input ended with Enter is stripped of the reader's extra characters. remove drops each
    // occurrence, also in the middle of the number, and an empty setting is skipped.
    if (fromEnter) {
        for (const char *key : {" 1. Temizlenecek Karakter", " 2. Temizlenecek Karakter"}) {
            const QString strip = db().ReadTerminalSetting(QStringLiteral("Kart Okuyucu"),
                                                           QString::fromLatin1(key));
            if (!strip.isEmpty())
                no.remove(strip);
        }
    }
    no = no.trimmed();
    if (no.isEmpty())
        return false;

    // When several accounts share a card number, the one with the lowest CARIID is taken. ORAN is
    // the sum of two rates, a missing one counting as 0.
    const Rows r
        = db().query(QStringLiteral("SELECT CARIID, UNVANI, EMAIL, CEPTEL, KLIMITI, KARTTURU, "
                                    "COALESCE(STDIND, 0) + COALESCE(INDORAN, 0) AS ORAN, CGRUBU "
                                    "FROM MVX_CARI WHERE KARTNO = ? ORDER BY CARIID LIMIT 1"),
                     {no});
    // The old account is dropped before the result is looked at, so an unknown card cannot leave
    // the previous customer's account for the close to charge.
    account_.reset();
    if (!r.isEmpty()) {
        CustomerAccount a;
        a.cariId = r.integer(QStringLiteral("CARIID"));
        a.name = r.str(QStringLiteral("UNVANI"));
        a.email = r.str(QStringLiteral("EMAIL"));
        a.mobile = r.str(QStringLiteral("CEPTEL"));
        a.limit = r.num(QStringLiteral("KLIMITI"));
        a.cardKind = r.str(QStringLiteral("KARTTURU"));
        a.discountRate = r.num(QStringLiteral("ORAN"));
        a.accountGroup = r.str(QStringLiteral("CGRUBU"));
        // BORC less ALACAK: the close adds the new OACIK to this figure and compares the sum with
        // the limit, so a positive balance uses up credit.
        a.balance
            = db().value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) - COALESCE(SUM(ALACAK), 0) "
                                        "FROM QMVX_CARIISLEM WHERE CARIID = ?"),
                         {a.cariId})
                  .toDouble();
        account_ = a;
    }

    Record &h = header();
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Indirim Tanimlarini Kullan"),
                   QStringLiteral("1"))) {
        // The customer is set before the discounts are applied, and set to 0 for an unknown card
        // so that they do not run for the previous customer.
        dm_.setMusteriId(account_ ? account_->cariId : 0);
        IndirimleriBulveUygula();
    }
    Record &hh = header(); // the discounts may have re-read the check
    Q_UNUSED(h);
    // The customer is cleared for both outcomes: an unknown card returns just below and leaves the
    // check without one, a known card sets it again further down.
    hh.set(QStringLiteral("MUSTERIID"), 0);
    hh.set(QStringLiteral("MUSKARTNO"), QString());
    if (!account_)
        return false;

    const double rate = account_->discountRate;
    if (rate != 0) {
        const double checkRate = hh.num(hdr::INDORAN);
        // A different rate already on the check is kept without a question: with 15 on the check,
        // a card of 10 changes nothing. The cashier is asked when the check has no rate or the
        // same one.
        if (!(checkRate != 0 && checkRate != rate)) {
            if (db().ui().AskConfirm(QStringLiteral("Kartta Ait Indirim Oranı ")
                                     + QString::number(rate) + QStringLiteral(" Uygulansın mı ?")))
                dm_.setIndOran(rate);
        }
        dm_.AdisyonToplamHesapla();
    }
    Record &h2 = header();
    h2.set(QStringLiteral("MKNO"), 0);
    h2.set(QStringLiteral("FKISINO"), QStringLiteral("1"));
    dm_.setMusteriId(account_->cariId);
    h2.set(QStringLiteral("MUSTERIADI"), account_->name.left(50));
    h2.set(QStringLiteral("MUSKARTNO"), no.left(25));
    static const QStringList kinds
        = {QStringLiteral("PERSONEL"), QStringLiteral("ODENMEZ"), QStringLiteral("ZAYII"),
           QStringLiteral("ZAYI"),     QStringLiteral("SATIS"),   QStringLiteral("IKRAM")};
    // Trimmed and in capitals before the comparison, so " ikram " counts as IKRAM. A kind outside
    // the list becomes SATIS.
    const QString kind = account_->cardKind.trimmed().toUpper();
    h2.set(QStringLiteral("TUR"), kinds.contains(kind) ? kind : QStringLiteral("SATIS"));
    // Done after the discount and the new totals, because it copies TOPLAM as it stands now.
    // Amounts entered earlier in the other columns are lost.
    putFullAmount(h2, PayColumn::Acik);
    return true;
}

void PaymentSession::pesin()
{
    // Takes the check back from the card to cash. Without this reset the account would stay
    // selected for a later amount on OACIK.
    account_.reset();
    header().set(QStringLiteral("MUSKARTNO"), QString());
    dm_.setMusteriId(0);
    putFullAmount(header(), PayColumn::Nakit);
}

// ---- foreign currency and change -----------------------------------------------------------

CurrencyView PaymentSession::DovizHesapla(const QString &currency)
{
    // More than a view: the currency, its rate and the converted cash are also written to the
    // header, and foreignChangeText later works with the rate chosen here.
    CurrencyView v;
    v.code = currency;
    const QString kind = setting(QStringLiteral("Adisyon"), QStringLiteral("Odeme Doviz Kuru"),
                                 QStringLiteral("KUR1"));
    v.rate = dm_.ExchangeRate(currency, kind, db().ProgramDate());
    // A rate of 0 is replaced by 1, which avoids the division by zero and shows the amounts
    // unconverted. With a rate of 35, cash of 350 is shown as 10.
    if (v.rate == 0)
        v.rate = 1;
    Record &h = header();
    v.cash = h.num(hdr::ONAKIT) / v.rate;
    v.card = h.num(hdr::OKK) / v.rate;
    v.ticket = h.num(hdr::OTICKET) / v.rate;
    v.account = h.num(hdr::OACIK) / v.rate;
    v.total = h.num(hdr::TOPLAM) / v.rate;
    h.set(QStringLiteral("DOVIZTOPLAM"), v.cash);
    h.set(QStringLiteral("DTURU"), currency.left(5));
    h.set(QStringLiteral("DOVIZKURU"), v.rate);
    return v;
}

QString PaymentSession::foreignChangeText(double foreignAmount)
{
    const double rate = header().num(hdr::DOVIZKURU);
    // The change is in the check's own currency: 20 at a rate of 35 is 700, and with cash of 650
    // the text shows 50. It is negative when the foreign money does not cover the cash part.
    return formatAmount(foreignAmount * (rate == 0 ? 1.0 : rate) - header().num(hdr::ONAKIT));
}

QString PaymentSession::setForeignAmount(double foreignAmount)
{
    dm_.setDovizToplam(foreignAmount);
    return foreignChangeText(foreignAmount);
}

bool PaymentSession::foreignCashOffered()
{
    return settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Pesin Odeme de Dovizli Tahsilat"))
        && rights_.hasOperationRight(QStringLiteral("DOVIZLI ODEME"));
}

bool PaymentSession::postEdits()
{
    return dm_.SaveCheck();
}

void PaymentSession::dropEdits()
{
    // Table and counter are copied before the reload replaces the check they are read from. A
    // check that was never stored has nothing to read back and keeps its edits.
    const QString table = dm_.tableNo();
    const qint64 fis = dm_.fisCounter();
    if (dm_.hasCheck() && dm_.header().isStored())
        dm_.LoadCheck(table, fis);
}

void PaymentSession::addGivenNote(int note)
{
    Record &h = header();
    // Notes add up, so 50 and then 20 give 70 in VPARA; a note of 0 starts again from nothing.
    h.set(QStringLiteral("VPARA"), note == 0 ? 0.0 : h.num(hdr::VPARA) + note);
    computeChange();
}

double PaymentSession::computeChange()
{
    // This is more than a calculation: each call also saves the check, with the edits made so far.
    dm_.SaveCheck();
    const Record &h = header();
    const double given = h.num(hdr::VPARA);
    const double cash = h.num(hdr::ONAKIT);
    // Given 200 for cash of 150, the change is 50. Money that does not cover the cash part gives
    // 0, not a negative change.
    change_ = given > cash ? given - cash : 0;
    return change_;
}

// ---- closing ------------------------------------------------------------------------------

bool PaymentSession::sumCheck()
{
    if (paymentSumMatches(header()))
        return true;
    pos(QStringLiteral("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
    return false;
}

bool PaymentSession::printAndClose()
{
    // The right is tested here and not in OdemeAlveYazdir, so a caller that goes there directly
    // has to test it itself. The sum, by contrast, is tested again inside the transaction.
    if (!rights_.hasOperationRight(QStringLiteral("ADISYON YAZ VE KAPAT")))
        return false;
    if (!sumCheck())
        return false;
    return OdemeAlveYazdir();
}

QList<CardType> PaymentSession::cardTypes()
{
    QList<CardType> out;
    const Rows r = db().query(
        QStringLiteral("SELECT KODU, ADI FROM DEPART WHERE GRUBU = 'KK' ORDER BY ADI"));
    for (int i = 0; i < r.count(); ++i)
        out << CardType {r.value(i, QStringLiteral("KODU")).toString(),
                         r.value(i, QStringLiteral("ADI")).toString()};
    return out;
}

bool PaymentSession::OdemeAlveYazdir()
{
    const ActionScope action(db());
    afterClose_.clear();
    Record &h = header();
    const QString docNo = h.str(hdr::ADISYONNO).trimmed();
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Evrak No Zorunlu"))
        && docNo.isEmpty()) {
        pos(QStringLiteral("Adisyon No Zorunlu ; Lütfen Giriniz..."));
        return false;
    }
    // The check's own counter is left out of the search, otherwise a number already saved with
    // this check would count as used before.
    if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Ayni EvrakNoyu Uyar"))
        && !docNo.isEmpty()
        && db().value(QStringLiteral(
                          "SELECT COUNT(*) FROM TUMADS WHERE ADISYONNO = ? AND FISCOUNTER <> ?"),
                      {docNo, dm_.fisCounter()})
                .toLongLong()
            > 0) {
        pos(QStringLiteral("Ayni Adisyon No Daha Önce Kullanılmış ; Lütfen Kontrol Ediniz..."));
        return false;
    }
    h.set(QStringLiteral("FYAZIYLA"), amountInWords(h.num(hdr::TOPLAM)));
    // The dialog's edits are written by the close itself, in its transaction.
    dm_.AdisyonToplamHesapla();
    // Taken after the totals are worked out again, because each share is divided by TOPLAM. These
    // shares decide the questions below and the automatic invoice; the transaction works out its
    // own.
    const PaymentShares shares = paymentShares(header());

    // Everything that asks the cashier is asked before the transaction of the close, so
    // that no lock is held while a dialog waits.
    if (shares.card != 0
        && settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Kredi Kartı Secmek Zorunlu"))) {
        // The cashier is asked only when no type is known yet, so a second attempt after a failed
        // close does not ask again. With no dialogs bound and no type set, the close is refused.
        if (cardType_.isEmpty() && services_.dialogs) {
            if (const std::optional<QString> c = services_.dialogs->chooseCardType(cardTypes()))
                cardType_ = *c;
        }
        if (cardType_.isEmpty())
            return false;
        header().set(QStringLiteral("KKTURU"), cardType_.left(15));
    }
    if (shares.account != 0) {
        if (header().integer(hdr::MUSTERIID) <= 0) {
            db().ui().ShowError(
                QStringLiteral("Cari Hesap Seçmeden Açık Hesaba Gönderemezsiniz !"));
            return false;
        }
        // A customer in the header is not enough: the balance used below comes from the account
        // that was read, so it has to belong to the same customer.
        if (!account_ || account_->cariId != header().integer(hdr::MUSTERIID)) {
            db().ui().ShowError(QStringLiteral("Önce Bir Hesap Seçiniz"));
            return false;
        }
        if (settingIs1(QStringLiteral("Musteri"), QStringLiteral("Harcama Limitini Kontrol Et"))) {
            // The limit is read fresh, while the balance is the one from when the card was read.
            const double limit
                = db().value(QStringLiteral("SELECT KLIMITI FROM MVX_CARI WHERE CARIID = ?"),
                             {account_->cariId})
                      .toDouble();
            const double balance = header().num(hdr::OACIK) + account_->balance;
            header().set(QStringLiteral("MUSTERIBAKIYE"), balance);
            // An account balance of 300 plus 250 from this check gives 550: a limit of 500 asks
            // the cashier, a limit of 550 passes without a question.
            if (balance > limit) {
                const QLocale loc;
                if (!db().ui().ShowPosMessage(
                        QStringLiteral("Cari Bakiyesi Yeterli Değil! \nLimit : ")
                            + loc.toString(limit) + QStringLiteral(" Bakiye : ")
                            + loc.toString(balance) + QStringLiteral("\nDevam Edilsin mi?"),
                        true, 20, QStringLiteral("red"))) {
                    db().ui().ShowError(QStringLiteral("İşlem İptal Edildi!"));
                    return false;
                }
            }
        }
    }

    // Unsent kitchen orders go out first; the merging of equal lines is part of the
    // close's transaction. Lines unsent on this screen are sent now; lines unsent in
    // the database only (a note saved without a send) are found by the close, which
    // then gives way to the send once.
    bool sent = false;
    const auto send = [&] {
        // Set before the send, so that the close which follows no longer stops for unsent lines
        // and the orders go out at most once per close.
        sent = true;
        const int conflicts = dm_.conflictsSeen();
        services_.orders->sendOrders(dm_);
        // The send lost to another terminal: the cashier sees the check as it is now
        // before anything is closed.
        return dm_.hasCheck() && dm_.conflictsSeen() == conflicts;
    };
    if (services_.orders && hasUnsentOnScreen(dm_) && !send())
        return false;
    // Stopping for unsent lines makes sense only when something can send them and has not done so
    // yet. Without an order service the check closes with its unsent lines.
    CloseOutcome closed = closeInTransaction(!sent && services_.orders);
    if (closed == CloseOutcome::UnsentFirst) {
        // The first attempt was rolled back, so the send works on an open check. The second
        // attempt gets false and cannot come back with the same outcome, which limits this to one
        // repeat.
        if (!send())
            return false;
        closed = closeInTransaction(false);
    }
    if (closed != CloseOutcome::Closed)
        return false;
    // The check is closed from here on, so the steps below report their failures but do not change
    // the result. Unloading comes last because they still read the header and the counter.
    afterCommit();
    receiptOrInvoice(shares);
    dm_.UnloadCheck();
    return true;
}

namespace {
// The stored check's payment columns do not add up to its net total.
struct PaymentsDoNotAddUp
{
};

// The check has lines in the database that never went to the kitchen.
struct UnsentLines
{
};

// Another terminal closed the check first.
struct AlreadyClosed
{
};

// Inside the close's transaction: the payments must cover the total computed again
// from the lines as stored (within the tolerance of the sum check), whatever the dialog
// did before. The close writes every payment column itself under its claim of the
// check, so the columns it holds are the stored ones.
void requirePaymentsMatch(const Record &h, double storedLinesTotal)
{
    long double paid = 0;
    for (PayColumn c : allPayColumns())
        paid += (long double)h.num(payColumnName(c));
    // Payments of 100 against stored lines of 120 differ by 20 and stop the close. The exception
    // leaves the transaction before its commit.
    if (std::fabs((long double)storedLinesTotal - paid) > (long double)kPaymentTolerance + 1e-12L)
        throw PaymentsDoNotAddUp {};
}
} // namespace

bool hasUnsentOnScreen(const TFDM &dm)
{
    for (const Record &l : dm.lines()) {
        // A line not stored yet counts as unsent whatever its SIP says; for stored lines the rule
        // is the same as in the UNSENT count of the close.
        if (!l.isStored() || l.isNull(ln::SIP) || l.integer(ln::SIP) == 0)
            return true;
    }
    return false;
}

PaymentSession::CloseOutcome PaymentSession::closeInTransaction(bool unsentStops)
{
    // A rollback undoes the database but not the check in memory, which the steps below change.
    // Each handler therefore restores this copy before it does anything else.
    const TFDM::Snapshot before = dm_.snapshot();
    const qint64 firstStatement = db().statementCount();
    const PaymentShares shares = paymentShares(before.header);
    const qint64 fis = dm_.fisCounter();
    dm_.forgetClaim();
    try {
        // The transaction lives inside the try block, so it has ended before a handler runs:
        // messages and reloads do not keep its locks.
        Transaction tx(db());
        // First the check is claimed: a second terminal closing or changing it at the
        // same moment waits here and then loses on the version. The claim returns the
        // stored table number and the count of lines never sent to the kitchen.
        Rows now;
        dm_.claimCheck(&now,
                       QStringLiteral("MASANO, (SELECT COUNT(*) FROM ADSSATIR S WHERE "
                                      "S.FISCOUNTER = ADISYON.FISCOUNTER AND (S.SIP IS NULL OR "
                                      "S.SIP = 0)) AS UNSENT"));
        if (!dm_.header().isStored()) {
            // A check never saved has nothing stored to claim or to be closed elsewhere.
            now = Rows();
        } else if (now.isEmpty()) {
            // A stored check for which the claim returns no row was changed by someone else since
            // it was loaded.
            throw CheckConflict(fis);
        }
        // Closed meanwhile: no second close and no second receipt number. (Paying a
        // check that was loaded closed again is the dialog's own rule.)
        if (!now.isEmpty() && now.str(hdr::MASANO).startsWith(QLatin1Char('Z'))
            && !before.header.str(hdr::MASANO).startsWith(QLatin1Char('Z')))
            throw AlreadyClosed {};
        // Tested after the closed check, so a check that another terminal has closed meanwhile
        // does not send its lines to the kitchen.
        if (unsentStops && !now.isEmpty() && now.integer(QStringLiteral("UNSENT")) > 0)
            throw UnsentLines {};
        // The check as it will be printed: equal lines merge (and are marked printed)
        // only together with the close; the lines are then read back as stored.
        const bool reread = dm_.consolidationOn();
        dm_.consolidateInTransaction();
        // The totals follow the merge because the postings, the receipt state and the payment test
        // below all read them from the header.
        dm_.AdisyonToplamHesapla();
        // The receipt number comes from the counter inside this transaction: a close
        // that rolls back gives its number back, and a second terminal waits on the
        // counter row until this one commits. A check already closed keeps its own.
        const bool closing = !dm_.tableNo().startsWith(QLatin1Char('Z'));
        // closing is settled before the number is taken and is used again for the loyalty points,
        // so paying a check that was already closed takes no new number and books no points here.
        if (closing)
            dm_.takeReceiptNumber();
        Record &h = header();
        Postings post(db(), dm_.login());
        if (settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Pesin Folyoya da Isle"))
            && shares.cash + shares.card != 0)
            post.PesinHesabaYaz(h, cardType_);
        // The postings run on the same connection inside the transaction, so a later failure, such
        // as payments that do not add up, undoes them together with the close.
        if (shares.account != 0)
            post.CariHesabaIsle(h);
        // The remaining credit is read after the postings: it is what is left after
        // this check.
        post.fillRemainingCredit(
            h, integrationMode(db(), dm_.login().department) == QLatin1String("0"));
        // A receipt the check needs is recorded as missing until the register has it.
        FiscalReceipts receipts(db());
        h.set(QStringLiteral("YAZARKASADURUM"),
              int(FiscalReceipts::neededState(receipts.sendingActive(), h.flag(hdr::FISLI),
                                              h.num(hdr::ONAKIT) + h.num(hdr::OKK))));
        // The closing copy's print-time totals and printed count go with the close.
        if (services_.printer && services_.printer->wantsPrintTimeTotals()) {
            dm_.PrintTimeTotals(false);
            // The printed count is capped at 255: a check of 300 lines stores 255.
            h.set(QStringLiteral("YAZCOUNT"), std::min(dm_.lineCount(), 255));
        }
        // Every payment column is written, so that the stored ones are the ones checked.
        for (PayColumn c : allPayColumns())
            h.set(payColumnName(c), h.value(payColumnName(c)));
        // One write of the header: the closing values, the totals, the payments, the
        // remaining credit and the register state.
        if (!dm_.SaveCheck())
            throw SqlFailure(QStringLiteral("Adisyon kaydedilemedi"), QString());
        // The points of the close are part of it: a failing booking closes nothing.
        if (closing && settingIs1(QStringLiteral("Sistem"),
                                  QStringLiteral("Para Puan Uygulamasi Aktif"))
            && dm_.hooks.bookLoyaltyPoints)
            dm_.hooks.bookLoyaltyPoints();
        db().exec(QStringLiteral("UPDATE ADSSATIR SET YAZ = 1 WHERE FISCOUNTER = ?"), {fis});
        // With merging on, the lines were read back and TOPLAM already comes from the stored ones;
        // otherwise the stored total is taken from TFDM. This is the last test before the commit,
        // so a mismatch still undoes everything above.
        requirePaymentsMatch(h, reread ? h.num(hdr::TOPLAM) : dm_.storedTotal());
        tx.commit();
        // Reported only after the commit has succeeded: a commit that throws goes to the handlers
        // with the claim unconfirmed.
        dm_.claimCommitted();
    } catch (const UnsentLines &) {
        // This is no failure for the cashier, so nothing is shown: the caller sends the lines and
        // tries again.
        dm_.restore(before);
        return CloseOutcome::UnsentFirst;
    } catch (const PaymentsDoNotAddUp &) {
        dm_.restore(before);
        pos(QStringLiteral("Ödeme Tutarı Adisyon Net Tutara Eşit Olmalıdır. Kontrol Ediniz."));
        return CloseOutcome::Failed;
    } catch (const AlreadyClosed &) {
        dm_.restore(before);
        pos(QStringLiteral("Kapanmış Çekte Ödeme Alınamaz."));
        // The restored copy still shows the check as open, so it is read again by its counter to
        // show what the other terminal stored.
        dm_.LoadCheck(QString(), fis);
        return CloseOutcome::Failed;
    } catch (const OperationStopped &e) {
        dm_.restore(before);
        db().ui().ShowError(e.message());
        return CloseOutcome::Failed;
    } catch (const CheckConflict &) {
        dm_.restore(before);
        // Another terminal's change is not reported as an error here; TFDM handles it, after the
        // copy in memory is back to its state before the close.
        dm_.recoverFromConflict();
        return CloseOutcome::Failed;
    } catch (const SqlFailure &e) {
        dm_.restore(before);
        db().ReportError(e.message());
        return CloseOutcome::Failed;
    }
    lastCloseStatements_ = db().statementCount() - firstStatement;
    return CloseOutcome::Closed;
}

void PaymentSession::afterCommit()
{
    if (!services_.printer)
        return;
    QString error;
    // The text is shown and also kept in afterClose_, because the check itself is unloaded soon
    // after and the close still counts as done.
    if (!services_.printer->printClosingCopy(dm_, &error)) {
        const QString text
            = QStringLiteral(
                  "Çek Kapandı Fakat Yazdırılamadı; Kapalı Çeklerden Tekrar Yazdırınız. (")
            + error + QLatin1Char(')');
        afterClose_ << text;
        db().ui().ShowError(text);
    }
}

void PaymentSession::receiptOrInvoice(const PaymentShares &shares)
{
    const Record &h = header();
    const double cashAndCard = h.num(hdr::ONAKIT) + h.num(hdr::OKK);
    // The two branches exclude each other: a terminal that sends to the register lets the cashier
    // choose and returns, so the automatic invoice at the end is only for terminals that do not.
    if (db().ReadTerminalSetting(QStringLiteral("Odeme Al"),
                                 QStringLiteral("Yazarkasaya Bilgi Gonderimi Aktif"),
                                 QStringLiteral("0"))
        == QLatin1String("1")) {
        // Without dialogs nobody can choose, so nothing is sent and the receipt state written by
        // the close stays.
        if (!h.flag(hdr::FISLI) || cashAndCard <= 0 || !services_.dialogs)
            return;
        const ReceiptChoice c = services_.dialogs->receiptOrInvoice(
            setting(QStringLiteral("Fatura"), QStringLiteral("Iptal Butonu Aktif"),
                    QStringLiteral("1"))
            == QLatin1String("1"));
        // "İptal" leaves the check listed among the missing receipts, to be sent later.
        try {
            if (c == ReceiptChoice::Invoice) {
                printInvoice();
                FiscalReceipts(db()).record(dm_.fisCounter(), FiscalState::NotNeeded);
            } else if (c == ReceiptChoice::Receipt) {
                // The inner handler returns before Sent is recorded. The state from the close
                // therefore stays, and the check can be sent again from the list.
                try {
                    sendToFiscalRegister();
                } catch (const OperationStopped &e) {
                    const QString text = e.message()
                        + QStringLiteral("\nYazarkasa Fişi Gönderilemedi; Gönderilemeyen Yazarkasa "
                                         "Fişleri Listesinden Tekrar Gönderiniz.");
                    afterClose_ << text;
                    db().ui().ShowError(text);
                    return;
                }
                // Recorded only after the send has returned without an exception. If this write
                // fails, the receipt is out but the stored state is unchanged, and the outer
                // handler reports the error.
                FiscalReceipts(db()).record(dm_.fisCounter(), FiscalState::Sent);
            }
        } catch (const SqlFailure &e) {
            afterClose_ << e.message();
            db().ReportError(e.message());
        }
        return;
    }
    // A check paid wholly on account or with tickets gets no automatic invoice: there must be a
    // cash or card part, and the terminal must work in table mode.
    if (settingIs1(QStringLiteral("Fatura"), QStringLiteral("Peşin Ödemede Otomatik Fatura"),
                   QStringLiteral("1"))
        && dm_.login().tableMode && (shares.card > 0 || shares.cash > 0) && cashAndCard > 0)
        printInvoice();
}

void PaymentSession::printInvoice()
{
    // The details are asked before the printing setting is read, so they can be collected even
    // where no invoice is printed. Cancelling the dialog ends the step.
    if (settingIs1(QStringLiteral("Fatura"), QStringLiteral("Pesin Odemede Fatura Bilgileri Sor"))
        && services_.dialogs && !services_.dialogs->invoiceDetails(dm_))
        return;
    if (!settingIs1(QStringLiteral("Fatura"), QStringLiteral("Pesin Odemede Otomatik Fatura Kes")))
        return;
    // The text is complete before the cashier is told to insert the paper, so a failing query does
    // not leave the form waiting in the printer.
    const QString text = invoiceText();
    pos(QStringLiteral("Fatura Yazdırılacaktır ; Lütfen Faturayı Yazıcıya Takınız "),
        QStringLiteral("maroon"));
    QString error;
    if (services_.printer && !services_.printer->printText(dm_, text, &error)) {
        afterClose_ << error;
        db().ui().ShowError(error);
    }
}

QString PaymentSession::invoiceText()
{
    const Record &h = header();
    const qint64 fis = dm_.fisCounter();
    // The Turkish format is fixed and does not follow the terminal's own locale: 1234.5 is printed
    // as 1.234,50.
    const QLocale loc(QLocale::Turkish, QLocale::Turkey);
    auto money = [&](double v) { return loc.toString(v, 'f', 2); };
    QStringList out;
    out << h.str(hdr::FUNVANI) << h.str(hdr::FADRESI1) << h.str(hdr::FADRESI2)
        << h.str(hdr::FVD) + QLatin1Char(' ') + h.str(hdr::FVDNO)
        << h.dateTime(hdr::TARIH).date().toString(QStringLiteral("dd.MM.yyyy"))
            + QStringLiteral("  Fiş No: ") + h.str(hdr::FISNO)
        << QString();
    // The lines come from the database, not from the check in memory, so the invoice lists them as
    // the close stored them.
    const Rows lines = db().query(
        QStringLiteral("SELECT STOKADI, ADET, NFIYAT FROM QMVX_ADISYONISLEM WHERE FISCOUNTER = ? "
                       "AND STOKID <> -1 ORDER BY COUNTER"),
        {fis});
    for (int i = 0; i < lines.count(); ++i) {
        const double qty = lines.value(i, QStringLiteral("ADET")).toDouble();
        const double price = lines.value(i, QStringLiteral("NFIYAT")).toDouble();
        // Names are cut and padded to 24 characters to keep the columns in line. Quantities and
        // amounts are only padded, so a longer number is printed in full and shifts the rest of
        // its row.
        out << lines.value(i, QStringLiteral("STOKADI")).toString().left(24).leftJustified(24)
                + QLatin1Char(' ') + loc.toString(qty).rightJustified(5) + QLatin1Char(' ')
                + money(qty * price).rightJustified(10);
    }
    out << QString();
    const QString tutar = QStringLiteral("SUM(ADET * NFIYAT)");
    // Prices include the tax, so the base is found by dividing it out: 110 at a rate of 10 gives a
    // base of 100 and a tax of 10. A missing rate counts as 0, and 100.0 keeps the division from
    // being done in whole numbers.
    const QString matrah
        = QStringLiteral("SUM(ADET * NFIYAT * (1 / (1 + COALESCE(KDV, 0) / 100.0)))");
    const Rows groups = db().query(
        QStringLiteral("SELECT GGRUPADI, COALESCE(KDV, 0) AS KDVORANI, %1 AS TUTAR, "
                       "SUM(BRUTTUTAR) AS BRUTTUTAR, %2 AS MATRAH, %1 - %2 AS KDVTUTAR "
                       "FROM QMVX_ADISYONISLEM WHERE FISCOUNTER = ? "
                       "GROUP BY GGRUPADI, COALESCE(KDV, 0) ORDER BY GGRUPADI")
            .arg(tutar, matrah),
        {fis});
    for (int i = 0; i < groups.count(); ++i)
        out << groups.value(i, QStringLiteral("GGRUPADI")).toString().left(16).leftJustified(16)
                + QStringLiteral(" %")
                + loc.toString(groups.value(i, QStringLiteral("KDVORANI")).toDouble())
                      .leftJustified(4)
                + money(groups.value(i, QStringLiteral("MATRAH")).toDouble()).rightJustified(10)
                + money(groups.value(i, QStringLiteral("KDVTUTAR")).toDouble()).rightJustified(10);
    // The same figures again by tax rate alone: two income groups with the same rate have separate
    // rows above and share one here.
    const Rows vats = db().query(
        QStringLiteral("SELECT COALESCE(KDV, 0) AS KDVORANI, %1 AS TUTAR, %2 AS MATRAH, "
                       "%1 - %2 AS KDVTUTAR FROM QMVX_ADISYONISLEM WHERE FISCOUNTER = ? "
                       "GROUP BY COALESCE(KDV, 0) ORDER BY 1")
            .arg(tutar, matrah),
        {fis});
    out << QString();
    for (int i = 0; i < vats.count(); ++i)
        out << QStringLiteral("KDV %")
                + loc.toString(vats.value(i, QStringLiteral("KDVORANI")).toDouble())
                      .leftJustified(4)
                + QStringLiteral(" Matrah ")
                + money(vats.value(i, QStringLiteral("MATRAH")).toDouble()).rightJustified(10)
                + QStringLiteral(" KDV ")
                + money(vats.value(i, QStringLiteral("KDVTUTAR")).toDouble()).rightJustified(10);
    // The printed total is the header's TOPLAM, not a sum of the rows above.
    out << QString() << QStringLiteral("TOPLAM ") + money(h.num(hdr::TOPLAM))
        << h.str(hdr::FYAZIYLA);
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

void PaymentSession::sendToFiscalRegister()
{
    if (header().num(hdr::TOPLAM) == 0)
        return;
    // Holds the register opened from the terminal's settings until the send is over; reg only
    // points to it, or to the bound register when there is one.
    std::unique_ptr<SerialFiscalRegister> own;
    FiscalRegister *reg = services_.fiscal;
    if (!reg) {
        own = SerialFiscalRegister::fromTerminalSettings(db());
        reg = own.get();
    }
    // The message comes after each part, so a check paid with 40 in cash and 60 by card asks for
    // the cash key before the card items go out.
    FiscalReceipts(db()).send(*reg, dm_.fisCounter(), [this](const FiscalPart &p) {
        pos(p.kind == FiscalPart::Cash
                ? QStringLiteral("Yazarkasa Fişi Yazdırıldı,\nNAKİT Tuşuna Basınızı.")
                : QStringLiteral("Yazarkasa Fişi Yazdırıldı,\nKREDİ KARTI Tuşuna Basınızı."),
            QStringLiteral("green"));
    });
}

bool PaymentSession::interimPrint()
{
    if (services_.printer) {
        QString error;
        // A failed copy is shown but does not stop the step: the table's status is still updated,
        // the check unloaded and true returned.
        if (!services_.printer->printInterim(dm_, &error))
            db().ui().ShowError(error);
    }
    db().RunSql(QStringLiteral("UPDATE MASALAR SET STATU = 2 WHERE DEPART = ? AND MASANO = ?"),
                {dm_.login().department, dm_.tableNo()});
    dm_.UnloadCheck();
    return true;
}

void PaymentSession::cancel()
{
    // The dialog's edits are dropped by reading the check again as it is stored.
    const QString table = dm_.tableNo();
    // Copied first, because the reload replaces the check they come from. A check that was never
    // stored is unloaded, where dropEdits would keep it on screen.
    const qint64 fis = dm_.fisCounter();
    if (dm_.hasCheck() && dm_.header().isStored())
        dm_.LoadCheck(table, fis);
    else
        dm_.UnloadCheck();
}

} // namespace zadu
