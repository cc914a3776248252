/*
 * Fills a database with the demo restaurant: menu, tables, staff with their rights, exchange
 * rates, printers, à-la-carte restaurants and a delivery service. LoadDemoData opens one
 * transaction, runs Loader::load, which calls loadRestaurants and loadDelivery on its way, then
 * adds the loyalty and hotel data and commits. The steps look for existing rows before they
 * insert, so a second run fills gaps and keeps what is there. Their order matters, because later
 * steps look up products and customers written by earlier ones. DemoLogins and
 * DemoPasswordSettings supply the passwords as typed; the loader hashes them before they are
 * stored.
 */
#include "demo.h"
#include "demo_hotel.h"

#include "db/ddset.h"
#include "db/gateway.h"
#include "db/secrets.h"

#include <QDir>

namespace zadu {

namespace {

// One row of the demo menu, copied field by field into STOK by Loader::load. Only adi holds
// Turkish letters and is read as UTF-8; the codes are plain ASCII and go through fromLatin1, so a
// code with a Turkish letter would be stored garbled.
struct DemoProduct
{
    // grup must be a KODU of STOKGRUP ("1" to "6", inserted by load); kodu is the product's own
    // code, and the test for an existing product rests on it.
    const char *grup, *kodu, *adi;
    // Counted in the currency of doviz: 450 with an empty doviz is lira, 12 with "Euro" is twelve
    // euros.
    double price;
    const char *gelir;   // income group
    const char *posturu; // "1" food, "2" beverage
    int hyeri;           // preparation place: 1 kitchen, 2 bar
    int servis;          // course
    const char *doviz; // price currency; empty = lira
};

// Six groups, 58 products; the starter products 1001 HAMBURGER and 2001 COLA make sixty.
// Two imported drinks are priced in foreign currency, so the exchange rates of the
// demo come into play as soon as one is sold.
const DemoProduct kProducts[] = {
    {"1", "1002", "CHEESEBURGER", 320, "YY", "1", 1, 2, ""},
    {"1", "1003", "KAŞARLI TOST", 150, "YY", "1", 1, 1, ""},
    {"1", "1004", "PATATES KIZARTMASI", 120, "YY", "1", 1, 1, ""},
    {"1", "1005", "TAVUK KANAT", 280, "YY", "1", 1, 2, ""},
    {"1", "1006", "PİZZA MARGARİTA", 350, "YY", "1", 1, 2, ""},
    {"1", "1007", "LAHMACUN", 110, "YY", "1", 1, 2, ""},
    {"1", "1008", "KIYMALI PİDE", 240, "YY", "1", 1, 2, ""},
    {"1", "1009", "ÇOBAN SALATA", 140, "YY", "1", 1, 1, ""},
    {"1", "1010", "SEZAR SALATA", 260, "YY", "1", 1, 1, ""},
    {"2", "2002", "AYRAN", 40, "IC", "2", 2, 0, ""},
    {"2", "2003", "SU", 20, "IC", "2", 2, 0, ""},
    {"2", "2004", "MADEN SUYU", 35, "IC", "2", 2, 0, ""},
    {"2", "2005", "PORTAKAL SUYU", 90, "IC", "2", 2, 0, ""},
    {"2", "2006", "LİMONATA", 80, "IC", "2", 2, 0, ""},
    {"2", "2007", "ÇAY", 25, "IC", "2", 2, 0, ""},
    {"2", "2008", "TÜRK KAHVESİ", 80, "IC", "2", 2, 0, ""},
    {"2", "2009", "ESPRESSO", 85, "IC", "2", 2, 0, ""},
    {"2", "2010", "CAPPUCCINO", 110, "IC", "2", 2, 0, ""},
    {"2", "2011", "SOĞUK ÇAY", 75, "IC", "2", 2, 0, ""},
    {"3", "3001", "MERCİMEK ÇORBASI", 120, "YY", "1", 1, 1, ""},
    {"3", "3002", "EZOGELİN ÇORBASI", 120, "YY", "1", 1, 1, ""},
    {"3", "3003", "DOMATES ÇORBASI", 120, "YY", "1", 1, 1, ""},
    {"3", "3004", "TAVUK SUYU ÇORBA", 130, "YY", "1", 1, 1, ""},
    {"3", "3005", "YAYLA ÇORBASI", 120, "YY", "1", 1, 1, ""},
    {"3", "3006", "İŞKEMBE ÇORBASI", 180, "YY", "1", 1, 1, ""},
    {"3", "3007", "MANTAR ÇORBASI", 140, "YY", "1", 1, 1, ""},
    {"3", "3008", "BALIK ÇORBASI", 190, "YY", "1", 1, 1, ""},
    {"3", "3009", "ŞEHRİYE ÇORBASI", 110, "YY", "1", 1, 1, ""},
    {"4", "4001", "ADANA KEBAP", 450, "YY", "1", 1, 2, ""},
    {"4", "4002", "URFA KEBAP", 450, "YY", "1", 1, 2, ""},
    {"4", "4003", "İSKENDER", 520, "YY", "1", 1, 2, ""},
    {"4", "4004", "IZGARA KÖFTE", 380, "YY", "1", 1, 2, ""},
    {"4", "4005", "ŞİŞ KEBAP", 480, "YY", "1", 1, 2, ""},
    {"4", "4006", "KUZU PİRZOLA", 750, "YY", "1", 1, 2, ""},
    {"4", "4007", "LEVREK IZGARA", 620, "YY", "1", 1, 2, ""},
    {"4", "4008", "KARIŞIK IZGARA", 850, "YY", "1", 1, 2, ""},
    {"4", "4009", "MANTI", 280, "YY", "1", 1, 2, ""},
    {"4", "4010", "TAVUK ŞİŞ", 340, "YY", "1", 1, 2, ""},
    {"5", "5001", "BAKLAVA", 220, "YY", "1", 1, 3, ""},
    {"5", "5002", "KÜNEFE", 240, "YY", "1", 1, 3, ""},
    {"5", "5003", "SÜTLAÇ", 130, "YY", "1", 1, 3, ""},
    {"5", "5004", "KAZANDİBİ", 130, "YY", "1", 1, 3, ""},
    {"5", "5005", "DONDURMA", 110, "YY", "1", 1, 3, ""},
    {"5", "5006", "CHEESECAKE", 190, "YY", "1", 1, 3, ""},
    {"5", "5007", "TİRAMİSU", 190, "YY", "1", 1, 3, ""},
    {"5", "5008", "MEYVE TABAĞI", 250, "YY", "1", 1, 3, ""},
    {"5", "5009", "PROFİTEROL", 170, "YY", "1", 1, 3, ""},
    {"6", "6001", "BİRA 50 CL", 180, "AL", "2", 2, 0, ""},
    {"6", "6002", "BİRA 33 CL", 140, "AL", "2", 2, 0, ""},
    {"6", "6003", "RAKI TEK", 220, "AL", "2", 2, 0, ""},
    {"6", "6004", "RAKI DUBLE", 400, "AL", "2", 2, 0, ""},
    {"6", "6005", "ŞARAP KADEH KIRMIZI", 240, "AL", "2", 2, 0, ""},
    {"6", "6006", "ŞARAP KADEH BEYAZ", 240, "AL", "2", 2, 0, ""},
    {"6", "6007", "ŞAMPANYA KADEH", 12, "AL", "2", 2, 0, "Euro"},
    {"6", "6008", "VİSKİ 12 YIL", 10, "AL", "2", 2, 0, "USD"},
    {"6", "6009", "VOTKA", 260, "AL", "2", 2, 0, ""},
    {"6", "6010", "KOKTEYL", 350, "AL", "2", 2, 0, ""},
    {"6", "6011", "CİN TONİK", 320, "AL", "2", 2, 0, ""},
};

// The fixed exchange rates of the demo (lira per unit), as the settings store them.
const char kDemoUsdRate[] = "42,15";
// With these rates the glass priced at 12 Euro comes to 12 × 49.30 = 591.60 lira, and the one
// priced at 10 USD to 421.50. The decimal comma is the settings' form; load turns it into a point
// before it calculates.
const char kDemoEurRate[] = "49,30";

// Writes the demo rows through one Gateway. It opens no transaction of its own: LoadDemoData holds
// one around it, and a failure leaves as a SqlFailure for that caller to catch.
class Loader
{
public:
    explicit Loader(Gateway &g)
        : g(g)
    {
    }

