#include "postings.h"

#include "db/errors.h"
#include "db/gateway.h"

namespace zadu {

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString closingTimeText(const Record &h, const QDateTime &now)
{
    const QDateTime k = h.dateTime(QStringLiteral("KSAATI"));
    return (k.isValid() ? k : now).toString(QStringLiteral("hh:mm:ss"));
}

Postings::Postings(Gateway &db, const LoginValues &login)
    : db_(db)
    , login_(login)
{
}

int Postings::exec(const QString &sql, const QVariantList &params)
{
    ++statements_;
    return db_.exec(sql, params);
}

// PostgreSQL cannot infer the type of a parameter that stands alone in the select list
// of an INSERT ... SELECT; SQLite takes any value as it comes.
QString Postings::p(const char *type) const
{
    if (db_.dialect().isSqlite())
        return QStringLiteral("?");
    return QStringLiteral("CAST(? AS %1)").arg(QString::fromLatin1(type));
}

QString Postings::setting(const QString &section, const QString &key, const QString &def)
{
    return db_.ReadSetting(section, key, def);
}

QString Postings::mainCurrency()
{
    return setting(QStringLiteral("TL"), QStringLiteral("Ana Para Birimi"), QStringLiteral("TL"));
}

QString Postings::folioCurrency()
{
    return setting(QStringLiteral("Adisyon"), QStringLiteral("Folyoya Islenecek Doviz Kodu"), mainCurrency());
}

double Postings::rateKur4(const QString &currency)
{
    ++statements_;
    const QVariant v = db_.value(QStringLiteral("SELECT KUR4 FROM DOVIZISL WHERE UPPER(KODU) = UPPER(?) AND %1 = ? "
                                                "ORDER BY DOVIZISLID DESC LIMIT 1")
                                     .arg(db_.dialect().dayOf(QStringLiteral("TARIH"))),
                                 {currency, dayText(db_.ProgramDate())});
    const double r = v.toDouble();
    return r == 0 ? 1.0 : r;
}

QString Postings::cashTillCode()
{
    QString code = setting(QStringLiteral("POS"), QStringLiteral("POS Kasa Kodu"), QStringLiteral("90"));
    if (setting(QStringLiteral("POS"), QStringLiteral("Her Departman Icin Farkli Kasa Kodu"), QStringLiteral("0"))
        == QLatin1String("1"))
        code = setting(QStringLiteral("POS"), login_.department + QStringLiteral(" Nolu Departman POS Kasa Kodu"), code);
    return code.trimmed().isEmpty() ? QStringLiteral("092") : code.trimmed();
}

QString Postings::cardTillCode(const QString &chosenCardType)
{
    if (!chosenCardType.trimmed().isEmpty())
        return chosenCardType.trimmed();
    QString code = setting(QStringLiteral("Folyo"), QStringLiteral("KrediKarti işlemleri Kasa Kodu"), QStringLiteral("91"));
    if (setting(QStringLiteral("POS"), QStringLiteral("Her Departman Icin Farkli KK Kasa Kodu"), QStringLiteral("0"))
        == QLatin1String("1"))
        code = setting(QStringLiteral("Folyo"),
                       login_.department + QStringLiteral(" Nolu Departman KrediKarti işlemleri Kasa Kodu"), code);
    return code.trimmed();
}

QString Postings::cashRoom()
{
    return setting(QStringLiteral("Odeme"), login_.department + QStringLiteral(" Nakit Hesabı"), QStringLiteral("T9999"));
}

QString Postings::personnelRoom()
{
    return setting(QStringLiteral("Folyo"), QStringLiteral("Personel Folyosu"), QStringLiteral("TPERSONEL"));
}

int Postings::defaultBranch()
{
    const QString s = setting(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1")).trimmed();
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 1;
}

double Postings::stayOfRoom(const QString &room)
{
    ++statements_;
    return db_.value(QStringLiteral("SELECT KNO FROM CIN WHERE UPPER(ODANO) = UPPER(?) ORDER BY KNO LIMIT 1"), {room})
        .toDouble();
}

double Postings::accountBalance(qint64 cariId)
{
    ++statements_;
    return db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) - COALESCE(SUM(ALACAK), 0) FROM CARIISLEM WHERE CARIID = ?"),
                     {cariId})
        .toDouble();
}

QString Postings::departmentName()
{
    if (!login_.departmentName.isEmpty())
        return login_.departmentName;
    ++statements_;
    return db_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {login_.department}).toString();
}

namespace {
bool tillExists(Gateway &db, const QString &code)
{
    return db.value(QStringLiteral("SELECT COUNT(*) FROM DEPART WHERE UPPER(KODU) = UPPER(?)"), {code}).toLongLong() > 0;
}

QString receiptText(const Gateway &, const Record &h, bool adisyonNo)
{
    if (adisyonNo)
        return h.str(QStringLiteral("ADISYONNO"));
    return h.isNull(QStringLiteral("FISNO")) ? QString() : QString::number(h.integer(QStringLiteral("FISNO")));
}
} // namespace

