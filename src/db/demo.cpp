/*
 * Fills a database with demonstration data for a restaurant: branch, product groups, products,
 * tables, payment tills, rights, staff and default settings. LoadDemoData opens a transaction,
 * lets Loader::load write everything step by step through one Gateway, and commits at the end. The
 * inserting steps look for a row by its code or name first, so a second run adds what is absent
 * instead of making duplicates. Failures travel as SqlFailure up to LoadDemoData, which turns them
 * into a false result and an error text. DemoLogins returns a password map in the shape load()
 * expects, keyed by staff code.
 */
#include "demo.h"
#include "ddset.h"
#include "gateway.h"
#include "secrets.h"

#include <QDir>

namespace zadu {

namespace {

// One row of the constant table below. The texts are plain literals that load() converts with
// fromLatin1, so a name with letters outside Latin-1 would arrive garbled in the database.
struct DemoProduct
{
    // The group and product codes are the keys that tie a row to the database: grup has to be one
    // of the STOKGRUP codes that load() creates, and kodu decides whether the product is already
    // there.
    const char *grup, *kodu, *adi;
    double price;
    const char *gelir;   // income group
    const char *posturu; // "1" food, "2" beverage
    int hyeri;           // preparation place: 1 kitchen, 2 bar
    int servis;          // course
};

// Six groups, 58 products; the starter products 1001 HAMBURGER and 2001 COLA make sixty.
const DemoProduct kProducts[] = {
    {"1", "1002", "CHEESEBURGER", 6.5, "YY", "1", 1, 2},
    {"1", "1003", "TOST", 3.5, "YY", "1", 1, 1},
    {"1", "1004", "PATATES KIZARTMASI", 3, "YY", "1", 1, 1},
    {"1", "1005", "TAVUK KANAT", 7, "YY", "1", 1, 2},
    {"1", "1006", "PIZZA MARGARITA", 9, "YY", "1", 1, 2},
    {"1", "1007", "LAHMACUN", 4, "YY", "1", 1, 2},
    {"1", "1008", "PIDE KIYMALI", 6, "YY", "1", 1, 2},
    {"1", "1009", "COBAN SALATA", 4, "YY", "1", 1, 1},
    {"1", "1010", "SEZAR SALATA", 6, "YY", "1", 1, 1},
    {"2", "2002", "AYRAN", 1.5, "IC", "2", 2, 0},
    {"2", "2003", "SU", 1, "IC", "2", 2, 0},
    {"2", "2004", "MADEN SUYU", 1.5, "IC", "2", 2, 0},
    {"2", "2005", "PORTAKAL SUYU", 3, "IC", "2", 2, 0},
    {"2", "2006", "LIMONATA", 2.5, "IC", "2", 2, 0},
    {"2", "2007", "CAY", 1, "IC", "2", 2, 0},
    {"2", "2008", "TURK KAHVESI", 2.5, "IC", "2", 2, 0},
    {"2", "2009", "ESPRESSO", 2.5, "IC", "2", 2, 0},
    {"2", "2010", "CAPPUCCINO", 3.5, "IC", "2", 2, 0},
    {"2", "2011", "ICE TEA", 2.5, "IC", "2", 2, 0},
    {"3", "3001", "MERCIMEK CORBASI", 3, "YY", "1", 1, 1},
    {"3", "3002", "EZOGELIN CORBASI", 3, "YY", "1", 1, 1},
    {"3", "3003", "DOMATES CORBASI", 3, "YY", "1", 1, 1},
    {"3", "3004", "TAVUK SUYU CORBA", 3.5, "YY", "1", 1, 1},
    {"3", "3005", "YAYLA CORBASI", 3, "YY", "1", 1, 1},
    {"3", "3006", "ISKEMBE CORBASI", 4, "YY", "1", 1, 1},
    {"3", "3007", "MANTAR CORBASI", 3.5, "YY", "1", 1, 1},
    {"3", "3008", "BALIK CORBASI", 4.5, "YY", "1", 1, 1},
    {"3", "3009", "SEHRIYE CORBASI", 3, "YY", "1", 1, 1},
    {"4", "4001", "ADANA KEBAP", 12, "YY", "1", 1, 2},
    {"4", "4002", "URFA KEBAP", 12, "YY", "1", 1, 2},
    {"4", "4003", "ISKENDER", 14, "YY", "1", 1, 2},
    {"4", "4004", "KOFTE", 10, "YY", "1", 1, 2},
    {"4", "4005", "TAVUK SIS", 10, "YY", "1", 1, 2},
    {"4", "4006", "KUZU PIRZOLA", 18, "YY", "1", 1, 2},
    {"4", "4007", "LEVREK IZGARA", 16, "YY", "1", 1, 2},
    {"4", "4008", "KARISIK IZGARA", 20, "YY", "1", 1, 2},
    {"4", "4009", "MANTI", 9, "YY", "1", 1, 2},
    {"4", "4010", "TAVUK SNITZEL", 11, "YY", "1", 1, 2},
    {"5", "5001", "BAKLAVA", 5, "YY", "1", 1, 3},
    {"5", "5002", "KUNEFE", 6, "YY", "1", 1, 3},
    {"5", "5003", "SUTLAC", 3.5, "YY", "1", 1, 3},
    {"5", "5004", "KAZANDIBI", 3.5, "YY", "1", 1, 3},
    {"5", "5005", "DONDURMA", 3, "YY", "1", 1, 3},
    {"5", "5006", "CHEESECAKE", 5, "YY", "1", 1, 3},
    {"5", "5007", "TIRAMISU", 5, "YY", "1", 1, 3},
    {"5", "5008", "MEYVE TABAGI", 6, "YY", "1", 1, 3},
    {"5", "5009", "PROFITEROL", 4.5, "YY", "1", 1, 3},
    {"6", "6001", "BIRA 50 CL", 4, "AL", "2", 2, 0},
    {"6", "6002", "BIRA 33 CL", 3, "AL", "2", 2, 0},
    {"6", "6003", "RAKI TEK", 5, "AL", "2", 2, 0},
    {"6", "6004", "RAKI DUBLE", 9, "AL", "2", 2, 0},
    {"6", "6005", "SARAP KADEH KIRMIZI", 5, "AL", "2", 2, 0},
    {"6", "6006", "SARAP KADEH BEYAZ", 5, "AL", "2", 2, 0},
    {"6", "6007", "SARAP SISE", 25, "AL", "2", 2, 0},
    {"6", "6008", "VISKI", 8, "AL", "2", 2, 0},
    {"6", "6009", "VOTKA", 6, "AL", "2", 2, 0},
    {"6", "6010", "COKTEYL", 9, "AL", "2", 2, 0},
    {"6", "6011", "CIN TONIK", 8, "AL", "2", 2, 0},
};

// Holds the steps of one load. It opens no transaction of its own, so its statements belong to
// whatever transaction the caller has started on the same Gateway.
class Loader
{
public:
    // Keeps only a reference, so the Gateway must outlive the Loader.
    explicit Loader(Gateway &g)
        : g(g)
    {
    }

