#include "postings.h"

#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>

namespace zadu {

QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString closingTimeText(const Record &h, const QDateTime &now)
{
    const QDateTime k = h.dateTime(hdr::KSAATI);
    return (k.isValid() ? k : now).toString(QStringLiteral("hh:mm:ss"));
}

Postings::Postings(Gateway &db, const Session &login)
    : db_(db)
    , login_(login)
{
}

int Postings::exec(const QString &sql, const QVariantList &params)
{
    ++statements_;
    return db_.exec(sql, params);
}

// A parameter standing alone in the select list of an INSERT ... SELECT, typed where
// the engine needs it.
QString Postings::p(const char *type) const
{
    return db_.dialect().typedParam(QString::fromLatin1(type));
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
        return h.str(hdr::ADISYONNO);
    return h.isNull(hdr::FISNO) ? QString() : QString::number(h.integer(hdr::FISNO));
}
} // namespace

// The columns every folio row of a check shares, in the order of kCommonColumns.
static const char *const kCommonColumns = "TARIH, ADISYON, KISINO, SAAT, YIYECEK, ICECEK, YETKILI, ENO";

QVariantList Postings::commonValues(const Record &h)
{
    const QString kisi = h.str(hdr::FKISINO).trimmed();
    const bool adisyonNo = setting(QStringLiteral("Adisyon"), QStringLiteral("Folyoya FISNO yerine AdisyonNo Yaz"),
                                   QStringLiteral("0"))
        == QLatin1String("1");
    return {db_.ProgramDate(),
            h.integer(hdr::FISCOUNTER),
            kisi.isEmpty() ? QStringLiteral("1") : kisi.left(1),
            closingTimeText(h, db_.clock().now()),
            departmentName().left(10),
            receiptText(db_, h, adisyonNo)};
}

void Postings::insertRevenueRows(const Record &h, double folio, double share, double borcFactor, double dovizFactor,
                                 const QString &dovizCode)
{
    FolioRows r;
    r.folio = folio;
    r.share = share;
    r.borcFactor = borcFactor;
    r.dovizFactor = dovizFactor;
    r.dovizCode = dovizCode;
    r.refundWhenNotPositive = true;
    insertFolioRows(h, r);
}