// The columns every folio row of a check shares, in the order of kCommonColumns.
static const char *const kCommonColumns = "TARIH, ADISYON, KISINO, SAAT, YIYECEK, ICECEK, YETKILI, ENO";

QVariantList Postings::commonValues(const Record &h)
{
    const QString kisi = h.str(QStringLiteral("FKISINO")).trimmed();
    const bool adisyonNo = setting(QStringLiteral("Adisyon"), QStringLiteral("Folyoya FISNO yerine AdisyonNo Yaz"),
                                   QStringLiteral("0"))
        == QLatin1String("1");
    return {db_.ProgramDate(),
            h.integer(QStringLiteral("FISCOUNTER")),
            kisi.isEmpty() ? QStringLiteral("1") : kisi.left(1),
            closingTimeText(h, db_.clock().now()),
            departmentName().left(10),
            receiptText(db_, h, adisyonNo)};
}

void Postings::insertRevenueRows(const Record &h, double folio, double share, double borcFactor, double dovizFactor,
                                 const QString &dovizCode)
{
    // net(s) and discount(s) of the common terms, one row per income group, all rows in
    // one statement. Lines whose product has no income group are left out.
    const long double net = (100.0L - h.num(QStringLiteral("INDORAN"))) / 100.0L
        * (h.num(QStringLiteral("SERVISORAN")) + 100.0L) / 100.0L * share;
    const QString sql = QStringLiteral(
        "INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, DOVIZTUTAR, DOVIZKODU, INDTUTAR, IADE, %1) "
        "SELECT K.GGRUP, %2, %2, %3, %4 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), "
        "%4 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), %3, "
        "%4 * SUM(S.ADET * S.BIRIMFIYAT * COALESCE(S.INDORAN, 0)), "
        "CASE WHEN SUM(S.ADET * S.BIRIMFIYAT) > 0 THEN '' ELSE 'E' END, "
        "%5, %6, %3, %3, 0, 0, %3, %3 "
        "FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
        "WHERE S.FISCOUNTER = ? AND K.GGRUP IN (SELECT KODU FROM GELIRGRUP) GROUP BY K.GGRUP ORDER BY K.GGRUP")
                            .arg(QString::fromLatin1(kCommonColumns), p("DOUBLE PRECISION"), p("VARCHAR"),
                                 p("DOUBLE PRECISION"), p("TIMESTAMP"), p("INTEGER"));
    const QVariantList c = commonValues(h);
    exec(sql, {folio, folio, login_.department, double(net * borcFactor), double(net * dovizFactor), dovizCode,
               share, c[0], c[1], c[2], c[3], c[4], c[5], h.integer(QStringLiteral("FISCOUNTER"))});
}

void Postings::insertPaymentRow(const Record &h, double folio, const QString &till, double borc, double doviz,
                                const QString &dovizCode, const QString &iade)
{
    const QVariantList c = commonValues(h);
    exec(QStringLiteral("INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, DOVIZTUTAR, DOVIZKODU, INDTUTAR, "
                        "IADE, %1) VALUES ('', ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, 0, ?, ?)")
             .arg(QString::fromLatin1(kCommonColumns)),
         {folio, folio, till, borc, doviz, dovizCode, iade, c[0], c[1], c[2], c[3], c[4], c[5]});
}

void Postings::PesinHesabaYaz(const Record &h, const QString &chosenCardType)
{
    const double folio = stayOfRoom(cashRoom());
    if (folio == 0)
        StopOperation(QStringLiteral("Cash Hesabı Bulunmadı; İşlem İptal Edildi"));
    const double total = h.num(QStringLiteral("TOPLAM"));
    const double cashAmount = h.num(QStringLiteral("ONAKIT"));
    const double cardAmount = h.num(QStringLiteral("OKK"));
    const double cashShare = total != 0 ? cashAmount / total : 0;
    const double cardShare = total != 0 ? cardAmount / total : 0;
    const qint64 fis = h.integer(QStringLiteral("FISCOUNTER"));

    const QString day = db_.dialect().dayOf(QStringLiteral("TARIH"));
    const QDate checkDate = h.dateTime(QStringLiteral("TARIH")).date();
    if (setting(QStringLiteral("Odeme Al"), QStringLiteral("Kapanmis Cekte Odeme Tekrar Alinamaz"), QStringLiteral("1"))
        != QLatin1String("1"))
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ?").arg(day), {fis, dayText(checkDate)});
    else
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ? AND FOLYONO = ?").arg(day),
             {fis, dayText(checkDate), folio});

    const QString main = mainCurrency();
    const QString folioCur = folioCurrency();
    const bool foreignFolio = folioCur.compare(main, Qt::CaseInsensitive) != 0;
    const QString checkIade = h.num(QStringLiteral("STOPLAM")) > 0 ? QString() : QStringLiteral("E");

    if (cashAmount != 0) {
        const QString till = cashTillCode();
        ++statements_;
        if (!tillExists(db_, till))
            StopOperation(QStringLiteral("Nakit Kasası Tanımlı Değil !"));
        const double folioRate = foreignFolio ? rateKur4(folioCur) : 1.0;
        insertRevenueRows(h, folio, cashShare, 1.0, 1.0 / folioRate, folioCur);
        if (setting(QStringLiteral("Adisyon"), QStringLiteral("Pesinde Odemeyi Folyoya Yaz"), QStringLiteral("1"))
            == QLatin1String("1"))
            insertPaymentRow(h, folio, till, -cashAmount, foreignFolio ? -cashAmount / folioRate : -cashAmount, folioCur,
                             checkIade);
    }
    if (cardAmount != 0) {
        const QString till = cardTillCode(chosenCardType);
        ++statements_;
        if (till.isEmpty() || !tillExists(db_, till))
            StopOperation(QStringLiteral("Kredi kartı Kasası Tanımlı Değil !"));
        const double mainRate = rateKur4(main);
        insertRevenueRows(h, folio, cardShare, mainRate, 1.0, main);
        insertPaymentRow(h, folio, till, mainRate * -cardAmount, -cardAmount, main, checkIade);
    }
}