    // Returns the first value of the query as a number. Besides counting it also fetches keys, as
    // loadRestaurants does for RESTID; an invalid value converts to 0.
    qint64 count(const QString &sql, const QVariantList &p = {}) { return g.value(sql, p).toLongLong(); }

    // Writes a setting only when CONFIG has no row for it under program ZADU. The test is for the
    // row and not for its content, so a value the user has changed, even to an empty one, survives
    // the next run.
    void settingDefault(const QString &section, const QString &key, const QString &value)
    {
        if (count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ?"),
                  {section, key})
            == 0)
            g.WriteSetting(section, key, value);
    }

    // Finds a rights group by name and creates it when there is none, so the same name gives the
    // same id on a second run. Renaming a group in the database makes the next run create it anew.
    qint64 groupId(const QString &name)
    {
        // An invalid variant means that no group has this name; testing for it keeps that case
        // apart from a stored id.
        QVariant id = g.value(QStringLiteral("SELECT GGRUPID FROM GARSONGRUP WHERE GRUPADI = ?"), {name});
        if (!id.isValid()) {
            // RETURNING hands back the key the database gave the new row, so no second query is
            // needed to find it.
            Rows r = g.query(QStringLiteral("INSERT INTO GARSONGRUP (GRUPADI) VALUES (?) RETURNING GGRUPID"), {name});
            id = r.value(0);
        }
        return id.toLongLong();
    }