void Postings::insertFolioRows(const Record &h, const FolioRows &r)
{
    // net(s) and discount(s) of the common terms, one row per income group, all rows in
    // one statement. Lines whose product has no income group are left out.
    const long double net = (100.0L - h.num(hdr::INDORAN)) / 100.0L
        * (h.num(hdr::SERVISORAN) + 100.0L) / 100.0L * r.share;
    QString lines;
    if (r.payable == LineKind::Payable)
        lines = QStringLiteral(" AND COALESCE(K.ODENMEZ, 0) <> 1");
    else if (r.payable == LineKind::NonPayable)
        lines = QStringLiteral(" AND COALESCE(K.ODENMEZ, 0) = 1");
    const QString sql = QStringLiteral(
        "INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, DOVIZTUTAR, DOVIZKODU, INDTUTAR, IADE, %1, "
        "CARIID, NOTE, RECID) "
        "SELECT K.GGRUP, %2, %2, %3, %4 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), "
        "%4 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), %3, "
        "%4 * SUM(S.ADET * S.BIRIMFIYAT * COALESCE(S.INDORAN, 0)), "
        "CASE WHEN SUM(S.ADET * S.BIRIMFIYAT) %7 0 THEN '' ELSE 'E' END, "
        "%5, %6, %3, %3, 0, 0, %3, %3, %6, %3, %6 "
        "FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
        "WHERE S.FISCOUNTER = ? AND K.GGRUP IN (SELECT KODU FROM GELIRGRUP)%8 GROUP BY K.GGRUP ORDER BY K.GGRUP")
                            .arg(QString::fromLatin1(kCommonColumns), p("DOUBLE PRECISION"), p("VARCHAR"),
                                 p("DOUBLE PRECISION"), p("TIMESTAMP"), p("INTEGER"),
                                 r.refundWhenNotPositive ? QStringLiteral(">") : QStringLiteral(">="), lines);
    QVariantList c = commonValues(h);
    if (!r.kisiNo.isEmpty())
        c[2] = r.kisiNo;
    if (r.receiptNo)
        c[5] = receiptText(db_, h, false);
    exec(sql,
         {r.folio, r.folio, login_.department, double(net * r.borcFactor),
          double(net * r.dovizFactor), r.dovizCode, r.share, c[0], c[1], c[2], c[3], c[4], c[5],
          r.cariId, r.note, r.recId, h.integer(hdr::FISCOUNTER)});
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
    const double total = h.num(hdr::TOPLAM);
    const double cashAmount = h.num(hdr::ONAKIT);
    const double cardAmount = h.num(hdr::OKK);
    const double cashShare = total != 0 ? cashAmount / total : 0;
    const double cardShare = total != 0 ? cardAmount / total : 0;
    const qint64 fis = h.integer(hdr::FISCOUNTER);

    const QString day = db_.dialect().dayOf(QStringLiteral("TARIH"));
    const QDate checkDate = h.dateTime(hdr::TARIH).date();
    if (setting(QStringLiteral("Odeme Al"), QStringLiteral("Kapanmis Cekte Odeme Tekrar Alinamaz"), QStringLiteral("1"))
        != QLatin1String("1"))
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ?").arg(day), {fis, dayText(checkDate)});
    else
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ? AND FOLYONO = ?").arg(day),
             {fis, dayText(checkDate), folio});

    const QString main = mainCurrency();
    const QString folioCur = folioCurrency();
    const bool foreignFolio = folioCur.compare(main, Qt::CaseInsensitive) != 0;
    const QString checkIade = h.num(hdr::STOPLAM) > 0 ? QString() : QStringLiteral("E");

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
    const double open = h.num(hdr::OACIK);
    if (open == 0)
        return;
    const qint64 account = h.integer(hdr::MUSTERIID);
    if (account <= 0)
        StopOperation(QStringLiteral("Önce Bir Hesap Seçiniz"));
    const qint64 fis = h.integer(hdr::FISCOUNTER);
    exec(QStringLiteral("DELETE FROM CARIISL WHERE CARIID = ? AND ADISYONID = ?"), {account, fis});
    const QString depName = checkDepartmentName(h);
    exec(QStringLiteral("INSERT INTO CARIISL (ISLEMNO, ISLTUR, CARIID, CARIID2, ACIKLAMA, DEPT, BORC, DBORC, ALACAK, "
                        "DALACAK, TARIH, ADISYONID, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, DURUM) "
                        "VALUES (17, 'ADISYON', ?, -3, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 1, ?, 0)"),
         {account, depName, login_.department, open, open, db_.ProgramDate(), fis, login_.waiter,
          receiptText(db_, h, false), defaultBranch()});
}

QString Postings::checkDepartmentName(const Record &h)
{
    const QString checkDep = h.str(hdr::DEPKODU);
    if (checkDep.isEmpty() || checkDep == login_.department)
        return departmentName();
    ++statements_;
    return db_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {checkDep}).toString();
}

bool Postings::isSet(const QString &section, const QString &key, const QString &def)
{
    return setting(section, key, def) == QLatin1String("1");
}

void Postings::applyFolioCurrency(FolioRows &r)
{
    const QString main = mainCurrency();
    const QString folioCur = folioCurrency();
    r.dovizCode = folioCur;
    r.borcFactor = 1.0;
    r.dovizFactor = folioCur.compare(main, Qt::CaseInsensitive) != 0 ? 1.0 / rateKur4(folioCur) : 1.0;
}

