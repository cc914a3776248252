/*
 * Computes discount rates for the current check and puts them, with their reasons and customer
 * names, into the header that dm_ holds. The class keeps no state beyond its two references: the
 * working data is dm_'s header and the check's ADSINDIRIM rows. The screen first asks route()
 * which way applies, then calls the methods of that way. The multi-customer way has two stages:
 * addCustomer and removeCustomerRow change rows in the database at once, and applyCustomers later
 * turns their sum into one rate. Rates stay in the working header until a save; chooseDefinition,
 * removeDefinition and addCustomer save by themselves.
 */
#include "checkdiscounts.h"

#include "db/gateway.h"
#include "db/ui.h"
#include "session.h"
#include "tfdm.h"

#include <cmath>
#include <optional>

namespace zadu {

// Splits at commas, so a trailing comma adds no entry: "A, B," gives "A" and "B". An empty or
// blank text gives an empty list.
QStringList codeList(const QString &stored)
{
    QStringList out;
    for (const QString &c : stored.split(QLatin1Char(','))) {
        const QString t = c.trimmed();
        if (!t.isEmpty())
            out << t;
    }
    return out;
}

// Compares whole entries, not substrings. A blank code is never found, because codeList drops
// empty entries; a terminal without a department code therefore matches no list.
bool codeListHas(const QString &stored, const QString &code)
{
    return codeList(stored).contains(code.trimmed(), Qt::CaseInsensitive);
}

namespace {

// A number as the cashier types it: digits and one decimal separator ("," or ".").
std::optional<double> typedNumber(const QString &text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return std::nullopt;
    int dots = 0;
    // A sign is neither digit nor dot, so a number that passes is never negative; perPerson relies
    // on this for the rate, which it does not compare with 0.
    for (const QChar c : t) {
        if (c == QLatin1Char('.'))
            ++dots;
        else if (!c.isDigit())
            return std::nullopt;
    }
    // A lone dot passes the loop with a count of one but holds no digit, so it needs its own test.
    // ".5" and "5." are accepted.
    if (dots > 1 || t == QLatin1String("."))
        return std::nullopt;
    return t.toDouble();
}

} // namespace

CheckDiscounts::CheckDiscounts(TFDM &dm, Rights &rights)
    : dm_(dm)
    , rights_(rights)
{
}

// Only shows the message; the caller must still return false or Route::None itself.
void CheckDiscounts::refuse(const QString &text)
{
    dm_.db().ui().ShowPosMessage(text, false, 16, QStringLiteral("red"));
}

// The base that addCustomer and applyCustomers both divide by or share out. They must use the same
// one, or the amounts stored per customer would not add up to the intended rate.
double CheckDiscounts::baseTotal() const
{
    const Record &h = dm_.header();
    return h.num(hdr::STOPLAM) - h.num(hdr::INDTOPLAM);
}

// The order of the tests is the precedence: multi-customer, then customer card, then definitions,
// then the menu. The first setting that is on decides, even when it ends in None because there is
// no check.
CheckDiscounts::Route CheckDiscounts::route(bool lineButton)
{
    Gateway &g = dm_.db();
    if (!lineButton && dm_.isClosed()) {
        refuse(QStringLiteral("Kapanmış Adisyonda İndirim Yapılamaz"));
        return Route::None;
    }
    // The line button has its own pair of terminal settings, named like the others with " (2)"
    // appended, so each button can lead elsewhere. The setting for the definitions has no such
    // twin.
    const QString suffix = lineButton ? QStringLiteral(" (2)") : QString();
    const auto terminal = [&](const QString &key) {
        return g.ReadTerminalSetting(QStringLiteral("Sistem"), key + suffix, QStringLiteral("0"))
            == QLatin1String("1");
    };
    if (terminal(QStringLiteral("Musteri Coklu Indirim Sistemi aktif")))
        return dm_.hasCheck() ? Route::MultiCustomer : Route::None;
    if (terminal(QStringLiteral("Musteri Indirim kartları aktif")))
        return dm_.hasCheck() ? Route::CustomerCard : Route::None;
    // The operation right is asked only here, for the definitions and the menu; the two customer
    // routes above have already returned.
    if (!rights_.hasOperationRight(QStringLiteral("Adisyonda Indirim Oranı Secme"))
        || !dm_.hasCheck())
        return Route::None;
    // Definitions are a choice for the whole check, so the line button skips this setting and goes
    // on to the menu.
    if (!lineButton
        && g.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Tanimli Indirimleri Kullan"),
                         QStringLiteral("0"))
            == QLatin1String("1"))
        return Route::Definitions;
    return Route::Menu;
}

