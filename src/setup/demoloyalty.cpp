// The loyalty part of the demo: money points on, a rate of 5 % on the main dishes and 2 %
// on drinks in department 01, two member account cards with points and a member guest
// with stay points, plus a prepaid-credit service with one load.
#include "setup/demo.h"

#include "db/gateway.h"

namespace zadu {

void LoadLoyaltyDemo(Gateway &g)
{
    const auto count = [&g](const QString &sql, const QVariantList &p = {}) {
        return g.value(sql, p).toLongLong();
    };
    const auto settingDefault
        = [&](const QString &section, const QString &key, const QString &value) {
              if (count(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE PROGNAME = 'ZADU' AND "
                                       "SECTIONSTR = ? AND KEYNAME = ?"),
                        {section, key})
                  == 0)
                  g.WriteSetting(section, key, value);
          };
    settingDefault(QStringLiteral("Sistem"), QStringLiteral("Para Puan Uygulamasi Aktif"),
                   QStringLiteral("1"));
    for (const auto &[group, rate] : {std::pair {"4", 5.0}, std::pair {"2", 2.0}})
        if (count(
                QStringLiteral(
                    "SELECT COUNT(*) FROM POSDEPARTMANPUAN WHERE DEPKODU = '01' AND URUNGRUP = ?"),
                {QString::fromLatin1(group)})
            == 0)
            g.exec(
                QStringLiteral(
                    "INSERT INTO POSDEPARTMANPUAN (DEPKODU, URUNGRUP, ORAN) VALUES ('01', ?, ?)"),
                {QString::fromLatin1(group), rate});

    // Member and personnel cards: card numbers the payment dialog's card field takes.
    struct Card
    {
        qint64 id;
        const char *kodu, *unvani, *kartNo, *kartTuru;
        double points;
    };
    for (const Card &c : {Card {9001, "UYE01", "DENİZ ARSLAN", "100200300", "UYE", 120},
                          Card {9002, "PER01", "MURAT PERSONEL", "100200400", "PERSONEL", 40}}) {
        if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE CARIID = ?"), {c.id}) != 0)
            continue;
        g.exec(
            QStringLiteral(
                "INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADISOYADI, KARTNO, KARTTURU, KLIMITI, "
                "TIP, CGRUBU) VALUES (?, ?, ?, ?, ?, ?, 5000, 'CARI', 'PERSONEL')"),
            {c.id, QString::fromLatin1(c.kodu), QString::fromUtf8(c.unvani),
             QString::fromUtf8(c.unvani), QString::fromLatin1(c.kartNo),
             QString::fromLatin1(c.kartTuru)});
        g.exec(QStringLiteral(
                   "INSERT INTO POSPARAPUAN (CARIID, TARIH, PUAN, HARCAMA) VALUES (?, ?, ?, 0)"),
               {c.id, QDateTime(g.ProgramDate(), QTime(0, 0)), c.points});
    }

