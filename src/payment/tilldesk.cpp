/*
 * Runs the till side of the account postings: finds the till, sums up the department's checks and
 * till rows, and books money in and out. The till is found in two steps, a configured code and
 * then the CARI row of TIP 'KASA' carrying it; the other methods build on that row's CARIID. In
 * the CARIISL rows written here the till stands in CARIID2 and the customer account in CARIID.
 * Money in goes to ALACAK and money out to BORC, so a balance is ALACAK minus BORC. Run loadMember
 * before completeMember, which takes the till id from the struct.
 */
#include "tilldesk.h"

#include "db/errors.h"
#include "db/gateway.h"
#include "postings.h"

namespace zadu {

// Gateway and session are kept as references, so both must outlive this object. A change of
// department or cashier in the session shows in the next call.
TillDesk::TillDesk(Gateway &db, const Session &login)
    : db_(db)
    , login_(login)
{
}

QString TillDesk::tillCode()
{
    return db_.ReadSetting(QStringLiteral("Kasa"), QStringLiteral("MVX Kasa Kodu"), QStringLiteral("KASA")).trimmed();
}

qint64 TillDesk::tillAccount()
{
    // Upper-casing both sides makes the case of the code irrelevant, and with several matches the
    // lowest CARIID wins. Callers treat 0 as "no till".
    return db_
        .value(QStringLiteral("SELECT CARIID FROM CARI WHERE TIP = 'KASA' AND UPPER(KODU) = UPPER(?) ORDER BY CARIID LIMIT 1"),
               {tillCode()})
        .toLongLong();
}

qint64 TillDesk::prepareSummary()
{
    // A till is created only when no till row with a code exists. An existing till whose code
    // differs from the setting is left alone and leads to the message further down.
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM CARI WHERE TIP = 'KASA' AND COALESCE(KODU, '') <> ''")).toLongLong()
        == 0) {
        const qint64 id = db_.NextCounter(QStringLiteral("CARI"));
        db_.exec(QStringLiteral("INSERT INTO MVX_CARI (CARIID, KODU, UNVANI, TIP) VALUES (?, 'KASA', 'TL KASA', 'KASA')"),
                 {id});
    }
    // The code comes back trimmed, so a setting made of blanks stops here as well.
    if (tillCode().isEmpty())
        StopOperation(QStringLiteral("Konfigurasyonda Tanımlı Olan Kasa Kodunu Kontrol Ediniz!"));
    const qint64 till = tillAccount();
    // This is a message and not a stop: the caller goes on with 0.
    if (till == 0)
        db_.ui().ShowPosMessage(QStringLiteral("Kasa Tanımı Yanlış, Lütfen Düzeltiniz!"), false, 20, QStringLiteral("red"));
    return till;
}

QPair<qint64, qint64> TillDesk::roomsAndPersons()
{
    // SUM over no rows is NULL, so COALESCE makes an empty house read as 0 rooms and 0 persons.
    const Rows r = db_.query(QStringLiteral("SELECT COALESCE(SUM(ODA), 0) AS ODA, COALESCE(SUM(KISI), 0) AS KISI FROM CIN"));
    return {r.integer(QStringLiteral("ODA")), r.integer(QStringLiteral("KISI"))};
}

bool TillDesk::printDirectly(const QString &departmentName)
{
    // The section name is the department name joined to "Adisyon" without a space: department
    // "Bar" reads section "BarAdisyon".
    return db_.ReadSetting(departmentName + QStringLiteral("Adisyon"), QStringLiteral("Kasa Heabı Direkt Yazdir"),
                           QStringLiteral("0"))
        != QLatin1String("0");
}

bool TillDesk::allowFiscalFilter(Rights &rights)
{
    if (rights.askNamedPassword(QStringLiteral("Kasiyer Kasa Sifre Kontrol")))
        return true;
    db_.ui().ShowError(QStringLiteral("Yanlış Şifre"));
    return false;
}