bool CheckDiscounts::perPerson(const QString &persons, const QString &rate)
{
    const int kisi = int(dm_.header().integer(hdr::KISI));
    const std::optional<double> p = typedNumber(persons);
    // The floor comparison refuses fractions such as 2,5 persons. Zero persons is allowed and
    // gives a rate of 0.
    if (!p || *p != std::floor(*p) || *p < 0 || *p > kisi) {
        refuse(QStringLiteral("İndirim Yapılacak Kişi Sayısı Uygun Değil."));
        return false;
    }
    const std::optional<double> r = typedNumber(rate);
    if (!r) {
        refuse(QStringLiteral("İndirim Oranı Uygun Değil."));
        return false;
    }
    // Reached with KISI 0 only when 0 persons were typed, since any higher number was refused
    // above. It keeps the division below from running with 0.
    if (kisi <= 0) {
        refuse(QStringLiteral("Adisyonun Kişi Sayısı Girilmemiş; Kişi Başı İndirim Hesaplanamaz."));
        return false;
    }
    // Spreads the rate of some persons over the whole check: 20 % for 3 of 4 persons is 20 × 3 ÷ 4
    // = 15 %. The reason then keeps the figures as typed, "3 kişi için %20".
    dm_.setIndOran(*r * *p / kisi);
    dm_.header().set(QStringLiteral("INDSEBEP"),
                     persons.trimmed() + QStringLiteral(" kişi için %") + rate.trimmed());
    return true;
}

bool CheckDiscounts::applyMenu(const QString &explanation)
{
    if (explanation.trimmed().isEmpty()
        && dm_.db().ReadSetting(QStringLiteral("Adisyon"),
                                QStringLiteral("Ind Varsa Aciklama Zorunlu"), QStringLiteral("0"))
            == QLatin1String("1")) {
        refuse(QStringLiteral("İndirim Açıklaması Giriniz !"));
        return false;
    }
    if (dm_.header().str(hdr::INDSEBEP) != explanation)
        dm_.header().set(QStringLiteral("INDSEBEP"), explanation);
    return true;
}

// The department is matched here and not in the query because DEPART holds a list of codes. INDID
// breaks ties between equal names, so the order stays stable.
QList<CheckDiscounts::Definition> CheckDiscounts::offeredDefinitions()
{
    const QString dep = dm_.login().department;
    const Rows r
        = dm_.db().query(QStringLiteral("SELECT INDID, INDADI, DEPART FROM INDTANIM WHERE "
                                        "COALESCE(POSIND, 0) <> 0 ORDER BY INDADI, INDID"));
    QList<Definition> out;
    for (int i = 0; i < r.count(); ++i)
        if (codeListHas(r.value(i, QStringLiteral("DEPART")).toString(), dep))
            out.append({r.value(i, QStringLiteral("INDID")).toLongLong(),
                        r.value(i, QStringLiteral("INDADI")).toString()});
    return out;
}

bool CheckDiscounts::chooseDefinition(const Definition &d, const QString &reason)
{
    Ui &ui = dm_.db().ui();
    // Counted after trimming, so padding with blanks does not reach the six characters.
    if (reason.trimmed().size() <= 5) {
        ui.ShowPosMessage(QStringLiteral("İndirim Sebebini Yazınız \nLütfen En Az 6 Harf Giriniz"),
                          false, 20, QStringLiteral("maroon"));
        return false;
    }
    dm_.header().set(QStringLiteral("SECINDID"), d.id);
    dm_.header().set(QStringLiteral("INDSEBEP"), reason.trimmed());
    // SaveCheck handles its own failure, so no second message is shown here, and the success
    // message appears only once the choice is stored.
    if (!dm_.SaveCheck())
        return false;
    ui.ShowPosMessage(d.name + QStringLiteral(" Seçilmiştir "), false, 20,
                      QStringLiteral("maroon"));
    return true;
}

bool CheckDiscounts::removeDefinition()
{
    dm_.header().set(QStringLiteral("SECINDID"), 0);
    if (!dm_.SaveCheck())
        return false;
    dm_.db().ui().ShowPosMessage(
        QStringLiteral("Adisyonda Önceden Seçilmiş Olan İndirim Silinmiştir"), false, 20,
        QStringLiteral("maroon"));
    return true;
}