void Postings::CariHesabaIsle(const Record &h)
{
    const double open = h.num(QStringLiteral("OACIK"));
    if (open == 0)
        return;
    const qint64 account = h.integer(QStringLiteral("MUSTERIID"));
    if (account <= 0)
        StopOperation(QStringLiteral("Önce Bir Hesap Seçiniz"));
    const qint64 fis = h.integer(QStringLiteral("FISCOUNTER"));
    exec(QStringLiteral("DELETE FROM CARIISL WHERE CARIID = ? AND ADISYONID = ?"), {account, fis});
    QString depName = departmentName();
    const QString checkDep = h.str(QStringLiteral("DEPKODU"));
    if (!checkDep.isEmpty() && checkDep != login_.department) {
        ++statements_;
        depName = db_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {checkDep}).toString();
    }
    exec(QStringLiteral("INSERT INTO CARIISL (ISLEMNO, ISLTUR, CARIID, CARIID2, ACIKLAMA, DEPT, BORC, DBORC, ALACAK, "
                        "DALACAK, TARIH, ADISYONID, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, DURUM) "
                        "VALUES (17, 'ADISYON', ?, -3, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 1, ?, 0)"),
         {account, depName, login_.department, open, open, db_.ProgramDate(), fis, login_.waiter,
          receiptText(db_, h, false), defaultBranch()});
}

double Postings::nextStayKey()
{
    try {
        for (int attempt = 0; attempt < 50; ++attempt) {
            const QVariant v = db_.value(QStringLiteral("SELECT SONNO FROM KNO"));
            ++statements_;
            if (!v.isValid()) {
                exec(QStringLiteral("INSERT INTO KNO (SONNO) VALUES (2)"), {});
                return 1;
            }
            const double used = v.isNull() ? 0 : v.toDouble();
            // Compare-and-set: only the terminal that still sees `used` moves it on.
            if (exec(QStringLiteral("UPDATE KNO SET SONNO = COALESCE(SONNO, 0) + 1 WHERE COALESCE(SONNO, 0) = ?"),
                     {used})
                == 1)
                return used;
        }
        throw SqlFailure(QStringLiteral("KNO"), QString());
    } catch (const SqlFailure &e) {
        StopOperation(QStringLiteral("Sıradaki KNo Okunamıyor; KNO Tablosuna Bakım Yaptırınız.(") + e.message()
                      + QLatin1Char(')'));
    }
}

void Postings::StdFolyolariAc()
{
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE ACENTAID = -1")).toLongLong() == 0)
        exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID,KODU,UNVANI) VALUES(-1,'GENEL','GENEL ACENTA')"), {});
    const QDate pd = db_.ProgramDate();
    const QString room = cashRoom();
    if (stayOfRoom(room) == 0) {
        const double key = nextStayKey();
        exec(QStringLiteral("INSERT INTO RES (KNO, ACENTAID, ODA, KISI, EK, COCUK, COCUK2, UCCK, FCCK, ODANO, MADI1, "
                            "CITARIHI, COUTTARIHI, KONAKLAMA, KYAPAN, DURUM, FIYATKODU) "
                            "VALUES (?, -1, 0, 0, 0, 0, 0, 0, 0, ?, ?, ?, ?, 'SOLD', 'GUNSONU', 'I', 'MANUAL')"),
             {key, room, QStringLiteral("CASH ") + pd.addDays(1).toString(QStringLiteral("dd.MM.yyyy")), pd, pd});
    }
    const QString personnel = personnelRoom();
    if (stayOfRoom(personnel) == 0) {
        const double key = nextStayKey();
        exec(QStringLiteral("INSERT INTO RES (KNO, ACENTAID, ODA, KISI, EK, COCUK, COCUK2, UCCK, FCCK, ODANO, MADI1, "
                            "CITARIHI, COUTTARIHI, KONAKLAMA, DURUM, FIYATKODU, ODEMESEKLI) "
                            "VALUES (?, -1, 0, 0, 0, 0, 0, 0, 0, ?, 'Personel Islemleri', ?, ?, 'SOLD', 'I', 'MANUAL', "
                            "'KREDI')"),
             {key, personnel, pd, pd.addDays(30)});
    }
}

} // namespace zadu