// One aggregate query gives the check figures in a single row; further queries add the cashier's
// name and the till's own rows. cashierOnly and fiscalOnly narrow the WHERE and so all the check
// figures, while includeOpen changes the condition inside the amount sums.
TillSummary TillDesk::summary(const TillSummaryFilter &f)
{
    TillSummary s;
    // Conditions and bound values must grow in step, because the placeholders are matched by
    // position.
    QString where = QStringLiteral("A.DEPKODU = ?");
    QVariantList params{login_.department};
    if (f.cashierOnly) {
        where += QStringLiteral(" AND A.KASIYER = ?");
        params << login_.cashier;
    }
    // A NULL in FISLI counts as not fiscal.
    if (f.fiscalOnly)
        where += QStringLiteral(" AND COALESCE(A.FISLI, 0) <> 0");
    // A check counts as closed when its table number starts with "Z".
    const QString closed = QStringLiteral("SUBSTR(A.MASANO, 1, 1) = 'Z'");
    const QString counts = f.includeOpen ? QStringLiteral("1 = 1") : closed;
    // The column name goes into the SQL text unbound, so pass nothing but names fixed in the code.
    const auto amount = [&](const char *col) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 THEN COALESCE(A.%2, 0) ELSE 0 END), 0)").arg(counts, QLatin1String(col));
    };
    // Counts stay with closed checks even when the amounts include open ones. With includeOpen, a
    // closed check with ONAKIT 50 and an open one with ONAKIT 20 give NTOPLAM 70 but NADET 1.
    const auto number = [&](const QString &cond) {
        return QStringLiteral("COALESCE(SUM(CASE WHEN %1 AND %2 THEN 1 ELSE 0 END), 0)").arg(closed, cond);
    };
    // The first arg() call fills %1 to %9, the second %10 to %18 and the last %19. A new column
    // shifts these numbers, and inserted text must not contain a "%" followed by a digit, or a
    // later call would replace it. OACIK appears in OTOPLAM and again in ACIKCARI and ACIKODA,
    // which are parts of it and not further amounts.
    const QString sql = QStringLiteral(
        "SELECT %1 AS NTOPLAM, %2 AS NADET, %3 AS KKTOPLAM, %4 AS KKADET, %5 AS OTOPLAM, %6 AS OADET, "
        "%7 AS OT1, %8 AS OTADET1, %9 AS OT2, %10 AS OTADET2, %11 AS OT3, %12 AS OTADET3, %13 AS ACIKCARI, "
        "%14 AS ACIKCARIADET, %15 AS ACIKODA, %16 AS ACIKODAADET, "
        "COALESCE(SUM(CASE WHEN NOT (%17) THEN COALESCE(A.TOPLAM, 0) ELSE 0 END), 0) AS ACIKTOPLAM, "
        "COALESCE(SUM(CASE WHEN NOT (%17) THEN 1 ELSE 0 END), 0) AS ACIKADET, %18 AS TOPLAM, "
        "MAX(D.ADI) AS DEPADI FROM ADISYON A LEFT JOIN DEPART D ON D.KODU = A.DEPKODU WHERE %19")
                            .arg(amount("ONAKIT"), number(QStringLiteral("COALESCE(A.ONAKIT, 0) > 0")), amount("OKK"),
                                 number(QStringLiteral("COALESCE(A.OKK, 0) > 0")), amount("OACIK"),
                                 number(QStringLiteral("COALESCE(A.OACIK, 0) > 0")), amount("OTICKET"),
                                 number(QStringLiteral("COALESCE(A.OTICKET, 0) > 0")), amount("OTICKET2"))
                            .arg(number(QStringLiteral("COALESCE(A.OTICKET2, 0) > 0")), amount("OTICKET3"),
                                 number(QStringLiteral("COALESCE(A.OTICKET3, 0) > 0")),
                                 QStringLiteral("COALESCE(SUM(CASE WHEN %1 AND COALESCE(A.MUSTERIID, 0) > 0 THEN "
                                                "COALESCE(A.OACIK, 0) ELSE 0 END), 0)")
                                     .arg(counts),
                                 number(QStringLiteral("COALESCE(A.MUSTERIID, 0) > 0")),
                                 QStringLiteral("COALESCE(SUM(CASE WHEN %1 AND COALESCE(A.MKNO, 0) > 0 THEN "
                                                "COALESCE(A.OACIK, 0) ELSE 0 END), 0)")
                                     .arg(counts),
                                 number(QStringLiteral("COALESCE(A.MKNO, 0) > 0")), closed, amount("TOPLAM"))
                            .arg(where);
    // An aggregate without GROUP BY yields one row even when no check matches, so the sums then
    // read as 0.
    const Rows r = db_.query(sql, params);
    s.nToplam = r.num(QStringLiteral("NTOPLAM"));
    s.nAdet = int(r.integer(QStringLiteral("NADET")));
    s.kkToplam = r.num(QStringLiteral("KKTOPLAM"));
    s.kkAdet = int(r.integer(QStringLiteral("KKADET")));
    s.oToplam = r.num(QStringLiteral("OTOPLAM"));
    s.oAdet = int(r.integer(QStringLiteral("OADET")));
    s.ot1 = r.num(QStringLiteral("OT1"));
    s.otAdet1 = int(r.integer(QStringLiteral("OTADET1")));
    s.ot2 = r.num(QStringLiteral("OT2"));
    s.otAdet2 = int(r.integer(QStringLiteral("OTADET2")));
    s.ot3 = r.num(QStringLiteral("OT3"));
    s.otAdet3 = int(r.integer(QStringLiteral("OTADET3")));
    s.acikCari = r.num(QStringLiteral("ACIKCARI"));
    s.acikCariAdet = int(r.integer(QStringLiteral("ACIKCARIADET")));
    s.acikOda = r.num(QStringLiteral("ACIKODA"));
    s.acikOdaAdet = int(r.integer(QStringLiteral("ACIKODAADET")));
    s.acikToplam = r.num(QStringLiteral("ACIKTOPLAM"));
    s.acikAdet = int(r.integer(QStringLiteral("ACIKADET")));
    s.depName = r.str(QStringLiteral("DEPADI"));
    // This is the logged-in cashier's name, also when the figures cover the whole department.
    s.cashierName = db_.value(QStringLiteral("SELECT GADI FROM GARSON WHERE GKODU = ?"), {login_.cashier}).toString();

    // The till rows and, when so set, their total.
    QString tillWhere = QStringLiteral("CARIID2 = ?");
    // The same clause and values serve the total and the listing below, so both cover the same
    // rows.
    QVariantList tillParams{tillAccount()};
    if (f.cashierOnly) {
        tillWhere += QStringLiteral(" AND KYAPAN = ?");
        tillParams << login_.cashier;
    }
    // On by default: the rows are then limited to the program date, not to the date of the clock.
    if (db_.ReadSetting(QStringLiteral("Kasa Hesap"), QStringLiteral("MVX Kasa Sadece Gunluk Goster"), QStringLiteral("1"))
        == QLatin1String("1")) {
        tillWhere += QStringLiteral(" AND %1 = ?").arg(db_.dialect().dayOf(QStringLiteral("TARIH")));
        tillParams << dayText(db_.ProgramDate());
    }
    // Off by default: kasaToplam then stays 0, while the till rows are still loaded for the
    // printout.
    if (db_.ReadSetting(QStringLiteral("Kasa Hesap"), QStringLiteral("MVX Kasa Hesabını Nakite Ekle"), QStringLiteral("0"))
        == QLatin1String("1"))
        s.kasaToplam = db_.value(QStringLiteral("SELECT COALESCE(SUM(ALACAK), 0) - COALESCE(SUM(BORC), 0) FROM CARIISL "
                                                "WHERE %1")
                                     .arg(tillWhere),
                                 tillParams)
                           .toDouble();
    s.tillRows = db_.query(QStringLiteral("SELECT * FROM QMVX_CARIISLEM WHERE %1 ORDER BY CARIISLID").arg(tillWhere),
                           tillParams);
    // Checks of 1000 and a till total of 250 give 1250. The till part is negative when payments
    // out exceed collections.
    s.gToplam = r.num(QStringLiteral("TOPLAM")) + s.kasaToplam;
    // This adds up payments by kind, not checks: one closed check paid 30 in cash and 20 by card
    // counts twice.
    s.tAdet = s.nAdet + s.kkAdet + s.oAdet + (f.includeOpen ? s.acikAdet : 0);
    return s;
}