    // Reads the first value of a query as a number, with p bound to the question marks in order.
    // An invalid or non-numeric value converts to 0, which the callers treat as "not there yet".
    qint64 count(const QString &sql, const QVariantList &p = {}) { return g.value(sql, p).toLongLong(); }

    // Writes a setting only when its row is absent. The test counts rows and does not look at the
    // value, so a setting that somebody has changed, or emptied on purpose, survives another load.
    void settingDefault(const QString &section, const QString &key, const QString &value)
    {
        // The lookup is tied to PROGNAME 'ZADU'; a row with the same section and key under another
        // program name does not count as present.
        if (count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME = 'ZADU' AND SECTIONSTR = ? AND KEYNAME = ?"),
                  {section, key})
            == 0)
            g.WriteSetting(section, key, value);
    }

    // Finds a rights group by name or creates it, and returns its key either way. The name is the
    // only link, so a group renamed in the database is created afresh on the next load.
    qint64 groupId(const QString &name)
    {
        QVariant id = g.value(QStringLiteral("SELECT GGRUPID FROM GARSONGRUP WHERE GRUPADI = ?"), {name});
        if (!id.isValid()) {
            // RETURNING hands back the generated key from the insert itself, so no second query
            // has to find the new row.
            Rows r = g.query(QStringLiteral("INSERT INTO GARSONGRUP (GRUPADI) VALUES (?) RETURNING GGRUPID"), {name});
            id = r.value(0);
        }
        return id.toLongLong();
    }