    // The till account ("Kasa", "MVX Kasa Kodu", "KASA"): the card list's "Ödeme" and
    // "Hızlı Ödeme" book against it.
    if (count(QStringLiteral("SELECT COUNT(*) FROM MVX_CARI WHERE TIP = 'KASA'")) == 0)
        g.exec(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, ADISOYADI, TIP) "
                              "VALUES (9100, 'KASA', 'MERKEZ KASA', 'MERKEZ KASA', 'KASA')"));

    // A folio row of the personnel card: what the card list's "Folyo Ya&z" prints.
    if (count(QStringLiteral("SELECT COUNT(*) FROM FOLYOISL WHERE CARIID = 9002")) == 0)
        g.exec(QStringLiteral("INSERT INTO FOLYOISL (CARIID, TARIH, GELIRGRUBU, NOTE, BORC, ALACAK) "
                              "VALUES (9002, ?, 'YEMEK', 'Personel yemeği', 85, 0)"),
               {QDateTime(g.ProgramDate().addDays(-2), QTime(13, 0))});

    // Account movements of the personnel card, one of yesterday (no longer changeable)
    // and one of today, and a second folio row: what the card list's pages show.
    if (count(QStringLiteral("SELECT COUNT(*) FROM CARIISL WHERE CARIID = 9002")) == 0) {
        const QDate day = g.ProgramDate();
        g.exec(QStringLiteral(
                   "INSERT INTO CARIISL (ISLTUR, CARIID, ACIKLAMA, DEPT, BORC, DBORC, ALACAK, "
                   "DALACAK, "
                   "TARIH, EVRAKNO, GERCEKLESTI, DURUM) VALUES "
                   "('PERSONEL', 9002, 'Yemek avansı', '01', 150, 150, 0, 0, ?, 'P-101', 1, 0), "
                   "('PERSONEL', 9002, 'Maaştan kesinti', '01', 0, 0, 60, 60, ?, 'P-102', 1, 0)"),
               {QDateTime(day.addDays(-1), QTime(18, 30)), QDateTime(day, QTime(9, 15))});
        g.exec(QStringLiteral(
                   "INSERT INTO FOLYOISL (CARIID, TARIH, SAAT, GELIRGRUBU, NOTE, BORC, ALACAK) "
                   "VALUES (9002, ?, '12:40', 'ICECEK', 'Personel çayı', 12.5, 0)"),
               {QDateTime(day, QTime(12, 40))});
    }

    // A member guest who booked a past stay of four nights (20 points) and got 30 by hand.
    if (count(QStringLiteral("SELECT COUNT(*) FROM MISAFIR WHERE MID = 7001")) == 0) {
        g.exec(QStringLiteral(
            "INSERT INTO MISAFIR (MID, AD, SOYAD, KARTNO, KARTTURU, INDORAN, REZYAPAN, FITNESSUYE, "
            "INDID) VALUES (7001, 'ELİF', 'YILDIZ', '7001', 'UYE', 10, 1, 0, 0)"));
        const QDate day = g.ProgramDate();
        g.exec(QStringLiteral(
                   "INSERT INTO RES (KNO, DURUM, ODANO, MADI1, REZYAPANID, CITARIHI, COUTTARIHI, "
                   "KTARIHI, "
                   "ODATIPI) VALUES (5002, 'O', '310', 'ELİF YILDIZ', 7001, ?, ?, ?, 'DBL')"),
               {QDateTime(day.addDays(-40), QTime(0, 0)), QDateTime(day.addDays(-36), QTime(0, 0)),
                QDateTime(day.addDays(-40), QTime(0, 0))});
        g.exec(QStringLiteral("INSERT INTO REZPUAN (MID, TARIH, ACIKLAMA, PUAN, YETKILI) VALUES "
                              "(7001, ?, 'Hoş geldin puanı', 30, '09')"),
               {QDateTime(day, QTime(0, 0))});
    }

    // Prepaid credit: a service product and a load for the guest in room 204.
    if (count(QStringLiteral("SELECT COUNT(*) FROM STOK WHERE KODU = 'SPA01'")) == 0)
        g.exec(QStringLiteral("INSERT INTO STOK (STOKID, KODU, ADI, TURU, SFIYAT1, KONTURLU) "
                              "VALUES (?, 'SPA01', 'SPA KONTÜR', 'Hizmet', 0, 1)"),
               {g.NextCounter(QStringLiteral("STOK"))});
    if (count(QStringLiteral("SELECT COUNT(*) FROM KONTURTAKIP")) == 0
        && count(QStringLiteral("SELECT COUNT(*) FROM RES WHERE KNO = 5001")) != 0)
        g.exec(QStringLiteral(
                   "INSERT INTO KONTURTAKIP (TARIH, SAAT, ODANO, KNO, STOKID, YUKLENEN, HARCANAN, "
                   "ONCEKI, "
                   "KALAN, ACIKLAMA, YETKILI, ADI) SELECT ?, ?, '204', 5001, STOKID, 10, 0, 0, 10, "
                   "'Açılış', '09', 'MEHMET DEMİR' FROM STOK WHERE KODU = 'SPA01'"),
               {QDateTime(g.ProgramDate(), QTime(0, 0)), QDateTime(g.ProgramDate(), QTime(12, 0))});
}

} // namespace zadu