double Postings::linesNet(const Record &h, LineKind kind)
{
    const QString filter = kind == LineKind::NonPayable ? QStringLiteral("COALESCE(K.ODENMEZ, 0) = 1")
                                                        : QStringLiteral("COALESCE(K.ODENMEZ, 0) <> 1");
    ++statements_;
    const double gross
        = db_.value(QStringLiteral("SELECT COALESCE(SUM(S.ADET * S.BIRIMFIYAT * (1 - "
                                   "COALESCE(S.INDORAN, 0))), 0) "
                                   "FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                                   "WHERE S.FISCOUNTER = ? AND %1")
                        .arg(filter),
                    {h.integer(hdr::FISCOUNTER)})
              .toDouble();
    return (1 - h.num(hdr::INDORAN) / 100) * gross * (h.num(hdr::SERVISORAN) / 100 + 1);
}

void Postings::insertAccountRows(const Record &h, double share)
{
    const double factor
        = (100.0 - h.num(hdr::INDORAN)) / 100.0 * (h.num(hdr::SERVISORAN) + 100.0) / 100.0 * share;
    exec(QStringLiteral("INSERT INTO CARIISL (ISLTUR, CARIID, CARIID2, GGRUBU, ACIKLAMA, DEPT, "
                        "BORC, DBORC, ALACAK, "
                        "DALACAK, TARIH, ADISYONID, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, DURUM) "
                        "SELECT 'ADISYON', %1, -3, K.GGRUP, %2, %2, "
                        "%3 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), "
                        "%3 * SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))), 0, 0, %4, "
                        "%1, %2, %2, 1, %1, 0 "
                        "FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                        "WHERE S.FISCOUNTER = ? AND K.GGRUP IN (SELECT KODU FROM GELIRGRUP) "
                        "AND COALESCE(K.ODENMEZ, 0) <> 1 GROUP BY K.GGRUP ORDER BY K.GGRUP")
             .arg(p("INTEGER"), p("VARCHAR"), p("DOUBLE PRECISION"), p("TIMESTAMP")),
         {h.integer(hdr::MUSTERIID), checkDepartmentName(h), login_.department, factor, factor,
          db_.ProgramDate(), h.integer(hdr::FISCOUNTER), login_.waiter, receiptText(db_, h, false),
          defaultBranch(), h.integer(hdr::FISCOUNTER)});
}

bool Postings::OdenmezKontrolIsle(const Record &h, double openShare, const PersonnelLimits &lim, PersonnelPosting *result)
{
    const qint64 account = h.integer(hdr::MUSTERIID);
    if (h.str(hdr::TUR) == QLatin1String("SATIS") && account < 1)
        return false;
    PersonnelPosting out;
    out.nonPayable = linesNet(h, LineKind::NonPayable);
    out.payable = linesNet(h, LineKind::Payable);
    out.balance = accountBalance(account);
    const double po = out.nonPayable, pp = out.payable, b = out.balance;
    const double folio = stayOfRoom(personnelRoom());
    ++statements_;
    const double folioSum = db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? AND CARIID = ?"),
                                      {folio, account})
                                .toDouble();
    const double a = pp + b;
    const QLocale loc;
    const auto ceilingCheck = [&](double f) {
        if (f > lim.ceiling)
            StopOperation(QStringLiteral("Folyo Üst Sınırı Geçildi : ") + loc.toString(f) + QLatin1Char('>')
                          + loc.toString(lim.ceiling));
    };
    const auto toFolio = [&](LineKind kind) {
        // Rows of the personnel folio need the folio itself; without it they would be
        // written to no stay at all.
        if (folio == 0)
            StopOperation(QStringLiteral("Personel Folyosu Bulunamadı; İşlem İptal Edildi"));
        FolioRows r;
        r.folio = folio;
        r.share = openShare;
        r.payable = kind;
        r.kisiNo = QStringLiteral("1");
        r.receiptNo = true;
        r.cariId = account;
        applyFolioCurrency(r);
        insertFolioRows(h, r);
    };

    if (!isSet(QStringLiteral("Personel"), QStringLiteral("Personeli Sadece Cariye Isle"))) {
        ceilingCheck(folioSum + po);
        if (a <= lim.limit) {
            insertAccountRows(h, openShare);
        } else if (h.num(hdr::OACIK) > 0) {
            ceilingCheck(folioSum + pp + po);
            const double missing = b <= lim.limit ? b + pp - lim.limit : pp;
            if (!db_.ui().ShowPosMessage(QStringLiteral("Ödenmez Limiti ") + loc.toString(missing)
                                             + QStringLiteral(" Kadar Eksik ; Hepsi Folyoya İşlensin mi ?"),
                                         true, 20, QStringLiteral("red")))
                StopOperation(QStringLiteral(" Tümü Folyoya İşlenmesin İstendi"));
            toFolio(LineKind::Payable);
            out.payableToFolio = true;
        } else {
            insertAccountRows(h, openShare);
        }
        toFolio(LineKind::NonPayable);
    } else {
        if (a > lim.limit)
            StopOperation(QStringLiteral("Limit  Geçildi! Bakiye :") + loc.toString(a) + QStringLiteral(" Limit : ")
                          + loc.toString(lim.limit));
        insertAccountRows(h, openShare);
    }
    if (result)
        *result = out;
    return true;
}