    // Runs all steps in order. The order matters for the staff, who need the keys of the rights
    // groups created before them. passwords maps a staff code to a plain password; a code that is
    // absent from it leaves that person's password untouched. A failing step throws and the later
    // ones do not run.
    void load(const QHash<QString, QString> &passwords)
    {
        // Branch, income groups with their VAT rates, product groups.
        if (count(QStringLiteral("SELECT COUNT(*) FROM SUBELER WHERE SUBEID = 1")) == 0)
            g.exec(QStringLiteral("INSERT INTO SUBELER (SUBEID, SUBEKODU, SUBEADI) VALUES (1, '01', 'MERKEZ')"));
        // The codes YY, IC and AL are the ones the products carry as their income group, so a code
        // changed here must change in kProducts and in the two UPDATE statements for the starter
        // products as well. A group that exists keeps its own VAT rate.
        for (const auto &[kodu, adi, kdv] : {std::tuple{"YY", "YIYECEK", 10.0}, std::tuple{"IC", "ICECEK", 20.0},
                                             std::tuple{"AL", "ALKOLLU ICECEK", 20.0}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM GELIRGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO GELIRGRUP (KODU, ADI, KDV) VALUES (?, ?, ?)"),
                       {QString::fromLatin1(kodu), QString::fromLatin1(adi), kdv});
        // These codes are the first column of kProducts. A new product group needs an entry here,
        // or its products point to a group that has no row.
        for (const auto &[kodu, adi] : {std::pair{"1", "YIYECEK"}, std::pair{"2", "ICECEK"}, std::pair{"3", "CORBALAR"},
                                        std::pair{"4", "ANA YEMEKLER"}, std::pair{"5", "TATLILAR"},
                                        std::pair{"6", "ALKOLLU ICECEKLER"}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM STOKGRUP WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO STOKGRUP (KODU, ADI, TURU, POSAKTIF) VALUES (?, ?, 'URUN', 1)"),
                       {QString::fromLatin1(kodu), QString::fromLatin1(adi)});

        // Products; keys from the counter "STOK" as the product screen numbers them.
        TDDSet stok(g, QStringLiteral("STOK"));
        // The condition holds for no row, so existing products are not fetched; the data set
        // serves only to append new ones.
        stok.eFilter = QStringLiteral("1=0");
        // open() and post() report failure by their result and not by an exception. Throwing here
        // puts them on the same path as a failed statement, so the load ends without a commit.
        if (!stok.open())
            throw SqlFailure(QStringLiteral("STOK açılamadı"), QString());
        for (const DemoProduct &p : kProducts) {
            // A product that exists under this code is skipped as a whole, so a price or name
            // changed by the user stays as it is.
            if (count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KODU = ?"), {QString::fromLatin1(p.kodu)}) != 0)
                continue;
            // Starts a new record; the setValue calls fill it and post() stores it. No key is set
            // here, because it comes from the counter.
            stok.insert();
            stok.setValue(QStringLiteral("KODU"), QString::fromLatin1(p.kodu));
            stok.setValue(QStringLiteral("ADI"), QString::fromLatin1(p.adi));
            stok.setValue(QStringLiteral("GRUP"), QString::fromLatin1(p.grup));
            stok.setValue(QStringLiteral("TURU"), QStringLiteral("Mamul"));
            stok.setValue(QStringLiteral("SFIYAT1"), p.price);
            stok.setValue(QStringLiteral("GGRUP"), QString::fromLatin1(p.gelir));
            stok.setValue(QStringLiteral("POSTURU"), QString::fromLatin1(p.posturu));
            stok.setValue(QStringLiteral("HYERI"), p.hyeri);
            stok.setValue(QStringLiteral("SERVIS"), p.servis);
            stok.setValue(QStringLiteral("BIRIM"), QStringLiteral("ADET"));
            // The message names the product code, since the exception carries no statement text
            // that could show which row failed.
            if (!stok.post())
                throw SqlFailure(QStringLiteral("Ürün kaydedilemedi: ") + QString::fromLatin1(p.kodu), QString());
        }
        // The two starter products join their income groups and preparation places.
        g.exec(QStringLiteral("UPDATE STOK SET GGRUP = 'YY', POSTURU = '1', HYERI = 1, SERVIS = 2, BIRIM = 'ADET' "
                              "WHERE KODU = '1001' AND GGRUP IS NULL"));
        // GGRUP IS NULL marks a starter product that has not been set up yet. Once the group is
        // filled, later loads leave the whole row alone, including a course or preparation place
        // changed since.
        g.exec(QStringLiteral("UPDATE STOK SET GGRUP = 'IC', POSTURU = '2', HYERI = 2, SERVIS = 0, BIRIM = 'ADET' "
                              "WHERE KODU = '2001' AND GGRUP IS NULL"));

        // The quick list, the product page a waiter sees first: the evening's best sellers.
        g.exec(QStringLiteral("UPDATE STOK SET HLISTE = 1 WHERE KODU IN ('1002', '1007', '2002', '2007', '2008', "
                              "'3001', '4001')"));

        // Twenty tables in two halls of department 01; the starter table 01 is the first of SALON.
        g.exec(QStringLiteral("UPDATE MASALAR SET MASAGRUP = 'SALON', XPOS = 20, YPOS = 20 WHERE DEPART = '01' "
                              "AND MASANO = '01' AND MASAGRUP IS NULL"));
        // Numbers 1 to 12 belong to SALON and 13 to 20 to BAHCE, which gives twelve and eight
        // tables.
        for (int i = 1; i <= 20; ++i) {
            const bool salon = i <= 12;
            // SALON numbers are padded to two digits, so 7 becomes "07" and fits the starter table
            // "01". BAHCE starts again from one: 13 becomes "B1" and 20 becomes "B8".
            const QString no = salon ? QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : QStringLiteral("B%1").arg(i - 12);
            if (count(QStringLiteral("SELECT COUNT(*) FROM MASALAR WHERE DEPART = '01' AND MASANO = ?"), {no}) != 0)
                continue;
            // Position within the hall, counted from zero, so that each hall begins its own grid
            // at the top left.
            const int k = salon ? i - 1 : i - 13;
            // Tables stand four to a row, 110 apart across and 90 apart down, from 20,20. For i =
            // 6, k is 5, so XPOS is 20 + 1 * 110 = 130 and YPOS is 20 + 1 * 90 = 110. Every third
            // SALON table seats 6, the others 4, and BAHCE tables seat 2.
            g.exec(QStringLiteral("INSERT INTO MASALAR (DEPART, MASANO, KISIS, STATU, XPOS, YPOS, MASAGRUP) "
                                  "VALUES ('01', ?, ?, 0, ?, ?, ?)"),
                   {no, salon ? (i % 3 == 0 ? 6 : 4) : 2, 20 + (k % 4) * 110, 20 + (k / 4) * 90,
                    salon ? QStringLiteral("SALON") : QStringLiteral("BAHCE")});
        }
        // Payment tills and card types of the payment dialog.
        for (const auto &[kodu, adi, tur, grubu] :
             {std::tuple{"90", "NAKIT KASA", "", ""}, std::tuple{"91", "KREDI KARTI KASA", "", ""},
              std::tuple{"K1", "VISA", "", "KK"}, std::tuple{"K2", "MASTERCARD", "", "KK"}})
            if (count(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE KODU = ?"), {QString::fromLatin1(kodu)}) == 0)
                g.exec(QStringLiteral("INSERT INTO DEPART (KODU, ADI, TUR, GRUBU) VALUES (?, ?, ?, ?)"),
                       {QString::fromLatin1(kodu), QString::fromLatin1(adi), QString::fromLatin1(tur),
                        QString::fromLatin1(grubu)});
        // Touches department 01 only while the field is NULL, so a value chosen later is kept.
        g.exec(QStringLiteral("UPDATE DEPART SET ISLEMTURU = 1 WHERE KODU = '01' AND ISLEMTURU IS NULL"));

        // Rights groups: waiters may not cancel closed checks, take day-end reports,
        // change prices or leave the program; the cashiers may.
        const qint64 waiters = groupId(QStringLiteral("GARSONLAR"));
        const qint64 cashiers = groupId(QStringLiteral("KASIYERLER"));
        // These texts are stored in ISLEMADI as they stand and are also what the existence test
        // compares. A text changed here therefore adds a new row on the next load and leaves the
        // old one behind.
        const char *const guarded[] = {"KAPALI CEK IPTAL", "Z RAPORU", "X RAPORU AL", "FIYAT DEGISTIR",
                                       "PROGRAM KAPATMA", "SISTEM MENUSU", "KASA TOPLAM", "MASA KAPATMA",
                                       "SATIR IADE IPTAL", "GARSON DEGISTIR"};
        // Writes one row per operation and group, with 0 for waiters and 1 for cashiers: ten
        // operations give twenty rows in an empty table. A right that was changed by hand is found
        // by the count and not reset.
        for (const char *op : guarded)
            for (const auto &[group, allowed] : {std::pair{waiters, 0}, std::pair{cashiers, 1}})
                if (count(QStringLiteral("SELECT COUNT(*) FROM GARSONGRUPYETKI WHERE GGRUPID = ? AND ISLEMADI = ?"),
                          {group, QString::fromLatin1(op)})
                    == 0)
                    g.exec(QStringLiteral("INSERT INTO GARSONGRUPYETKI (GGRUPID, ISLEMADI, YETKIVAR) VALUES (?, ?, ?)"),
                           {group, QString::fromLatin1(op), allowed});

        // Four waiters and a cashier; 01 to 03 may exist already from the starter data.
        // The serving waiters carry no authority: they are the ones the waiter page and
        // the waiter change list offer. ALI (authority 7, a head waiter) and the cashier
        // log in but are not picked for a check. An earlier demo gave the waiters "3".
        struct Person
        {
            const char *kodu, *adi, *yetki;
            // Chooses the rights group below; the authority in yetki is a separate field and does
            // not follow from it.
            bool cashier;
        };
        for (const Person &p : {Person{"01", "ALI", "7", false}, Person{"02", "OSMAN", "", false},
                                Person{"03", "AYSE", "", false}, Person{"04", "ZEYNEP", "", false},
                                Person{"09", "SELIN KASIYER", "7", true}}) {
            const QString code = QString::fromLatin1(p.kodu);
            const QString yetki = QString::fromLatin1(p.yetki);
            // Only the insert depends on the count. The updates after it run for new and existing
            // people alike, and each carries its own condition to protect values already set.
            if (count(QStringLiteral("SELECT COUNT(*) FROM GARSON WHERE GKODU = ?"), {code}) == 0)
                g.exec(QStringLiteral("INSERT INTO GARSON (GKODU, GADI, GYETKI, NORVA, POS) VALUES (?, ?, ?, 1, 1)"),
                       {code, QString::fromLatin1(p.adi), yetki});
            // Fills the group only where none is set, so a person moved to another group is not
            // moved back.
            g.exec(QStringLiteral("UPDATE GARSON SET GGRUPID = ? WHERE GKODU = ? AND GGRUPID IS NULL"),
                   {p.cashier ? cashiers : waiters, code});
            // Someone with an authority gets it only where the field is NULL. For the others, just
            // the value '3' is cleared, so any other authority granted later remains.
            if (!yetki.isEmpty())
                g.exec(QStringLiteral("UPDATE GARSON SET GYETKI = ? WHERE GKODU = ? AND GYETKI IS NULL"), {yetki, code});
            else
                g.exec(QStringLiteral("UPDATE GARSON SET GYETKI = '' WHERE GKODU = ? AND GYETKI = '3'"), {code});
            // value() gives an empty string for a code that is not in the map, and the password
            // step is then skipped.
            const QString plain = passwords.value(code);
            // What gets bound is the result of HashSecret, not the plain text. The condition on
            // GSIFRE keeps a password that has already been set, so loading again does not reset a
            // login.
            if (!plain.isEmpty())
                g.exec(QStringLiteral("UPDATE GARSON SET GSIFRE = ? WHERE GKODU = ? AND (GSIFRE IS NULL OR GSIFRE = '')"),
                       {HashSecret(g, plain), code});
        }

        // Department settings and printers that write into files of the terminal home.
        settingDefault(QStringLiteral("Entegrasyon"), QStringLiteral("Otel/Restoran/Uye (0/1/2)"), QStringLiteral("1"));
        settingDefault(QStringLiteral("Adisyon"), QStringLiteral("01 Nolu Departmanda ZURO Aktif"), QStringLiteral("1"));
        settingDefault(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1"));
        // This is the code of the till NAKIT KASA inserted above; the two have to change together.
        settingDefault(QStringLiteral("POS"), QStringLiteral("POS Kasa Kodu"), QStringLiteral("90"));
        settingDefault(QStringLiteral("Gorunum"), QStringLiteral("Salon Menu Garson Tabini Goster"), QStringLiteral("1"));
        settingDefault(QStringLiteral("Gorunum"), QStringLiteral("Satir Tutar Gorunsun"), QStringLiteral("1"));
        const QString dir = g.homePath(QStringLiteral("Yazici"));
        // Creates the folder with any missing parents and accepts one that exists. It lies outside
        // the database transaction, so it remains even when the load fails later.
        QDir().mkpath(dir);
        const QString section = QStringLiteral("Yazici Ayarlari");
        const QString check = QStringLiteral("file:") + dir + QStringLiteral("/adisyon.txt");
        // The same path is stored under two keys that differ only in the dotted or dotless i of
        // the last word. They are separate settings, so a reader finds the printer under either
        // spelling.
        settingDefault(section, QStringLiteral("01 Nolu Departman Adisyon Yazıcısı"), check);
        settingDefault(section, QStringLiteral("01 Nolu Departman Adisyon Yazicisi"), check);
        settingDefault(section, QStringLiteral("01 Nolu Departman Fatura Yazıcısı"),
                       QStringLiteral("file:") + dir + QStringLiteral("/fatura.txt"));
        // Group printers 1 and 2 write to the kitchen and bar files, matching preparation places 1
        // and 2 of the products.
        settingDefault(section, QStringLiteral("01 Nolu Departman 1.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/mutfak.txt"));
        settingDefault(section, QStringLiteral("01 Nolu Departman 2.GrupYazicisi"),
                       QStringLiteral("file:") + dir + QStringLiteral("/bar.txt"));
    }

    Gateway &g;
};

} // namespace

// The keys are the staff codes that load() inserts. A person added there without an entry here is
// created without a password.
QHash<QString, QString> DemoLogins()
{
    return {{QStringLiteral("01"), QStringLiteral("1111")},
            {QStringLiteral("02"), QStringLiteral("2222")},
            {QStringLiteral("03"), QStringLiteral("3333")},
            {QStringLiteral("04"), QStringLiteral("4444")},
            {QStringLiteral("09"), QStringLiteral("9999")}};
}

// Returns true only after the commit. On a SqlFailure it returns false and, if error is not null,
// fills it with the message and the failed statement; other exceptions pass through to the caller.
bool LoadDemoData(Gateway &g, const QHash<QString, QString> &waiterPasswords, QString *error)
{
    try {
        // Declared inside the try block, so that an exception destroys the transaction object
        // before the handler runs.
        Transaction t(g);
        Loader(g).load(waiterPasswords);
        // Reached only when every step has succeeded, so a partly loaded demo is not committed.
        t.commit();
    } catch (const SqlFailure &e) {
        if (error)
            *error = e.message() + QLatin1Char(' ') + e.statement();
        return false;
    }
    return true;
}

} // namespace zadu