void TillDesk::tillEntry(bool payment, qint64 account, double amount, const QString &docNo, const QString &text)
{
    const qint64 till = tillAccount();
    if (till == 0)
        StopOperation(QStringLiteral("Kasa Tanımlı Değil! Calisma parametrelerinden MVX Kasa Kodu giriniz"));
    Postings post(db_, login_);
    const QDate pd = db_.ProgramDate();
    // One side is always 0. A payment of 100 is booked as BORC 100 and lowers the account's ALACAK
    // minus BORC by 100; a collection raises it.
    const double borc = payment ? amount : 0;
    const double alacak = payment ? 0 : amount;
    // Each amount is bound twice, for the plain and the D column. ISLTUR and GERCEKLESTI are
    // literals and take no value from the list. Longer texts are cut without notice to 25 and 100
    // characters.
    db_.exec(QStringLiteral("INSERT INTO CARIISL (TARIH, VADE, KTARIH, ISLTUR, DOVIZ, CARIID2, GERCEKLESTI, DEPT, KYAPAN, "
                            "SUBEID, CARIID, BORC, DBORC, ALACAK, DALACAK, EVRAKNO, ACIKLAMA) "
                            "VALUES (?, ?, ?, 'KASA', ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {pd, pd, pd, post.mainCurrency(), till, login_.department, login_.cashier, post.defaultBranch(), account, borc,
              borc, alacak, alacak, docNo.left(25), text.left(100)});
}