// The left join keeps a row whose customer no longer exists; its name is then empty, and it can
// still be seen and removed.
QList<CheckDiscounts::CustomerRow> CheckDiscounts::customerRows()
{
    const Rows r = dm_.db().query(QStringLiteral("SELECT A.ADSINDID, A.MUSTERIID, M.UNVAN, "
                                                 "A.INDORAN, A.INDTUTAR, A.KUVER FROM ADSINDIRIM A "
                                                 "LEFT JOIN MUSTERI M ON M.MUSTERIID = A.MUSTERIID "
                                                 "WHERE A.FISCOUNTER = ? ORDER BY A.ADSINDID"),
                                  {dm_.fisCounter()});
    QList<CustomerRow> out;
    for (int i = 0; i < r.count(); ++i) {
        const auto v = [&](const char *c) { return r.value(i, QString::fromLatin1(c)); };
        out.append({v("ADSINDID").toLongLong(), v("MUSTERIID").toLongLong(), v("UNVAN").toString(),
                    v("INDORAN").toDouble(), v("INDTUTAR").toDouble(), v("KUVER").toInt()});
    }
    return out;
}

bool CheckDiscounts::addCustomer(qint64 customerId)
{
    Gateway &g = dm_.db();
    const int kisi = int(dm_.header().integer(hdr::KISI));
    const qint64 rows
        = g.value(QStringLiteral("SELECT COUNT(*) FROM ADSINDIRIM WHERE FISCOUNTER = ?"),
                  {dm_.fisCounter()})
              .toLongLong();
    // Also covers a check without persons: with KISI 0 even zero rows are enough to refuse, so the
    // division by kisi below always has a positive divisor.
    if (rows >= kisi) {
        refuse(QStringLiteral("Kuver Sayısı Dolduruldu."));
        return false;
    }
    // The rows refer to the check by its counter: it must be stored first.
    if (!dm_.SaveCheck())
        return false;
    const Rows c
        = g.query(QStringLiteral("SELECT INDORAN FROM MUSTERI WHERE MUSTERIID = ?"), {customerId});
    // Both stay null when the customer is not found; the row is still inserted and counts towards
    // KISI, but SUM in applyCustomers skips its amount.
    QVariant rate, amount;
    if (!c.isEmpty()) {
        rate = c.num(QStringLiteral("INDORAN"));
        // One person's share times the customer's rate: a base of 400 with 4 persons and 10 %
        // gives 400 ÷ 4 × 10 ÷ 100 = 10. The amount is stored as a value taken from the total of
        // this moment.
        amount = baseTotal() / kisi * rate.toDouble() / 100.0;
    }
    g.exec(QStringLiteral("INSERT INTO ADSINDIRIM (FISCOUNTER, KUVER, MUSTERIID, INDORAN, "
                          "INDTUTAR) VALUES (?, ?, ?, ?, ?)"),
           {dm_.fisCounter(), kisi, customerId, rate, amount});
    return true;
}

// The check's counter in the condition keeps a row id of another check from being deleted. The
// header's rate does not change until applyCustomers runs again.
void CheckDiscounts::removeCustomerRow(qint64 rowId)
{
    dm_.db().exec(QStringLiteral("DELETE FROM ADSINDIRIM WHERE ADSINDID = ? AND FISCOUNTER = ?"),
                  {rowId, dm_.fisCounter()});
}

bool CheckDiscounts::applyCustomers()
{
    const double base = baseTotal();
    // The base is the divisor below, so a zero total has no rate.
    if (base == 0) {
        refuse(QStringLiteral("Adisyon Toplamı Sıfır; Müşteri İndirimi Uygulanamaz."));
        return false;
    }
    const double sum
        = dm_.db()
              .value(QStringLiteral(
                         "SELECT COALESCE(SUM(INDTUTAR), 0) FROM ADSINDIRIM WHERE FISCOUNTER = ?"),
                     {dm_.fisCounter()})
              .toDouble();
    // Amounts of 10 and 20 on a base of 400 give 30 ÷ 400 × 100 = 7.5 %. With no rows left the sum
    // is 0, which sets the rate back to 0.
    dm_.setIndOran(sum / base * 100.0);
    return true;
}