QVariant Postings::turnstilePerson(const QString &cardNo)
{
    ++statements_;
    const QVariant v = db_.value(QStringLiteral("SELECT MAX(K.REZKISIID) FROM REZKISI K WHERE COALESCE(K.CO, 0) = 0 "
                                                "AND K.MKARTNO = ? AND K.KNO IN (SELECT KNO FROM CIN WHERE ODANO = 'TURNIKE')"),
                                 {cardNo});
    return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toLongLong());
}

bool Postings::MisafirFolyosunaIsle(const Record &h, double openShare)
{
    if (h.str(hdr::TUR) != QLatin1String("SATIS"))
        return false;
    const qint64 fis = h.integer(hdr::FISCOUNTER);
    if (fis != 0)
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ?").arg(db_.dialect().dayOf(QStringLiteral("TARIH"))),
             {fis, dayText(db_.ProgramDate())});
    ++statements_;
    const qint64 without = db_.value(QStringLiteral("SELECT COUNT(*) FROM ADSSATIR S JOIN STOK K ON K.STOKID = S.STOKID "
                                                    "WHERE S.FISCOUNTER = ? AND S.STOKID <> -1 AND (COALESCE(K.GGRUP, '') = '' "
                                                    "OR K.GGRUP NOT IN (SELECT KODU FROM GELIRGRUP))"),
                                     {fis})
                               .toLongLong();
    if (without > 0
        && !db_.ui().AskConfirm(QString::number(without)
                                + QStringLiteral(" Adet Satır Folyoya İşlenemeyecek ; Urune Ait Gelir Grup Kodu Yok")))
        return false;

    FolioRows r;
    r.folio = h.num(hdr::MKNO);
    r.share = openShare;
    r.note = h.str(hdr::MUSTERIADI).left(100);
    applyFolioCurrency(r);
    const QString card = h.str(hdr::MUSKARTNO).trimmed();
    if (isSet(QStringLiteral("Sistem"), QStringLiteral("Turnike Sistemi Aktif")) && !card.isEmpty())
        r.recId = turnstilePerson(card);
    insertFolioRows(h, r);

    if (isSet(QStringLiteral("Adisyon"), QStringLiteral("Folyo Routing Aktif")))
        routeFolioRows(h);
    return true;
}

namespace {
// "," + code + "," within a rule's list; an empty or missing list fits every code.
bool listHolds(const QVariant &list, const QString &code)
{
    if (list.isNull())
        return true;
    return list.toString().contains(QLatin1Char(',') + code + QLatin1Char(','), Qt::CaseInsensitive);
}
} // namespace

