// Views over the check tables and the suite's tables. Each view gives the same rows on
// both engines for the same data; only date parts are spelled per engine.
//
// Open and archived checks: archiving copies a check into FISARSIV/FSSTRARV before it
// deletes it from ADISYON/ADSSATIR. A check found in both places (an archiving that
// stopped half-way) is taken from the archive only, so every check appears once.
#include "schema.h"

namespace zadu {

namespace {

// Shared by both halves of TUMADS and by QMVX_ADISYON, so each name has to exist in ADISYON and in
// FISARSIV. SUBEID and AKTARILDI stay out because adisyonPart selects them itself; listing them
// here too would give that view two columns of the same name.
const char *const kTumAdsColumns[] = {
    "FISCOUNTER", "DEPKODU",    "MASANO",      "TARIH",    "ASAATI",      "KSAATI",     "FISNO",
    "ODERNO",     "ODERSERINO", "ADISYONNO",   "GARSONKODU", "YETKILIKODU", "TUR",       "MUSTERIKODU",
    "MUSTERIADI", "MUSTERIBAKIYE", "INDORAN",  "INDTOPLAM", "SERVISORAN", "SERVISTUTAR", "TOPLAM",
    "FUNVANI",    "FADRESI1",   "FADRESI2",    "FVD",      "FVDNO",       "KDV",        "MATRAH",
    "ONAKIT",     "OKK",        "OTICKET",     "OACIK",    "YTOPLAM",     "ITOPLAM",    "FYAZIYLA",
    "KISI",       "MODANO",     "MKNO",        "FISLI",    "STOPLAM",     "YAZCOUNT",   "KKTURU",
    "TICKETTURU", "DIRTY",      "DTURU",       "DTOPLAM",  "FKISINO",     "OTICKET2",   "OTICKET3",
    "OTICKET4",   "VPARA",      "MUSTERIID",   "MODAADI",  "DOVIZTOPLAM", "DOVIZKURU",  "KASIYER",
    "SECINDID",   "INDSEBEP",   "PBAKIYE",     "INDTUTAR", "MID",         "ACIKLAMA"};

const char *const kTumAdsSatirColumns[] = {"COUNTER", "FISCOUNTER", "STOKID", "ACIKLAMA", "ADET", "BIRIMFIYAT",
                                            "TUTAR",   "YAZ",        "GARSONKODU", "BARKOD", "H",  "SIP",
                                            "INDORAN", "INDID",      "GGRUP",  "HHOUR",   "ZAYII"};

// Turns a fixed array into a select list: KISI and KDV with alias A give "A.KISI, A.KDV". Array
// order is column order, which matters because UNION ALL matches columns by position.
template <size_t N>
QString columnList(const char *const (&cols)[N], const QString &alias)
{
    QStringList out;
    for (const char *c : cols)
        out << alias + QLatin1Char('.') + QLatin1String(c);
    return out.join(QStringLiteral(", "));
}

// Gives an empty list for a table the registry does not know. allOf then yields no text and cin
// would begin "SELECT , AC.KODU", so the tables must be registered before the view text is built.
QList<Column> allColumns(const QString &table)
{
    const TableDef *t = SchemaRegistry::instance().table(table);
    return t ? t->columns : QList<Column>();
}

// Drops a check from the open half once FISARSIV holds its FISCOUNTER. Header and line tables both
// carry that column, so one test serves both. The alias must not be X, which the subquery uses
// itself.
QString notArchived(const QString &alias)
{
    return QStringLiteral("NOT EXISTS (SELECT 1 FROM FISARSIV X WHERE X.FISCOUNTER = %1.FISCOUNTER)").arg(alias);
}

QString tumAds(const Dialect &)
{
    return QStringLiteral("SELECT %1 FROM ADISYON A WHERE %2 UNION ALL SELECT %3 FROM FISARSIV A")
        .arg(columnList(kTumAdsColumns, QStringLiteral("A")), notArchived(QStringLiteral("A")),
             columnList(kTumAdsColumns, QStringLiteral("A")));
}

QString tumAdsSatir(const Dialect &)
{
    // One argument fills %1 in both halves, so the two lists cannot drift apart. Lines leave the
    // open half by check, not one by one.
    return QStringLiteral("SELECT %1 FROM ADSSATIR S WHERE %2 UNION ALL SELECT %1 FROM FSSTRARV S")
        .arg(columnList(kTumAdsSatirColumns, QStringLiteral("S")), notArchived(QStringLiteral("S")));
}

// All line columns, open and archived (the check list screen reads whole lines).
QString tumAdsStr(const Dialect &)
{
    QStringList cols;
    // A column added to checkLineColumns() reaches this view by itself, provided ADSSATIR and
    // FSSTRARV both have it.
    for (const Column &c : checkLineColumns())
        cols << QStringLiteral("S.") + c.name;
    const QString list = cols.join(QStringLiteral(", "));
    return QStringLiteral("SELECT %1 FROM ADSSATIR S WHERE %2 UNION ALL SELECT %1 FROM FSSTRARV S")
        .arg(list, notArchived(QStringLiteral("S")));
}

// Gives a check one payment label: the first amount above zero, in the order written. A check with
// 50 in ONAKIT and 100 in OKK is labelled 'Nakit'. A null amount is not above zero and falls
// through to the next test.
QString paymentKind(const QString &a)
{
    return QStringLiteral("CASE WHEN %1.ONAKIT > 0 THEN 'Nakit' WHEN %1.OKK > 0 THEN 'Kredi Kartı' "
                          "WHEN %1.OTICKET > 0 THEN 'Ticket' WHEN %1.OTICKET2 > 0 THEN 'Ticket2' "
                          "WHEN %1.OTICKET3 > 0 THEN 'Ticket3' WHEN %1.OACIK > 0 THEN 'Açık' ELSE 'Diğer' END")
        .arg(a);
}

// One branch of the line view: the lines of header table h joined with line table s.
QString adisyonIslemPart(const Dialect &d, int sira, const QString &h, const QString &s)
{
    // Discount and service rates taken as 0 when null: line INDORAN is a fraction,
    // the check's INDORAN and SERVISORAN are percents.
    const QString factor = QStringLiteral("(1 - COALESCE(S.INDORAN, 0)) * (100 - COALESCE(A.INDORAN, 0)) / 100.0 "
                                          "* (100 + COALESCE(A.SERVISORAN, 0)) / 100.0");
    // For ADET 2, BIRIMFIYAT 100, line INDORAN 0.1, check INDORAN 10 and SERVISORAN 5 this gives
    // 200 * 0.9 * 0.90 * 1.05 = 170.1. The 100.0 in factor keeps the division from being done in
    // integers.
    const QString net = QStringLiteral("S.ADET * S.BIRIMFIYAT * ") + factor;
    // The income group of the check's branch; a group kept without a branch (SUBEID
    // null or 0) serves the branches that have no row of their own for that code.
    const QString incomeGroup = QStringLiteral(
        "LEFT JOIN GELIRGRUP G ON G.KODU = S.GGRUP AND (COALESCE(G.SUBEID, 0) = COALESCE(A.SUBEID, 0) "
        "OR (COALESCE(G.SUBEID, 0) = 0 AND NOT EXISTS (SELECT 1 FROM GELIRGRUP G2 WHERE G2.KODU = S.GGRUP "
        "AND COALESCE(G2.SUBEID, 0) = COALESCE(A.SUBEID, 0))))");
    QString where = QStringLiteral("1 = 1");
    if (sira == 1)
        where = notArchived(QStringLiteral("A"));
    // The header join is an inner one, so a line without its check is left out; the lookups are
    // left joins and keep the line. Each lookup must match at most one row, or the line repeats
    // and sums grow. AINDTOPLAM is gross minus net, service included: 200 - 170.1 = 29.9 in the
    // example above, and -10 when a 5 percent service is the only rate. The first arg() call fills
    // %1 to %9, the second the markers left, %10 to %12.
    return QStringLiteral(
               "SELECT %1 AS SIRA, S.COUNTER, A.FISCOUNTER, A.TARIH, A.ASAATI, A.KSAATI, A.MASANO, A.DEPKODU AS DEPTKODU, "
               "D.ADI AS DEPTADI, A.TUR, S.ADET, S.STOKID, K.KODU, K.ADI AS STOKADI, K.BIRIM, K.GRUP AS SGRUPKODU, "
               "SG.ADI AS SGRUPADI, S.GGRUP, G.ADI AS GGRUPADI, G.KDV, S.BIRIMFIYAT AS BRUTFIYAT, "
               "S.ADET * S.BIRIMFIYAT AS BRUTTUTAR, %2 AS TSATIS, "
               "COALESCE(S.BIRIMFIYAT * %3, 0) AS NFIYAT, S.ADET * S.BIRIMFIYAT - (%2) AS AINDTOPLAM, "
               "COALESCE(A.INDORAN, 0) AS AINDORAN, COALESCE(S.INDORAN, 0) * 100 AS SATIRINDORAN, "
               "K.POSTURU, %4 AS ODEMETURU, %5 AS SAAT, %6 AS HAFTANINGUNU, %7 AS AYINGUNU, %8 AS AY, "
               "A.GARSONKODU, W.GADI AS GARSONADI, A.MUSTERIID, C.KODU AS CARIKODU, C.UNVANI AS CARIUNVANI, "
               "A.MODANO, A.MODAADI, S.ADET * COALESCE(K.MALIYET, 0) AS TMALIYET, "
               "S.ADET * COALESCE(K.SONMALIYET, 0) AS TSMALIYET, S.ADET * COALESCE(K.SFIYAT1, 0) AS THEDEFSATIS, "
               "S.ADET * COALESCE(K.SALISFIYAT, 0) AS THEDEFSATISSONALIS, S.ACIKLAMA, S.INDORAN, A.SUBEID, "
               "B.SUBEADI, A.AKTARILDI "
               "FROM %9 S JOIN %10 A ON A.FISCOUNTER = S.FISCOUNTER "
               "LEFT JOIN DEPART D ON D.KODU = A.DEPKODU "
               "LEFT JOIN STOK K ON K.STOKID = S.STOKID "
               "LEFT JOIN STOKGRUP SG ON SG.KODU = K.GRUP "
               "%11 "
               "LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU "
               "LEFT JOIN MVX_CARI C ON C.CARIID = A.MUSTERIID "
               "LEFT JOIN SUBELER B ON B.SUBEID = A.SUBEID "
               "WHERE %12")
        .arg(QString::number(sira), net, factor, paymentKind(QStringLiteral("A")), d.hourOf(QStringLiteral("A.ASAATI")),
             d.weekdayOf(QStringLiteral("A.TARIH")), d.dayOfMonth(QStringLiteral("A.TARIH")),
             d.monthOf(QStringLiteral("A.TARIH")), s)
        .arg(h, incomeGroup, where);
}

QString qmvxAdisyonIslem(const Dialect &d)
{
    // SIRA tells which side a line came from: 1 for the open tables, 2 for the archive. Header and
    // line table must be passed as a pair from the same side.
    return adisyonIslemPart(d, 1, QStringLiteral("ADISYON"), QStringLiteral("ADSSATIR")) + QStringLiteral(" UNION ALL ")
        + adisyonIslemPart(d, 2, QStringLiteral("FISARSIV"), QStringLiteral("FSSTRARV"));
}

// Works on the headers alone. GARSON is joined twice, as W for GARSONKODU and as Y for KASIYER,
// and the left joins keep a check whose codes are not found.
QString adisyonPart(const Dialect &d, int sira, const QString &h)
{
    return QStringLiteral("SELECT %1 AS SIRA, %2, A.SUBEID, A.AKTARILDI, D.ADI AS DEPTADI, W.GADI AS GARSONADI, "
                          "Y.GADI AS KASIYERADI, %3 AS ODEMETURU, %4 AS SAAT, %5 AS HAFTANINGUNU, %6 AS AYINGUNU, "
                          "%7 AS AY FROM %8 A LEFT JOIN DEPART D ON D.KODU = A.DEPKODU "
                          "LEFT JOIN GARSON W ON W.GKODU = A.GARSONKODU LEFT JOIN GARSON Y ON Y.GKODU = A.KASIYER "
                          "WHERE %9")
        .arg(QString::number(sira), columnList(kTumAdsColumns, QStringLiteral("A")), paymentKind(QStringLiteral("A")),
             d.hourOf(QStringLiteral("A.ASAATI")), d.weekdayOf(QStringLiteral("A.TARIH")),
             d.dayOfMonth(QStringLiteral("A.TARIH")), d.monthOf(QStringLiteral("A.TARIH")), h,
             sira == 1 ? notArchived(QStringLiteral("A")) : QStringLiteral("1 = 1"));
}

QString qmvxAdisyon(const Dialect &d)
{
    return adisyonPart(d, 1, QStringLiteral("ADISYON")) + QStringLiteral(" UNION ALL ")
        + adisyonPart(d, 2, QStringLiteral("FISARSIV"));
}

QString logListesi(const Dialect &)
{
    // USER and TABLE are reserved words in SQL and need quoting. Each is selected twice, the
    // second time as KULLANICI or TABLO, which queries can use without quotes.
    return QStringLiteral("SELECT LOGID, TARIH, SAAT, %1, %1 AS KULLANICI, ISLEM, %2, %2 AS TABLO, KAYITNO, "
                          "DEGISIKLIK, ICERIK1 FROM LOG")
        .arg(Dialect::q(QStringLiteral("USER")), Dialect::q(QStringLiteral("TABLE")));
}

// Builds the select list from the registered schema, so a column added to the table's definition
// appears in the views that call this once their text is built again.
QString allOf(const QString &table, const QString &alias)
{
    QStringList cols;
    for (const Column &c : allColumns(table))
        cols << alias + QLatin1Char('.') + SchemaRegistry::ident(c.name);
    return cols.join(QStringLiteral(", "));
}

QString cin(const Dialect &)
{
    return QStringLiteral("SELECT %1, AC.KODU AS ACENTA, AC.GRUBU AS ACGRUP FROM RES R "
                          "LEFT JOIN ACENTA AC ON AC.ACENTAID = R.ACENTAID WHERE R.DURUM = 'I'")
        .arg(allOf(QStringLiteral("RES"), QStringLiteral("R")));
}

QString cari(const Dialect &)
{
    return QStringLiteral("SELECT %1 FROM MVX_CARI C").arg(allOf(QStringLiteral("MVX_CARI"), QStringLiteral("C")));
}

// The preparation places of each product for the fire command: every place listed in
// SIPYAZICI (",1,3,") when the list is filled, the product's HYERI otherwise.
QString qposUrunSipyazici(const Dialect &)
{
    QStringList places;
    // Places 1 to 20 become the rows of the VALUES list. A place with a higher number is matched
    // only if this bound is raised.
    for (int p = 1; p <= 20; ++p)
        places << QStringLiteral("(%1)").arg(p);
    // The commas in the pattern make the match exact: ",1,3," yields two rows, HYERI 1 and 3,
    // while place 1 does not match ",13,". The second half takes products whose SIPYAZICI is null
    // or has fewer than two commas, so no product comes from both halves. N.column1 relies on the
    // engine giving the first VALUES column that name.
    return QStringLiteral("SELECT S.STOKID, N.column1 AS HYERI FROM STOK S JOIN (VALUES %1) N "
                          "ON S.SIPYAZICI LIKE '%,' || CAST(N.column1 AS VARCHAR(5)) || ',%' "
                          "UNION ALL SELECT S.STOKID, S.HYERI FROM STOK S "
                          "WHERE COALESCE(S.SIPYAZICI, '') NOT LIKE '%,%,%'")
        .arg(places.join(QLatin1Char(',')));
}

QString cariIslem(const Dialect &)
{
    return QStringLiteral("SELECT %1 FROM CARIISL I").arg(allOf(QStringLiteral("CARIISL"), QStringLiteral("I")));
}

QString qmvxCariIslem(const Dialect &)
{
    // The card columns UNVANI, TIP and KARTNO keep their names, so a column of the same name added
    // to CARIISL would clash here.
    return QStringLiteral("SELECT %1, C.KODU AS CARIKODU, C.UNVANI, C.TIP, C.KARTNO FROM CARIISL I "
                          "LEFT JOIN MVX_CARI C ON C.CARIID = I.CARIID")
        .arg(allOf(QStringLiteral("CARIISL"), QStringLiteral("I")));
}

// The folio rows booked to an account (personnel meals, member charges), with the card
// and the check each row came from. A row whose check is gone keeps its own values.
QString persFolyo(const Dialect &)
{
    // Check data is read through TUMADS, so a folio row finds its check before and after
    // archiving, and only once. The last condition leaves out rows whose CARIID is null or 0.
    return QStringLiteral(
        "SELECT F.FOLYOISLID, F.CARIID, C.KODU AS CARIKODU, C.UNVANI, C.KARTTURU, F.TARIH, F.SAAT, "
        "F.GELIRGRUBU, F.ADISYON, A.FISNO, A.MASANO, A.DEPKODU, A.TOPLAM AS ADISYONTOPLAM, F.DEPT, "
        "F.NOTE, F.BORC, F.ALACAK, F.YETKILI FROM FOLYOISL F "
        "LEFT JOIN MVX_CARI C ON C.CARIID = F.CARIID "
        "LEFT JOIN TUMADS A ON A.FISCOUNTER = F.ADISYON "
        "WHERE COALESCE(F.CARIID, 0) <> 0");
}

QString vwRezPuan(const Dialect &d)
{
    // The first half computes points from RES, 5 for each day between the two dates, so 3 days
    // give 15.0; the second lists the rows stored in REZPUAN, with NULL in the place of KNO to
    // keep the positions aligned. The names need COALESCE because || with a null gives null.
    return QStringLiteral("SELECT R.REZYAPANID AS MID, COALESCE(M.AD, '') || ' ' || COALESCE(M.SOYAD, '') AS ADI, "
                          "R.KNO, R.KTARIHI AS TARIH, %1 || '- ' || %2 || ' Arası ' || COALESCE(R.ODATIPI, '') "
                          "|| ' Konaklama' AS ACIKLAMA, %3 * 5.0 AS PUAN FROM RES R "
                          "LEFT JOIN MISAFIR M ON M.MID = R.REZYAPANID WHERE R.DURUM IN ('I', 'O') "
                          "AND COALESCE(R.REZYAPANID, 0) <> 0 "
                          "UNION ALL SELECT P.MID, COALESCE(M.AD, '') || ' ' || COALESCE(M.SOYAD, ''), NULL, P.TARIH, "
                          "P.ACIKLAMA, P.PUAN FROM REZPUAN P LEFT JOIN MISAFIR M ON M.MID = P.MID")
        .arg(d.dateText(QStringLiteral("R.CITARIHI")), d.dateText(QStringLiteral("R.COUTTARIHI")),
             d.daysBetween(QStringLiteral("R.CITARIHI"), QStringLiteral("R.COUTTARIHI")));
}

QString parapuanHesapla(const Dialect &d)
{
    const QString range = d.dayWithin(QStringLiteral("Q.TARIH"), QStringLiteral("P.TARIHBAS"), QStringLiteral("P.TARIHBIT"), 10);
    // ORAN is a percent: TSATIS 170.1 at ORAN 10 adds 17.01 to TUTAR. The join is an inner one, so
    // lines without a matching rate row count in none of the sums, BRUTTUTAR included. Rate rows
    // with overlapping dates for one department and group would count a line twice.
    return QStringLiteral("SELECT Q.MUSTERIID, Q.TARIH, Q.KSAATI AS SAAT, Q.FISCOUNTER, "
                          "SUM(Q.TSATIS * P.ORAN / 100.00) AS TUTAR, SUM(Q.BRUTTUTAR) AS BRUTTUTAR, "
                          "SUM(Q.AINDTOPLAM) AS AINDTOPLAM, SUM(Q.TSATIS) AS TSATIS "
                          "FROM QMVX_ADISYONISLEM Q JOIN POSDEPARTMANPUAN P ON P.DEPKODU = Q.DEPTKODU "
                          "AND P.URUNGRUP = Q.SGRUPKODU WHERE %1 GROUP BY Q.MUSTERIID, Q.TARIH, Q.KSAATI, Q.FISCOUNTER")
        .arg(range);
}

} // namespace

void registerPosViews(SchemaRegistry &r)
{
    // Order matters: a view is created after the views it reads.
    r.addView({QStringLiteral("LOGLISTESI"), logListesi, DbKind::Main, QStringLiteral("2")});
    // Has to stay ahead of PERSFOLYO, which joins it.
    r.addView({QStringLiteral("TUMADS"), tumAds, DbKind::Main, QStringLiteral("2")});
    r.addView({QStringLiteral("TUMADSSATIR"), tumAdsSatir, DbKind::Main, QStringLiteral("2")});
    r.addView({QStringLiteral("TUMADSSTR"), tumAdsStr, DbKind::Main, QStringLiteral("1")});
    // Has to stay ahead of QPOS_PARAPUAN_HESAPLA, which sums its columns by name.
    r.addView({QStringLiteral("QMVX_ADISYONISLEM"), qmvxAdisyonIslem, DbKind::Main, QStringLiteral("48")});
    r.addView({QStringLiteral("QMVX_ADISYON"), qmvxAdisyon, DbKind::Main, QStringLiteral("25")});
    r.addView({QStringLiteral("CIN"), cin, DbKind::Main, QStringLiteral("1")});
    r.addView({QStringLiteral("CARI"), cari, DbKind::Main, QStringLiteral("1"), QStringLiteral("MVX_CARI")});
    r.addView({QStringLiteral("QPOS_URUN_SIPYAZICI"), qposUrunSipyazici, DbKind::Main, QStringLiteral("1")});
    r.addView({QStringLiteral("CARIISLEM"), cariIslem, DbKind::Main, QStringLiteral("2")});
    r.addView({QStringLiteral("QMVX_CARIISLEM"), qmvxCariIslem, DbKind::Main, QStringLiteral("1")});
    r.addView({QStringLiteral("VWREZPUAN"), vwRezPuan, DbKind::Main, QStringLiteral("1")});
    r.addView({QStringLiteral("QPOS_PARAPUAN_HESAPLA"), parapuanHesapla, DbKind::Main, QStringLiteral("2")});
    r.addView({QStringLiteral("PERSFOLYO"), persFolyo, DbKind::Main, QStringLiteral("1")});
}

} // namespace zadu