// A null IPTAL counts as not cancelled. NOTE is read as a code list, so a customer with an empty
// NOTE is offered in no department.
QList<CheckDiscounts::Customer> CheckDiscounts::cardCustomers()
{
    const Rows r
        = dm_.db().query(QStringLiteral("SELECT MUSTERIID, UNVAN, INDORAN, NOTE FROM MUSTERI "
                                        "WHERE COALESCE(IPTAL, 0) = 0 ORDER BY UNVAN, MUSTERIID"));
    QList<Customer> out;
    for (int i = 0; i < r.count(); ++i)
        if (codeListHas(r.value(i, QStringLiteral("NOTE")).toString(), dm_.login().department))
            out.append({r.value(i, QStringLiteral("MUSTERIID")).toLongLong(),
                        r.value(i, QStringLiteral("UNVAN")).toString(),
                        r.value(i, QStringLiteral("INDORAN")).toDouble()});
    return out;
}

// Unlike cardCustomers, filters neither by IPTAL nor by department.
QList<CheckDiscounts::Customer> CheckDiscounts::allCustomers()
{
    const Rows r = dm_.db().query(
        QStringLiteral("SELECT MUSTERIID, UNVAN, INDORAN FROM MUSTERI ORDER BY UNVAN, MUSTERIID"));
    QList<Customer> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("MUSTERIID")).toLongLong(),
                    r.value(i, QStringLiteral("UNVAN")).toString(),
                    r.value(i, QStringLiteral("INDORAN")).toDouble()});
    return out;
}

bool CheckDiscounts::applyCustomerCard(qint64 customerId)
{
    Gateway &g = dm_.db();
    if (!dm_.hasCheck())
        return false;
    dm_.setIndOran(g.LookupFloat(QStringLiteral("SELECT INDORAN FROM MUSTERI WHERE MUSTERIID = ?"),
                                 {customerId}));
    dm_.header().set(QStringLiteral("MODAADI"),
                     g.LookupString(QStringLiteral("SELECT UNVAN FROM MUSTERI WHERE MUSTERIID = ?"),
                                    {customerId}));
    // Runs last, after the rate and the name are in the header; nothing is saved here.
    dm_.AdisyonToplamHesapla();
    return true;
}

// The name wins when both texts are given; the card number is then ignored.
QList<CheckDiscounts::Member> CheckDiscounts::findMembers(const QString &name,
                                                          const QString &cardNo)
{
    QString sql = QStringLiteral("SELECT MID, ADI, KARTNO, INDORAN FROM MISAFIR WHERE ");
    QVariantList params;
    if (!name.trimmed().isEmpty()) {
        QString pattern = name.trimmed();
        // The escape sign itself must be doubled first; done later, it would also double the signs
        // just added before % and _. "5%!" becomes "5!%!!".
        pattern.replace(QLatin1Char('!'), QStringLiteral("!!"))
            .replace(QLatin1Char('%'), QStringLiteral("!%"))
            .replace(QLatin1Char('_'), QStringLiteral("!_"));
        sql += QStringLiteral("ADI LIKE ? ESCAPE '!'");
        params << QStringLiteral("%") + pattern + QStringLiteral("%");
    } else if (!cardNo.trimmed().isEmpty()) {
        sql += QStringLiteral("KARTNO = ?");
        params << cardNo.trimmed();
    } else {
        // Returns before the query, whose text would otherwise end in a bare WHERE.
        return {};
    }
    const Rows r = dm_.db().query(sql + QStringLiteral(" ORDER BY ADI, MID"), params);
    QList<Member> out;
    for (int i = 0; i < r.count(); ++i)
        out.append({r.value(i, QStringLiteral("MID")).toLongLong(),
                    r.value(i, QStringLiteral("ADI")).toString(),
                    r.value(i, QStringLiteral("KARTNO")).toString(),
                    r.value(i, QStringLiteral("INDORAN")).toDouble()});
    return out;
}

bool CheckDiscounts::applyMember(qint64 memberId)
{
    const Rows m = dm_.db().query(
        QStringLiteral("SELECT MID, ADI, INDORAN FROM MISAFIR WHERE MID = ?"), {memberId});
    // Tested before the first change, so an unknown member leaves the header as it was.
    if (m.isEmpty() || !dm_.hasCheck())
        return false;
    dm_.setIndOran(m.num(QStringLiteral("INDORAN")));
    // The guest's name on the check and the guest id where the check keeps it (MID);
    // MUSTERIID is an account id and stays the account's.
    dm_.header().set(QStringLiteral("MUSTERIADI"), m.str(QStringLiteral("ADI")));
    dm_.header().set(QStringLiteral("MID"), m.integer(QStringLiteral("MID")));
    dm_.AdisyonToplamHesapla();
    return true;
}

} // namespace zadu