    // Loads everything but the loyalty and hotel data. passwords maps a waiter code to the
    // password as typed; passwordSettings maps "section|key" to one. Products come before happy
    // hour and delivery, which look up their STOKID, and the discount customers before
    // loadRestaurants and loadDelivery. Most steps leave existing rows alone, but the quick list
    // is set again on each run, so a listed product taken off it by hand returns.
    void load(const QHash<QString, QString> &passwords,
              const QHash<QString, QString> &passwordSettings)
    {
        // Branch, income groups with their VAT rates, product groups.
        if (count(QStringLiteral("SELECT COUNT(*) FROM SUBELER WHERE SUBEID = 1")) == 0)
            g.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, '01', 'MERKEZ')"));
        // These codes are what the gelir field of kProducts refers to. The names pass through
        // fromUtf8 because they hold Turkish letters; fromLatin1 would turn each byte of such a
        // letter into a character of its own.
        for (const auto &[kodu, adi, kdv] :
             {std::tuple {"YY", "YİYECEK", 10.0}, std::tuple {"IC", "İÇECEK", 20.0},
              std::tuple {"AL", "ALKOLLÜ İÇECEK", 20.0}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM GELIRGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(kodu), QString::fromUtf8(adi), kdv});
        // Groups 1 and 2 may be there already, in which case the insert is skipped and their names
        // are put right by the two updates that follow.
        for (const auto &[kodu, adi] :
             {std::pair {"1", "YİYECEK"}, std::pair {"2", "İÇECEK"}, std::pair {"3", "ÇORBALAR"},
              std::pair {"4", "ANA YEMEKLER"}, std::pair {"5", "TATLILAR"},
              std::pair {"6", "ALKOLLÜ İÇECEKLER"}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES (?, "
                                      "?, 'URUN', 1)"),
                       {QString::fromLatin1(kodu), QString::fromUtf8(adi)});
        // The starter data names its two groups without Turkish letters.
        g.exec(QStringLiteral("UPDATE STOKGRUP SET ADI = ? WHERE KODU = '1' AND ADI = 'YIYECEK'"),
               {QStringLiteral("YİYECEK")});
        // The old name in the WHERE clause limits the change to an untouched starter group; one
        // renamed by the user stays as it is.
        g.exec(QStringLiteral("UPDATE STOKGRUP SET ADI = ? WHERE KODU = '2' AND ADI = 'ICECEK'"),
               {QStringLiteral("İÇECEK")});

        // Products; keys from the counter "STOK" as the product screen numbers them.
        TDDSet stok(g, QStringLiteral("STOK"));
        // A condition no row meets: the set opens empty, since it serves only to add products and
        // has no use for the existing list.
        stok.eFilter = QStringLiteral("1=0");
        // A failed open is reported by return value, so it is turned into a SqlFailure here; that
        // carries it to the catch in LoadDemoData and keeps the commit from being reached.
        if (!stok.open())
            throw SqlFailure(QStringLiteral("STOK açılamadı"), QString());
        // A product whose code exists is skipped whole, so a price or name edited since the last
        // run is kept. A deleted demo product comes back.
        for (const DemoProduct &p : kProducts) {
            if (count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KODU = ?"), {QString::fromLatin1(p.kodu)}) != 0)
                continue;
            // Starts a new record; the values set below reach the table with post(). The continue
            // above must stay ahead of this line, or a skipped product would leave a begun record
            // behind.
            stok.insert();
            stok.setValue(QStringLiteral("KODU"), QString::fromLatin1(p.kodu));
            stok.setValue(QStringLiteral("ADI"), QString::fromUtf8(p.adi));
            stok.setValue(QStringLiteral("GRUP"), QString::fromLatin1(p.grup));
            stok.setValue(QStringLiteral("TURU"), QStringLiteral("Mamul"));
            // The price goes in as listed, without conversion; for the two imported drinks SDOVIZ
            // tells which currency it is in.
            stok.setValue(QStringLiteral("SFIYAT1"), p.price);
            stok.setValue(QStringLiteral("GGRUP"), QString::fromLatin1(p.gelir));
            stok.setValue(QStringLiteral("POSTURU"), QString::fromLatin1(p.posturu));
            stok.setValue(QStringLiteral("HYERI"), p.hyeri);
            stok.setValue(QStringLiteral("SERVIS"), p.servis);
            stok.setValue(QStringLiteral("BIRIM"), QStringLiteral("ADET"));
            // Tests the first character, so an empty string leaves SDOVIZ unset and the price
            // counts as lira.
            if (*p.doviz)
                stok.setValue(QStringLiteral("SDOVIZ"), QString::fromLatin1(p.doviz));
            // One product that cannot be stored ends the whole load; its code is put into the
            // message so that the row can be found in kProducts.
            if (!stok.post())
                throw SqlFailure(QStringLiteral("Ürün kaydedilemedi: ") + QString::fromLatin1(p.kodu), QString());
        }
        // The two starter products join their income groups and preparation places, at
        // the prices of the demo's menu.
        g.exec(QStringLiteral(
            "UPDATE STOK SET GGRUP = 'YY', POSTURU = '1', HYERI = 1, SERVIS = 2, BIRIM = 'ADET', "
            "SFIYAT1 = 300 WHERE KODU = '1001' AND GGRUP IS NULL"));
        // GGRUP IS NULL holds only until this statement has run once, since it fills GGRUP itself.
        // A price changed afterwards is therefore not put back to 60.
        g.exec(QStringLiteral(
            "UPDATE STOK SET GGRUP = 'IC', POSTURU = '2', HYERI = 2, SERVIS = 0, BIRIM = 'ADET', "
            "SFIYAT1 = 60 WHERE KODU = '2001' AND GGRUP IS NULL"));

        // Happy hour at the bar of department 01, 17:00 to 19:00 every day: the large beer
        // at a fixed price, the small one at 75 % of its list price.
        settingDefault(QStringLiteral("Urun"),
                       QStringLiteral("01 Nolu Departmanda Happy Hour Uygula"),
                       QStringLiteral("1"));
        // Runs only while HHOUR is empty, so the user's own happy hours are not mixed with these.
        // One of the two values is 0 in each row: the large beer has the fixed price 120, the
        // small one 75 %, which makes 105 of its 140. INSERT ... SELECT takes the STOKID from the
        // product code and adds nothing when the product is missing. The date 1899-12-30 is day
        // zero of the OLE calendar, so the times stand for a bare time of day.
        if (count(QStringLiteral("SELECT COUNT(*) FROM HHOUR")) == 0)
            for (const auto &[kodu, fiyat, oran] :
                 {std::tuple {"6001", 120.0, 0.0}, std::tuple {"6002", 0.0, 75.0}})
                g.exec(QStringLiteral(
                           "INSERT INTO HHOUR (STOKID, DEPART, HFIYAT, HORAN, HBASSAAT, HBITSAAT, "
                           "GUNLER) "
                           "SELECT STOKID, '01', ?, ?, ?, ?, '1234567' FROM STOK WHERE KODU = ?"),
                       {fiyat, oran, QDateTime(QDate(1899, 12, 30), QTime(17, 0)),
                        QDateTime(QDate(1899, 12, 30), QTime(19, 0)), QString::fromLatin1(kodu)});

        // A discount definition the cashier picks by hand on the terminal (10 % on drinks
        // of department 01; its guest group keeps it out of the automatic discounts) and
        // three customers with discount cards valid there.
        if (count(QStringLiteral("SELECT COUNT(*) FROM INDTANIM")) == 0)
            g.exec(QStringLiteral(
                       "INSERT INTO INDTANIM (INDID, INDADI, ACIKLAMA, INDORAN, ONCELIGI, DEPART, "
                       "URUNGRUBU2, "
                       "MISGRUBU, POSIND) VALUES (?, ?, ?, 10, 0, '01', '2', 'OGRENCI,', 1)"),
                   {g.NextCounter(QStringLiteral("INDTANIM")), QStringLiteral("ÖĞRENCİ İNDİRİMİ"),
                    QStringLiteral("İçeceklerde % 10")});
        // Must run before loadRestaurants, which adds customers of its own: after it the table
        // would no longer be empty and these three would be left out. loadDelivery later looks for
        // the first of them by its exact name.
        if (count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI")) == 0)
            for (const auto &[unvan, oran] :
                 {std::pair {"AKIN TEKSTİL", 10}, std::pair {"BORA YAPI", 20},
                  std::pair {"CEREN ECZANESİ", 5}})
                g.exec(QStringLiteral("INSERT INTO MUSTERI (UNVAN, INDORAN, NOTE, IPTAL) VALUES "
                                      "(?, ?, ',01,', 0)"),
                       {QString::fromUtf8(unvan), oran});

        // The quick list, the product page a waiter sees first: the evening's best sellers.
        g.exec(QStringLiteral("UPDATE STOK SET HLISTE = 1 WHERE KODU IN ('1002', '1007', '2002', '2007', '2008', "
                              "'3001', '4001')"));

        // Twenty tables in two halls of department 01; the starter table 01 is the first of SALON.
        g.exec(QStringLiteral("UPDATE MASALAR SET MASAGRUP = 'SALON', XPOS = 20, YPOS = 20 WHERE DEPART = '01' "
                              "AND MASANO = '01' AND MASAGRUP IS NULL"));
        // Numbers 1 to 12 become tables "01" to "12" of SALON, 13 to 20 become "B1" to "B8" of
        // BAHÇE. An existing table keeps its seats and its place on the plan.
        for (int i = 1; i <= 20; ++i) {
            const bool salon = i <= 12;
            // SALON numbers are padded to two digits to agree with the starter table "01"; without
            // the padding table 1 would not be recognised and would be added a second time.
            const QString no = salon ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : QStringLiteral("B%1").arg(i - 12);
            if (count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '01' AND MASANO = ?"), {no}) != 0)
                continue;
            // Position within the hall, counted from 0, so that both halls start at the top left
            // corner. Table 7 has k = 6, and so has "B7".
            const int k = salon ? i - 1 : i - 13;
            // Four tables to a row, 110 apart across and 90 down: k = 6 gives column 2 and row 1,
            // that is XPOS 240 and YPOS 110. In SALON each third table seats six and the others
            // four; BAHÇE tables seat two.
            g.exec(QStringLiteral(
                       "INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS, MASAGRUP) "
                       "VALUES ('01', ?, ?, 0, ?, ?, ?)"),
                   {no, salon ? (i % 3 == 0 ? 6 : 4) : 2, 20 + (k % 4) * 110, 20 + (k / 4) * 90,
                    salon ? QStringLiteral("SALON") : QStringLiteral("BAHÇE")});
        }
        // Payment tills and card types of the payment dialog.
        for (const auto &[kodu, adi, tur, grubu] :
             {std::tuple{"90", "NAKIT KASA", "", ""}, std::tuple{"91", "KREDI KARTI KASA", "", ""},
              std::tuple{"K1", "VISA", "", "KK"}, std::tuple{"K2", "MASTERCARD", "", "KK"}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR, GRUBU) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(kodu), QString::fromLatin1(adi), QString::fromLatin1(tur),
                        QString::fromLatin1(grubu)});
        // Touches department 01 only while its ISLEMTURU is unset, so a type chosen by the user
        // stays.
        g.exec(QStringLiteral("UPDATE DEPART SET ISLEMTURU = 1 WHERE KODU = '01' AND ISLEMTURU IS NULL"));

        // Exchange rates: fixed rates for the prices in foreign currency and the check's
        // currency totals, and the same rates in the rate table for the program date, where
        // the foreign-currency payment reads them.
        settingDefault(QStringLiteral("Adison"),
                       QStringLiteral("Adisyon Kuru Gunluk/Ayın1/Konfig (0,1,2)"),
                       QStringLiteral("2"));
        // Stored as text with the decimal comma, just as the constant is written; only the rate
        // table below needs a number.
        settingDefault(QStringLiteral("Adison"), QStringLiteral("Adisyon USD Kuru"),
                       QString::fromLatin1(kDemoUsdRate));
        settingDefault(QStringLiteral("Adison"), QStringLiteral("Adisyon Euro Kuru"),
                       QString::fromLatin1(kDemoEurRate));
        // Midnight of the program date, not of the computer's clock. The lookup and the insert
        // below use this same value, so the equality test on TARIH finds the row of an earlier run
        // on the same day.
        const QDateTime day(g.ProgramDate(), QTime(0, 0));
        // One row per currency and program date. A run on a later program date adds rows for that
        // day and leaves the older ones; all four rate columns get the same figure.
        for (const auto &[code, text] :
             {std::pair {"USD", kDemoUsdRate}, std::pair {"EURO", kDemoEurRate}}) {
            const double rate
                = QString::fromLatin1(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            if (count(QStringLiteral("SELECT COUNT(*) FROM DOVIZISL WHERE KODU = ? AND TARIH = ?"),
                      {QString::fromLatin1(code), day})
                == 0)
                g.exec(QStringLiteral("INSERT INTO DOVIZISL (KODU, TARIH, KUR1, KUR2, KUR3, KUR4) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {QString::fromLatin1(code), day, rate, rate, rate, rate});
        }

        // Rights groups: waiters may not cancel closed checks, take day-end reports,
        // change prices or leave the program; the cashiers may.
        const qint64 waiters = groupId(QStringLiteral("GARSONLAR"));
        // Both ids are needed twice: for the rights just below and for assigning the staff to
        // their groups further down.
        const qint64 cashiers = groupId(QStringLiteral("KASIYERLER"));
        const char *const guarded[]
            = {"KAPALI CEK IPTAL", "Z RAPORU",        "X RAPORU AL", "FIYAT DEGISTIR",
               "PROGRAM KAPATMA",  "SISTEM MENUSU",   "KASA TOPLAM", "MASA KAPATMA",
               "SATIR IADE IPTAL", "GARSON DEGISTIR", "REZERVASYON", "TERCUME GIR"};
        // Gives each of the twelve operations a row for both groups, 24 in all, with YETKIVAR 0
        // for waiters and 1 for cashiers. A row that exists is kept, so a right granted or
        // withdrawn by hand is not reset.
        for (const char *op : guarded)
            for (const auto &[group, allowed] : {std::pair{waiters, 0}, std::pair{cashiers, 1}})
                if (count(QStringLiteral("SELECT COUNT(*) FROM GARSONGRUPYETKI WHERE GGRUPID = ? AND ISLEMADI = ?"),
                          {group, QString::fromLatin1(op)})
                    == 0)
                    g.exec(QStringLiteral("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (?, ?, ?)"),
                           {group, QString::fromLatin1(op), allowed});

        // Takes the program date, so the stay in house lies around the day the program works with.
        // Both calls stand after the products and the discount customers, which loadDelivery looks
        // up.
        loadRestaurants(day.date());
        loadDelivery();

        // Four waiters and a cashier; 01 to 03 may exist already from the starter data.
        // The serving waiters carry no authority: they are the ones the waiter page and
        // the waiter change list offer. ALI (authority 7, a head waiter) and the cashier
        // log in but are not picked for a check. An earlier demo gave the waiters "3".
        struct Person
        {
            // An empty yetki marks a serving waiter; it also decides below which of the two GYETKI
            // updates runs.
            const char *kodu, *adi, *yetki;
            bool cashier;
        };
        // Works for new and existing staff alike: the insert is skipped for a known code, then
        // each update fills only what is still missing. Name and authority of an existing waiter
        // are thus not overwritten.
        for (const Person &p : {Person{"01", "ALI", "7", false}, Person{"02", "OSMAN", "", false},
                                Person{"03", "AYSE", "", false}, Person{"04", "ZEYNEP", "", false},
                                Person{"09", "SELIN KASIYER", "7", true}}) {
            const QString code = QString::fromLatin1(p.kodu);
            const QString yetki = QString::fromLatin1(p.yetki);
            if (count(QStringLiteral("SELECT COUNT(*) FROM GARSON WHERE GKODU = ?"), {code}) == 0)
                g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GYETKI, NORVA, POS) VALUES (?, ?, ?, 1, 1)"),
                       {code, QString::fromLatin1(p.adi), yetki});
            // A waiter already moved to another group stays there; only one without a group is
            // assigned.
            g.exec(QStringLiteral("UPDATE GARSON SET GGRUPID = ? WHERE GKODU = ? AND GGRUPID IS NULL"),
                   {p.cashier ? cashiers : waiters, code});
            // With an authority, only a NULL is filled. Without one, only the "3" of the earlier
            // demo is cleared; any other value, such as one given by the user, stays.
            if (!yetki.isEmpty())
                g.exec(QStringLiteral("UPDATE GARSON SET GYETKI = ? WHERE GKODU = ? AND GYETKI IS NULL"), {yetki, code});
            else
                g.exec(QStringLiteral("UPDATE GARSON SET GYETKI = '' WHERE GKODU = ? AND GYETKI = '3'"), {code});
            // value() gives an empty string for a code without a password, and the waiter is then
            // left without one. The update also passes over a waiter who already has a hash, so a
            // second run does not bring back the demo password.
            const QString plain = passwords.value(code);
            if (!plain.isEmpty())
                g.exec(QStringLiteral("UPDATE GARSON SET GSIFRE = ? WHERE GKODU = ? AND (GSIFRE IS NULL OR GSIFRE = '')"),
                       {HashSecret(g, plain), code});
        }

        // Department settings and printers that write into files of the terminal home.
        settingDefault(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"));
        settingDefault(QStringLiteral("Adisyon"), QStringLiteral("01 Nolu Departmanda ZURO Aktif"), QStringLiteral("1"));
        // Refers to the branch with SUBEID 1 inserted at the start of load.
        settingDefault(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1"));
        // Refers to the cash till "90" inserted into DEPART above; the two must change together.
        settingDefault(QStringLiteral("POS"), QStringLiteral("POS Kasa Kodu"), QStringLiteral("90"));
        // A product card saved without an income group is still booked: under food.
        settingDefault(QStringLiteral("Adisyon"),
                       QStringLiteral("Gelir Grubu Olmayan Satirlarin Gelir Grubu"),
                       QStringLiteral("YY"));
        settingDefault(QStringLiteral("Gorunum"), QStringLiteral("Salon Menu Garson Tabini Goster"), QStringLiteral("1"));
        settingDefault(QStringLiteral("Gorunum"), QStringLiteral("Satir Tutar Gorunsun"), QStringLiteral("1"));
        // A restaurant takes cash checks at the counter and gives discounts and service.
        settingDefault(QStringLiteral("Sistem"), QStringLiteral("Cash Adisyon Paneli Aktif"),
                       QStringLiteral("1"));
        settingDefault(QStringLiteral("Gorunum"), QStringLiteral("Indirim ve Servis Devrede"),
                       QStringLiteral("1"));
        // A sent line may still be given free or repriced (by those with the right).
        settingDefault(QStringLiteral("Adisyon"),
                       QStringLiteral("Siparisi Verilen Urunun Fiyati Degisebilsin"),
                       QStringLiteral("1"));
        // Order tickets go to the kitchen and bar printers.
        settingDefault(QStringLiteral("Siparis"), QStringLiteral("Siparis Cıktıları Verilsin"),
                       QStringLiteral("1"));

        // The passwords of the demo, each stored in the slow password form.
        for (auto it = passwordSettings.cbegin(); it != passwordSettings.cend(); ++it) {
            // The map key is cut at its first bar: "ZURO|X Raporu" gives section "ZURO" and key "X
            // Raporu".
            const QString section = it.key().section(QLatin1Char('|'), 0, 0);
            // Without an end index this takes everything after the first bar, so a setting's key
            // may itself contain one.
            const QString key = it.key().section(QLatin1Char('|'), 1);
            // A system password given to InitializeDatabase is stored before the demo is loaded,
            // so settingDefault finds it and the demo's own is not written. The hash is an
            // argument and is therefore worked out even when the setting exists.
            settingDefault(section, key, HashPassword(g, it.value()));
        }
        const QString dir = g.homePath(QStringLiteral("Yazici"));
        // Creates the parent folders too and succeeds when the folder exists. It lies outside the
        // database, so it remains even when the transaction is not committed.
        QDir().mkpath(dir);
        const QString section = QStringLiteral("Yazici Ayarlari");
        const QString check = QStringLiteral("file:") + dir + QStringLiteral("/adisyon.txt");
        // This key and the next differ only in the dotless ı. To CONFIG they are two settings, so
        // both are written with the same file, and a lookup under either spelling finds it.
        settingDefault(section, QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"), check);
        settingDefault(section, QStringLiteral("01 Nolu Departman Adisyon Yazicisi"), check);
        settingDefault(section, QStringLiteral("01 Nolu Departman Fatura Yazıcısı"),
                       QStringLiteral("file:") + dir + QStringLiteral("/fatura.txt"));
        // The printer group numbers follow HYERI of the products: 1 writes to the kitchen's file,
        // 2 to the bar's.
        settingDefault(section, QStringLiteral("01 Nolu Departman 1.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/mutfak.txt"));
        settingDefault(section, QStringLiteral("01 Nolu Departman 2.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/bar.txt"));
        // The X and Z reports go to a file of their own rather than the system's default
        // printer, which a demo machine may not have.
        settingDefault(QStringLiteral("X Raporu"), QStringLiteral("Varsayilan Yazici Kullan"),
                       QStringLiteral("0"));
        settingDefault(QStringLiteral("X Raporu"), QStringLiteral("Z Raporu Yazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/rapor.txt"));
    }

    // Two à-la-carte restaurants of the hotel with their tables and menus, a guest in
    // house and two customers, so that the reservation rack has something to book.
    void loadRestaurants(const QDate &today)
    {
        // Source row for RESTTANIM and RESTMASA. The figures agree with each other: 10 tables of 4
        // seats make the capacity 40, 6 of 4 make 24; a change to one calls for a change to the
        // others.
        struct Rest
        {
            const char *name;
            int capacity, tables, seats, order;
            const char *menu;
        };
        for (const Rest &r :
             {Rest {"BALIK RESTORAN", 40, 10, 4, 1, "Levrek Izgara, Roka Salatası, İrmik Helvası"},
              Rest {"ITALYAN RESTORAN", 24, 6, 4, 2, "Lazanya, Sezar Salata, Tiramisu"}}) {
            const QString name = QString::fromUtf8(r.name);
            // The name is the key of a demo restaurant: one renamed by the user is no longer found
            // and is created again.
            if (count(QStringLiteral("SELECT COUNT(*) FROM RESTTANIM WHERE RESTADI = ?"), {name})
                == 0) {
                // One text serves all seven weekdays. A day without a menu text takes no booking,
                // so an empty MENU column would close that weekday for the demo; KAPALIGUN 0
                // likewise leaves no closed day.
                const QString menu = QString::fromUtf8(r.menu);
                g.exec(QStringLiteral(
                           "INSERT INTO RESTTANIM (RESTADI, TKISI, TMASA, AKTIF, KAPALIGUN, SIRA, "
                           "CCKKABUL, MENU1, MENU2, MENU3, MENU4, MENU5, MENU6, MENU7) "
                           "VALUES (?, ?, ?, 1, 0, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
                       {name, r.capacity, r.tables, r.order, menu, menu, menu, menu, menu, menu,
                        menu});
            }
            // Read back after the insert, so the id is at hand for a new and for an existing
            // restaurant, and missing tables are added to either. count() serves here to fetch the
            // key, not to count.
            const qint64 id
                = count(QStringLiteral("SELECT RESTID FROM RESTTANIM WHERE RESTADI = ?"), {name});
            // These table numbers have no leading zero, "1" to "10", unlike those of MASALAR. The
            // test and the insert must use the same form, or each run would add the tables again.
            for (int t = 1; t <= r.tables; ++t)
                if (count(QStringLiteral(
                              "SELECT COUNT(*) FROM RESTMASA WHERE SALONID = ? AND MASANO = ?"),
                          {id, QString::number(t)})
                    == 0)
                    g.exec(QStringLiteral(
                               "INSERT INTO RESTMASA (SALONID, MASANO, KISIS) VALUES (?, ?, ?)"),
                           {id, QString::number(t), r.seats});
        }
        // The stay runs from two days before the program date to five days after it, with two
        // persons and one child. It is written once: a later run finds KNO 5001 and does not move
        // the dates.
        if (count(QStringLiteral("SELECT COUNT(*) FROM RES WHERE KNO = 5001"), {}) == 0)
            g.exec(
                QStringLiteral(
                    "INSERT INTO RES (KNO, DURUM, ODANO, MADI1, KISI, EK, COCUK, COCUK2, CITARIHI, "
                    "COUTTARIHI) VALUES (5001, 'I', '204', 'MEHMET DEMİR', 2, 0, 1, 0, ?, ?)"),
                {QDateTime(today.addDays(-2), QTime(0, 0)),
                 QDateTime(today.addDays(5), QTime(0, 0))});
        // Customers a booking may name; the database numbers them.
        for (const char *name : {"ÖZTÜRK TURİZM", "KAYA AİLESİ"})
            if (count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE UNVAN = ?"),
                      {QString::fromUtf8(name)})
                == 0)
                g.exec(QStringLiteral("INSERT INTO MUSTERI (UNVAN, IPTAL) VALUES (?, 0)"),
                       {QString::fromUtf8(name)});
    }

    // The delivery department "05" with its PAKET tables, three telephone customers and a
    // courier, and caller ID on (the modem's port is a terminal setting, see README).
    void loadDelivery()
    {
        if (count(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE KODU = '05'")) == 0)
            g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR) VALUES ('05', 'PAKET SERVIS', 'B')"));
        // Tables "PAKET01" to "PAKET06" in a single row, with XPOS from 20 to 570.
        for (int i = 1; i <= 6; ++i) {
            const QString no = QStringLiteral("PAKET%1").arg(i, 2, 10, QLatin1Char('0'));
            if (count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '05' AND MASANO = ?"), {no}) == 0)
                g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS, MASAGRUP) "
                                      "VALUES ('05', ?, 1, 0, ?, 20, 'PAKET')"),
                       {no, 20 + (i - 1) * 110});
        }
        // Row for MVX_CARI with a fixed id, by which a later run recognises the customer.
        struct Customer
        {
            qint64 id;
            const char *kodu, *unvani, *adres1, *adres2, *tel1, *tel2;
        };
        // The samples differ in where the telephone number stands: in both KODU and TEL1, in TEL1
        // alone, or in TEL2 alone. Keep that spread when changing them, so that a caller can be
        // tried against each place.
        for (const Customer &c :
             {Customer {7001, "05321234567", "AHMET YILMAZ", "Atatürk Cad. No: 12 D: 4", "Kadıköy / İstanbul",
                        "05321234567", ""},
              Customer {7002, "C7002", "ELİF DEMİR", "Bağdat Cad. No: 210", "Suadiye / İstanbul", "02163334455",
                        ""},
              Customer {7003, "C7003", "MEHMET KAYA", "Moda Cad. No: 5", "Kadıköy / İstanbul", "",
                        "05429876543"}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = ?"), {c.id}) == 0)
                g.exec(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADRES1, ADRES2, TEL1, TEL2, TIP) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, 'CARI')"),
                       {c.id, QString::fromUtf8(c.kodu), QString::fromUtf8(c.unvani), QString::fromUtf8(c.adres1),
                        QString::fromUtf8(c.adres2), QString::fromUtf8(c.tel1), QString::fromUtf8(c.tel2)});
        // The courier drives; he does not log in and serves no table (an authority keeps him
        // off the waiter page).
        if (count(QStringLiteral("SELECT COUNT(*) FROM GARSON WHERE GKODU = '05'")) == 0)
            g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GYETKI, NORVA, POS) "
                                  "VALUES ('05', 'KURYE MURAT', '1', 0, 0)"));
        // A customer of the till's own account list with two transactions: a delivery
        // paid on account (its check in the archive) and a payment against it. The
        // discount customer AKIN TEKSTİL gets the account code.
        if (count(QStringLiteral("SELECT COUNT(*) FROM MUSTERI WHERE KODU = 'M1001'")) == 0
            && count(QStringLiteral("SELECT COUNT(*) FROM MUSTISL WHERE KODU = 'M1001'")) == 0) {
            // The date counts back from the program date: the delivery lies 45 days before it and
            // the payment, seven days later, 38 days before it.
            const QDateTime at(g.ProgramDate().addDays(-45), QTime(20, 15));
            // The counter value is raised by five million: a counter of 123 gives 5000123. The
            // lines and the account entry below carry this same number, which ties them to the
            // check.
            const qint64 fis = 5 * 1000000 + g.NextCounter(QStringLiteral("ADISYON"));
            // The products were stored earlier in load, so their ids can be read here. They are
            // looked up by code because the STOKID comes from a counter and is not known
            // beforehand.
            const qint64 kebap
                = g.value(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = '4001'"))
                      .toLongLong();
            const qint64 juice
                = g.value(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = '2005'"))
                      .toLongLong();
            // BAS and BITIS in the order of the placeholders. The period starts on the day of the
            // delivery and lasts 365 days, so it still has 320 days to run on the program date.
            const QVariantList period {QDateTime(at.date(), QTime(0, 0)),
                                       QDateTime(at.date().addDays(365), QTime(0, 0))};
            const QString name = QStringLiteral("AKIN TEKSTİL");
            // exec gives the number of rows changed. When it is 0, because the discount customer
            // was renamed, deleted or has another code, a new customer gets the account code
            // instead. The name comes last in this statement and first in the insert, hence the
            // two ways of joining the lists.
            if (g.exec(QStringLiteral("UPDATE MUSTERI SET KODU = 'M1001', TUR = 'SATIS', BAS = ?, "
                                      "BITIS = ? WHERE UNVAN = ? AND KODU IS NULL"),
                       period + QVariantList {name})
                == 0)
                g.exec(QStringLiteral("INSERT INTO MUSTERI (KODU, UNVAN, TUR, BAS, BITIS, IPTAL) "
                                      "VALUES ('M1001', ?, 'SATIS', ?, ?, 0)"),
                       QVariantList {name} + period);
            // TOPLAM and OACIK are equal because the whole amount went on account. 1080 is the sum
            // of the two lines below, 2 × 450 + 2 × 90; a changed quantity or price must be
            // carried into both figures and into the debit.
            g.exec(QStringLiteral(
                       "INSERT INTO FISARSIV (FISCOUNTER, DEPKODU, MASANO, TARIH, ASAATI, "
                       "KISI, GARSONKODU, MUSTERIKODU, TOPLAM, OACIK, TUR) "
                       "VALUES (?, '05', 'ZPAKET01', ?, ?, 1, '01', 'M1001', ?, ?, 'SATIS')"),
                   {fis, QDateTime(at.date(), QTime(0, 0)), at, 1080.0, 1080.0});
            // The price is written out, not read from STOK, so the archived check stays at 1080
            // whatever the product costs now.
            g.exec(
                QStringLiteral("INSERT INTO FSSTRARV (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, SIP) "
                               "VALUES (?, ?, 2, 450, 1)"),
                {fis, kebap});
            g.exec(
                QStringLiteral("INSERT INTO FSSTRARV (FISCOUNTER, STOKID, ADET, BIRIMFIYAT, SIP) "
                               "VALUES (?, ?, 2, 90, 1)"),
                {fis, juice});
            // The debit side of the delivery; ACOUNTER holds the number of the archived check, so
            // the entry can be traced to its lines.
            g.exec(QStringLiteral(
                       "INSERT INTO MUSTISL (KODU, TARIH, DEPT, ENO, BORC, ALACAK, ACOUNTER) "
                       "VALUES ('M1001', ?, '05', 'ACIK', ?, 0, ?)"),
                   {QDateTime(at.date(), QTime(0, 0)), 1080.0, fis});
            // The payment against it, without a check of its own. 1080 debit less 400 credit
            // leaves 680 open on the account.
            g.exec(QStringLiteral("INSERT INTO MUSTISL (KODU, TARIH, DEPT, ENO, BORC, ALACAK) "
                                  "VALUES ('M1001', ?, 'KASA', 'NAKIT', 0, 400)"),
                   {QDateTime(at.date().addDays(7), QTime(0, 0))});
        }
        settingDefault(QStringLiteral("CallerID"), QStringLiteral("Caller ID Aktif"), QStringLiteral("1"));
        // Names the department inserted at the top of this method; the code must be the same in
        // both places and in the printer keys below.
        settingDefault(QStringLiteral("Paket"), QStringLiteral("Paket Departman Kodu"), QStringLiteral("05"));
        // The delivery checks print where the restaurant's do; the kitchen is the same.
        const QString dir = g.homePath(QStringLiteral("Yazici"));
        // load calls this method before it makes the folder for its own printers, so the folder
        // has to be made here too.
        QDir().mkpath(dir);
        const QString section = QStringLiteral("Yazici Ayarlari");
        const QString check = QStringLiteral("file:") + dir + QStringLiteral("/adisyon.txt");
        // Both spellings of the key again, with and without the dotless ı. The literals are plain
        // char arrays, so fromUtf8 is needed to keep that letter.
        for (const char *key : {"05 Nolu Departman Adisyon Yazıcısı", "05 Nolu Departman Adisyon Yazicisi"})
            settingDefault(section, QString::fromUtf8(key), check);
        settingDefault(section, QStringLiteral("05 Nolu Departman Fatura Yazıcısı"),
                       QStringLiteral("file:") + dir + QStringLiteral("/fatura.txt"));
        settingDefault(section, QStringLiteral("05 Nolu Departman 1.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/mutfak.txt"));
        settingDefault(section, QStringLiteral("05 Nolu Departman 2.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/bar.txt"));
    }

    // Borrowed, not owned: the gateway must outlive the loader, which LoadDemoData ensures by
    // using a temporary Loader within its own call.
    Gateway &g;
};

} // namespace

// Builds the table of demo logins, waiter code to password as typed. InitializeDatabase lays the
// passwords given at setup over it, code by code, and hands the result to LoadDemoData, which
// stores only hashes. The codes must match those of the staff list in Loader::load: a code missing
// here leaves that waiter without a demo password.
QHash<QString, QString> DemoLogins()
{
    return {{QStringLiteral("01"), QStringLiteral("1111")},
            {QStringLiteral("02"), QStringLiteral("2222")},
            {QStringLiteral("03"), QStringLiteral("3333")},
            {QStringLiteral("04"), QStringLiteral("4444")},
            {QStringLiteral("09"), QStringLiteral("9999")}};
}

// Builds the password settings of the demo with keys of the form "section|key". Loader::load
// splits them at the first bar, so a section name must not contain one, and writes a hash only
// where the setting does not exist yet.
QHash<QString, QString> DemoPasswordSettings()
{
    return {{QStringLiteral("Sistem|Sistem Şifresi"), QStringLiteral("1234")},
            {QStringLiteral("Sistem|Z Raporu Şifresi"), QStringLiteral("753")},
            {QStringLiteral("ZURO|X Raporu"), QStringLiteral("100")},
            {QStringLiteral("ZURO|X Raporu Sadece Fişli"), QStringLiteral("200")}};
}

// Runs all demo loaders inside one transaction and reports success as a bool. InitializeDatabase
// calls it after the tables and the starter data are in place, which the updates of starter rows
// in Loader::load build on. Only a SqlFailure becomes false with a message; any other exception
// passes through to the caller.
bool LoadDemoData(Gateway &g, const QHash<QString, QString> &waiterPasswords, QString *error)
{
    try {
        // Declared inside the try block, so on a failure it is destroyed before the handler runs,
        // without commit having been called.
        Transaction t(g);
        // Runs first, so that the loyalty and hotel loaders start from a database that already has
        // its products, customers and staff.
        Loader(g).load(waiterPasswords, DemoPasswordSettings());
        LoadLoyaltyDemo(g);
        LoadHotelDemoData(g, g.ProgramDate());
        // Reached only when all three loaders have returned without a failure; a new loader
        // belongs above this line.
        t.commit();
    } catch (const SqlFailure &e) {
        // The caller may pass a null pointer when it does not want the text. The failed statement
        // is added to the message, since with this many inserts the message alone would hardly
        // tell which one it was.
        if (error)
            *error = e.message() + QLatin1Char(' ') + e.statement();
        return false;
    }
    return true;
}

} // namespace zadu