MemberSettlement TillDesk::loadMember(qint64 cariId)
{
    MemberSettlement m;
    // A blank code does not stop the settlement at once: the till with the lowest CARIID stands in
    // for it.
    QString code = tillCode();
    if (code.isEmpty())
        code = db_.value(QStringLiteral("SELECT KODU FROM CARI WHERE TIP = 'KASA' ORDER BY CARIID LIMIT 1")).toString().trimmed();
    if (code.isEmpty())
        StopOperation(QStringLiteral("Konfigürasyonda MVX Kasa Kodu Hatalı"));
    // The code must be stored before tillAccount() runs, because that method reads the setting
    // again and would not see the fallback code otherwise.
    db_.WriteSetting(QStringLiteral("Kasa"), QStringLiteral("MVX Kasa Kodu"), code);
    m.tillCode = code;
    m.tillId = tillAccount();
    // Only a message: the struct is still filled and returned with tillId 0.
    if (m.tillId == 0)
        db_.ui().ShowPosMessage(code + QStringLiteral(" Kodlu Kasa Bulunamadı"), false, 20, QStringLiteral("red"));
    const Rows c = db_.query(QStringLiteral("SELECT CARIID, UNVANI, KARTNO FROM CARI WHERE CARIID = ?"), {cariId});
    m.cariId = cariId;
    m.name = c.str(QStringLiteral("UNVANI"));
    m.cardNo = c.str(QStringLiteral("KARTNO"));
    QString sql = QStringLiteral("SELECT COALESCE(SUM(ALACAK), 0) - COALESCE(SUM(BORC), 0) FROM CARIISLEM WHERE CARIID = ?");
    QVariantList params{cariId};
    // Off by default: the balance then covers all departments. With credits of 100 here and 40
    // elsewhere, it is 140 when off and 100 when on.
    if (db_.ReadSetting(QStringLiteral("Kasa"), QStringLiteral("Hizli Odeme Alirken Sadece Departman Toplamini Al"),
                        QStringLiteral("0"))
        == QLatin1String("1")) {
        sql += QStringLiteral(" AND DEPT = ?");
        params << login_.department;
    }
    m.balance = db_.value(sql, params).toDouble();
    return m;
}

void TillDesk::completeMember(const MemberSettlement &m)
{
    // Exactly one of the two amounts may be non-zero; both refusals throw before anything is
    // written.
    if (m.paid == 0 && m.refunded == 0)
        StopOperation(QStringLiteral("Hem Ödenen Hem İade Aynı Anda Sıfır Olamaz"));
    if (m.paid != 0 && m.refunded != 0)
        StopOperation(QStringLiteral("Hem Ödenen Hem İade Aynı Dolu Olamaz"));
    Postings post(db_, login_);
    const QDate today = db_.clock().today();
    // After the checks above this alone decides the side. A balance of -75 settled by settle()
    // gives paid 75, booked as ALACAK 75, which brings the balance to 0.
    const bool moneyIn = m.paid != 0;
    db_.exec(QStringLiteral("INSERT INTO CARIISL (ISLEMNO, ISLTUR, CARIID, CARIID2, DEPT, BORC, DBORC, ALACAK, DALACAK, "
                            "TARIH, VADE, KTARIH, DOVIZ, KYAPAN, GERCEKLESTI, SUBEID, DURUM) "
                            "VALUES (?, 'KASA', ?, ?, ?, ?, 0, ?, 0, ?, ?, ?, 'YTL', ?, 1, ?, 1)"),
             {moneyIn ? 3 : 0, m.cariId, m.tillId, login_.department, moneyIn ? 0.0 : m.refunded, moneyIn ? m.paid : 0.0,
              today, today, today, login_.cashier, post.defaultBranch()});
}

QList<TillAccount> TillAccounts(Gateway &g)
{
    QList<TillAccount> out;
    // A null result skips the loop, so a failed read gives an empty list, just like having no
    // accounts.
    if (auto r = g.OpenQueryOn(
            QStringLiteral("SELECT CARIID, UNVANI FROM CARI WHERE TIP = 'CARI' ORDER BY UNVANI")))
        for (r->first(); !r->eof(); r->next())
            out << TillAccount {r->value(QStringLiteral("CARIID")).toLongLong(),
                                r->str(QStringLiteral("UNVANI"))};
    return out;
}

QStringList CustomerGroups(Gateway &g)
{
    QStringList out;
    if (auto r = g.OpenQueryOn(QStringLiteral("SELECT DISTINCT CGRUBU FROM MVX_CARI WHERE "
                                              "COALESCE(CGRUBU, '') <> '' ORDER BY CGRUBU")))
        for (r->first(); !r->eof(); r->next())
            out << r->str(QStringLiteral("CGRUBU"));
    return out;
}

} // namespace zadu