void Postings::routeFolioRows(const Record &h)
{
    // The rows move under a savepoint: a rule that cannot be applied undoes only the
    // routing, and on PostgreSQL the failed statement does not poison the close.
    Transaction tx(db_);
    exec(QStringLiteral("SAVEPOINT FOLYOROUTING"), {});
    try {
        const QDate pd = db_.ProgramDate();
        ++statements_;
        const Rows rows = db_.query(
            QStringLiteral("SELECT FOLYOISLID, FOLYONO, ILKKNO, DEPT, GELIRGRUBU, NOTE, TARIH "
                           "FROM FOLYOISL WHERE ADISYON = ? AND %1 = ? AND COALESCE(FATID, 0) = 0 "
                           "ORDER BY FOLYOISLID")
                .arg(db_.dialect().dayOf(QStringLiteral("TARIH"))),
            {h.integer(hdr::FISCOUNTER), dayText(pd)});
        struct Stay
        {
            QString room, name;
            Rows rules;
        };
        QHash<double, Stay> stays;
        const QString now = db_.clock().now().toString(QStringLiteral("hh:mm:ss"));
        for (int i = 0; i < rows.count(); ++i) {
            const double folio = rows.value(i, QStringLiteral("FOLYONO")).toDouble();
            if (!stays.contains(folio)) {
                Stay s;
                ++statements_;
                const Rows st = db_.query(QStringLiteral("SELECT ODANO, MADI1, TKNO FROM RES WHERE KNO = ?"), {folio});
                s.room = st.str(QStringLiteral("ODANO"));
                s.name = st.str(QStringLiteral("MADI1"));
                const double tkno = st.num(QStringLiteral("TKNO"));
                ++statements_;
                s.rules = db_.query(QStringLiteral("SELECT HEDEFKNO, BASLA, BITIR, DEPT, GGRUP, KISINO FROM FOLYOROUTE "
                                                   "WHERE (KNO = ? OR (COALESCE(TKNO, 0) <> 0 AND TKNO = ?)) "
                                                   "AND HEDEFKNO IN (SELECT KNO FROM CIN) ORDER BY FOLYOROUTEID"),
                                    {folio, tkno});
                stays.insert(folio, s);
            }
            const Stay &s = stays[folio];
            const QDate day = rows.value(i, QStringLiteral("TARIH")).toDateTime().date();
            for (int k = 0; k < s.rules.count(); ++k) {
                const QVariant from = s.rules.value(k, QStringLiteral("BASLA"));
                const QVariant to = s.rules.value(k, QStringLiteral("BITIR"));
                const QDate start = from.isNull() ? QDate(2000, 1, 1) : from.toDateTime().date();
                const QDate end = to.isNull() ? QDate(2040, 1, 1) : to.toDateTime().date();
                if (day < start || day > end
                    || !listHolds(s.rules.value(k, QStringLiteral("DEPT")), rows.value(i, QStringLiteral("DEPT")).toString())
                    || !listHolds(s.rules.value(k, QStringLiteral("GGRUP")),
                                  rows.value(i, QStringLiteral("GELIRGRUBU")).toString()))
                    continue;
                const QString note = (QStringLiteral("(Routed:") + s.room + QLatin1Char('/') + s.name.left(15)
                                      + QLatin1Char(')') + rows.value(i, QStringLiteral("NOTE")).toString())
                                         .left(60);
                const QString kisi = s.rules.value(k, QStringLiteral("KISINO")).toString();
                static const QStringList persons = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("A")};
                const QVariant firstFolio = rows.value(i, QStringLiteral("ILKKNO")).isNull()
                    ? QVariant(folio)
                    : rows.value(i, QStringLiteral("ILKKNO"));
                exec(QStringLiteral("UPDATE FOLYOISL SET FOLYONO = ?, NOTE = ?, TTARIH = ?, TSAAT = ?, TBILGI = 'Routing', "
                                    "ILKKNO = ?, KISINO = %1 WHERE FOLYOISLID = ?")
                         .arg(persons.contains(kisi) ? QStringLiteral("?") : QStringLiteral("KISINO")),
                     persons.contains(kisi)
                         ? QVariantList{s.rules.value(k, QStringLiteral("HEDEFKNO")).toDouble(), note, QDateTime(pd, QTime(0, 0)),
                                        now, firstFolio, kisi, rows.value(i, QStringLiteral("FOLYOISLID"))}
                         : QVariantList{s.rules.value(k, QStringLiteral("HEDEFKNO")).toDouble(), note, QDateTime(pd, QTime(0, 0)),
                                        now, firstFolio, rows.value(i, QStringLiteral("FOLYOISLID"))});
                break;
            }
        }
        exec(QStringLiteral("RELEASE SAVEPOINT FOLYOROUTING"), {});
    } catch (const SqlFailure &e) {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT FOLYOROUTING"), {});
        exec(QStringLiteral("RELEASE SAVEPOINT FOLYOROUTING"), {});
        db_.ui().ShowError(QStringLiteral("Folyoya İşlenen Adisyon Routing Yapılamadı. Nedeni : ") + e.message());
    }
    tx.commit();
}

double Postings::OdaKartLimitBul(const Record &h)
{
    const double stay = h.num(hdr::MKNO);
    ++statements_;
    if (isSet(QStringLiteral("Adisyon"), QStringLiteral("Hesap Limiti Oda Yerine Kisi Limitine Gore Olsun"))) {
        bool ok = false;
        int person = h.str(hdr::FKISINO).trimmed().toInt(&ok);
        if (!ok)
            person = 1;
        return db_.value(QStringLiteral("SELECT KLIMITI FROM REZKISI WHERE KNO = ? AND SIRA = ? ORDER BY REZKISIID LIMIT 1"),
                         {stay, person})
            .toDouble();
    }
    return db_.value(QStringLiteral("SELECT HLIMITI FROM RES WHERE KNO = ?"), {stay}).toDouble();
}

double Postings::OdaKartBakiyeBul(const Record &h)
{
    const double stay = h.num(hdr::MKNO);
    const QString card = h.str(hdr::MUSKARTNO).trimmed();
    if (isSet(QStringLiteral("Sistem"), QStringLiteral("Turnike Sistemi Aktif")) && !card.isEmpty()) {
        const QVariant person = turnstilePerson(card);
        if (!person.isNull()) {
            ++statements_;
            return db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? AND RECID = ?"),
                             {stay, person})
                .toDouble();
        }
    }
    ++statements_;
    if (isSet(QStringLiteral("Adisyon"), QStringLiteral("Hesap Limiti Oda Yerine Kisi Limitine Gore Olsun")))
        return db_
            .value(
                QStringLiteral(
                    "SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? AND KISINO = ?"),
                {stay, h.str(hdr::FKISINO)})
            .toDouble();
    return db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? "
                                    "AND COALESCE(KISINO, '') <> 'A'"),
                     {stay})
        .toDouble();
}

void Postings::fillRemainingCredit(Record &h, bool hotelMode)
{
    const bool sale = h.str(hdr::TUR) == QLatin1String("SATIS");
    if (!sale || !hotelMode) {
        const qint64 account = h.integer(hdr::MUSTERIID);
        // A check without an account has no credit to speak of.
        double credit = 0;
        if (account > 0) {
            ++statements_;
            const double limit = db_.value(QStringLiteral("SELECT COALESCE(KLIMITI, 0) FROM CARI WHERE CARIID = ?"), {account})
                                     .toDouble();
            credit = limit - accountBalance(account);
        }
        h.set(QStringLiteral("KALANKREDI"), credit);
    } else {
        h.set(QStringLiteral("KALANKREDI"), OdaKartLimitBul(h) - OdaKartBakiyeBul(h));
    }
    if (!sale) {
        ++statements_;
        h.set(QStringLiteral("ODENMEZTOPLAM"),
              db_.value(QStringLiteral(
                            "SELECT COALESCE(SUM(S.ADET * S.BIRIMFIYAT), 0) FROM ADSSATIR S "
                            "JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ? AND "
                            "COALESCE(K.ODENMEZ, 0) = 1"),
                        {h.integer(hdr::FISCOUNTER)})
                  .toDouble());
    }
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

bool AccountHasPostings(Gateway &g, qint64 account)
{
    return g.value(QStringLiteral("SELECT COUNT(*) FROM CARIISLEM WHERE CARIID = ?"), {account}).toLongLong() > 0;
}

} // namespace zadu
