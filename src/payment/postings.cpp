/*
 * Turns the payment shares of a check into ledger rows: FOLYOISL rows for cash, card, room and
 * personnel folios, and CARIISL rows for customer accounts. The posting methods read the check
 * header, sum its lines per income group through groupSums, scale the sums by discount, service
 * and share, and let balanceToCents settle the rounding. Folio rows then pass through
 * addFolioRows, which writes them at once or holds them until writeFolioRows puts them all in one
 * insert. The sums cache, the pending rows and the statement counter are shared state on the
 * object, so the lines of a check must not change between postings that reuse it. StopOperation
 * ends a posting that cannot go on, and the code after such a call relies on it not returning.
 */
#include "postings.h"

#include "check/money.h"
#include "db/errors.h"
#include "db/gateway.h"

#include <QLocale>

#include <utility>

#include <cmath>

namespace zadu {

// Day as ISO text, the form that the date filters here bind against the dialect's dayOf
// expression. Both sides have to keep the same format or the comparison finds no rows.
QString dayText(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

// Takes the check's own KSAATI when it is a valid time and the given clock time otherwise, so a
// check without a closing time still gets a SAAT value.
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

// Counts the statement before running it, so a failing one is counted too. Reads that go straight
// to db_ have to raise statements_ themselves. The returned row count matters: nextStayKey
// compares it with 1 to see whether its update won.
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

// Takes the row with the highest DOVIZISLID for the currency on the program date. A missing or
// zero rate becomes 1.0, so callers can divide by the result.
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

// The general code serves as the default of the department's own code, so a department without an
// entry falls back to it. The two fallbacks differ: a setting that is absent gives 90, while one
// that is present but blank gives 092.
QString Postings::cashTillCode()
{
    QString code = setting(QStringLiteral("POS"), QStringLiteral("POS Kasa Kodu"), QStringLiteral("90"));
    if (setting(QStringLiteral("POS"), QStringLiteral("Her Departman Icin Farkli Kasa Kodu"), QStringLiteral("0"))
        == QLatin1String("1"))
        code = setting(QStringLiteral("POS"), login_.department + QStringLiteral(" Nolu Departman POS Kasa Kodu"), code);
    return code.trimmed().isEmpty() ? QStringLiteral("092") : code.trimmed();
}

// A card type chosen at the till wins over both settings. Unlike cashTillCode this can return an
// empty text, when the setting is blank, and PesinHesabaYaz stops the card part in that case.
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

// Text that is not a whole number gives branch 1. A setting of 0 parses and is returned as 0.
int Postings::defaultBranch()
{
    const QString s = setting(QStringLiteral("Cari"), QStringLiteral("Default SubeId"), QStringLiteral("1")).trimmed();
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : 1;
}

// Returns the lowest KNO when a room has several stays, and 0 when it has none. Callers treat 0 as
// "no such stay", so 0 cannot serve as a real key.
double Postings::stayOfRoom(const QString &room)
{
    ++statements_;
    return db_.value(QStringLiteral("SELECT KNO FROM CIN WHERE UPPER(ODANO) = UPPER(?) ORDER BY KNO LIMIT 1"), {room})
        .toDouble();
}

// Debits minus credits, so a positive result is what the account owes: debits of 150 and credits
// of 40 give 110. An account without rows gives 0.
double Postings::accountBalance(qint64 cariId)
{
    ++statements_;
    return db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) - COALESCE(SUM(ALACAK), 0) FROM CARIISLEM WHERE CARIID = ?"),
                     {cariId})
        .toDouble();
}

// The query runs only when the login carries no name. Its result is not kept, so each further call
// for such a login reads DEPART again.
QString Postings::departmentName()
{
    if (!login_.departmentName.isEmpty())
        return login_.departmentName;
    ++statements_;
    return db_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {login_.department}).toString();
}

namespace {
// A check whose FISNO is null gets an empty text, not "0", which would look like a real receipt
// number.
QString receiptText(const Gateway &, const Record &h, bool adisyonNo)
{
    if (adisyonNo)
        return h.str(hdr::ADISYONNO);
    return h.isNull(hdr::FISNO) ? QString() : QString::number(h.integer(hdr::FISNO));
}
} // namespace

// The columns every folio row of a check shares, in the order of kCommonColumns.
static const char *const kCommonColumns = "TARIH, ADISYON, KISINO, SAAT, YIYECEK, ICECEK, YETKILI, ENO";

// Callers address this list by position: 0 TARIH, 1 ADISYON, 2 KISINO, 3 SAAT, 4 YETKILI, 5 ENO.
// The zeros for YIYECEK and ICECEK are not in it; callers put them between positions 3 and 4.
// Changing the order here means changing insertFolioRows and insertPaymentRow as well.
QVariantList Postings::commonValues(const Record &h)
{
    const QString kisi = h.str(hdr::FKISINO).trimmed();
    const bool adisyonNo = setting(QStringLiteral("Adisyon"), QStringLiteral("Folyoya FISNO yerine AdisyonNo Yaz"),
                                   QStringLiteral("0"))
        == QLatin1String("1");
    // KISINO keeps only the first character, so "12" is stored as "1", and a blank person also
    // counts as "1". The name is cut to 10 characters.
    return {db_.ProgramDate(),
            h.integer(hdr::FISCOUNTER),
            kisi.isEmpty() ? QStringLiteral("1") : kisi.left(1),
            closingTimeText(h, db_.clock().now()),
            departmentName().left(10),
            receiptText(db_, h, adisyonNo)};
}

// Packs the arguments of a cash or card part into FolioRows and leaves the other fields at their
// defaults. It also turns on the stricter refund test, under which a group whose gross is exactly
// zero is marked as a refund.
void Postings::insertRevenueRows(const Record &h, double folio, double share, double borcFactor,
                                 double dovizFactor, const QString &dovizCode, double borcTarget,
                                 double dovizTarget)
{
    FolioRows r;
    r.folio = folio;
    r.share = share;
    r.borcFactor = borcFactor;
    r.dovizFactor = dovizFactor;
    r.dovizCode = dovizCode;
    r.refundWhenNotPositive = true;
    insertFolioRows(h, r, borcTarget, dovizTarget);
}

QList<double> balanceToCents(const QList<long double> &amounts, double target)
{
    QList<double> out;
    long double raw = 0, rounded = 0;
    qsizetype largest = -1;
    for (qsizetype i = 0; i < amounts.size(); ++i) {
        raw += amounts[i];
        out << round2(amounts[i]);
        rounded += out.last();
        if (largest < 0 || std::fabs(amounts[i]) > std::fabs(amounts[largest]))
            largest = i;
    }
    // No amounts means no row to carry a difference, so the target is ignored and the empty list
    // goes back.
    if (largest < 0)
        return out;
    // NaN is how callers say that they have no target. A target further from the raw sum than the
    // tolerance is ignored too, so a real mismatch is not hidden inside one income group; the rows
    // then add up to the rounded raw sum.
    const bool ownTarget
        = !std::isnan(target) && std::fabs((long double)target - raw) <= kPostingTolerance;
    const long double want
        = ownTarget ? (long double)round2((long double)target) : (long double)round2(raw);
    // The second rounding removes the floating-point residue that adding the difference leaves
    // behind.
    out[largest] = round2((long double)out[largest] + (want - rounded));
    return out;
}

// Looks the configured code up without regard to case but returns it as GELIRGRUP spells it, so
// ungrouped lines end up in the same group as lines that carry the code themselves. An unset code
// and one that GELIRGRUP does not know both return an empty text, which callers read as "no
// default group".
QString Postings::defaultIncomeGroup()
{
    const QString code
        = setting(QStringLiteral("Adisyon"),
                  QStringLiteral("Gelir Grubu Olmayan Satirlarin Gelir Grubu"), QString())
              .trimmed();
    if (code.isEmpty())
        return {};
    ++statements_;
    const QVariant known = db_.value(
        QStringLiteral("SELECT KODU FROM GELIRGRUP WHERE UPPER(KODU) = UPPER(?)"), {code});
    return known.isValid() ? known.toString() : QString();
}

// The left join keeps lines whose product is missing from STOK. Their GGRUP is null, so they are
// counted just like lines whose product has an unknown group.
qint64 Postings::linesWithoutGroup(const Record &h)
{
    ++statements_;
    return db_
        .value(QStringLiteral(
                   "SELECT COUNT(*) FROM ADSSATIR S LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                   "WHERE S.FISCOUNTER = ? AND S.STOKID <> -1 AND (K.GGRUP IS NULL "
                   "OR K.GGRUP NOT IN (SELECT KODU FROM GELIRGRUP))"),
               {h.integer(hdr::FISCOUNTER)})
        .toLongLong();
}

// Returns one entry per income group, sorted by group code, from the cache when the same kind and
// flag were already read for this check. Nothing here drops the cache until another FISCOUNTER
// comes in, so lines changed after the first read are not seen. The amounts are unrounded and
// leave out the check's own discount and service, which the callers apply.
QList<Postings::GroupSums> Postings::groupSums(const Record &h, LineKind kind,
                                               bool leaveOutUngrouped)
{
    // The same lines summed again in one posting give the same sums: the cash and the
    // card rows of one close share one read.
    const int key = int(kind) * 2 + (leaveOutUngrouped ? 1 : 0);
    if (sumsOf_ != h.integer(hdr::FISCOUNTER)) {
        sumsRead_.clear();
        sumsOf_ = h.integer(hdr::FISCOUNTER);
    }
    if (const auto it = sumsRead_.constFind(key); it != sumsRead_.constEnd())
        return *it;
    const QString fallback = defaultIncomeGroup();
    // Lines without a group are a reason to stop only when there is no default group and the
    // caller has not agreed to drop them. Since the separate count covers the whole check, a
    // posting of payable lines also stops for a non-payable line without a group.
    const bool mustHaveGroups = fallback.isEmpty() && !leaveOutUngrouped;
    // Over all lines the count of those without a group comes with the sums; over
    // some of them it is counted over the whole check, on its own.
    if (mustHaveGroups && kind != LineKind::All) {
        const qint64 without = linesWithoutGroup(h);
        if (without > 0)
            stopForLinesWithoutGroup(without);
    }
    // The COALESCE makes a null ODENMEZ, or a line without a product, count as payable. The two
    // filters are therefore complementary, and each line falls under exactly one of them.
    QString lines;
    if (kind == LineKind::Payable)
        lines = QStringLiteral(" AND COALESCE(K.ODENMEZ, 0) <> 1");
    else if (kind == LineKind::NonPayable)
        lines = QStringLiteral(" AND COALESCE(K.ODENMEZ, 0) = 1");
    // A line whose product has no income group counts under the default group.
    const QString group
        = QStringLiteral(
              "CASE WHEN K.GGRUP IN (SELECT KODU FROM GELIRGRUP) THEN K.GGRUP ELSE %1 END")
              .arg(p("VARCHAR"));
    ++statements_;
    // The fallback is bound first because its placeholder stands in the select list, ahead of the
    // one for FISCOUNTER. S.INDORAN is a fraction, unlike the percentage in the check header: 2
    // pieces at 50 with 0.1 give NET 90, DISC 10 and GROSS 100.
    const Rows r = db_.query(
        QStringLiteral(
            "SELECT %1 AS GRUP, SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))) AS NET, "
            "SUM(S.ADET * S.BIRIMFIYAT * COALESCE(S.INDORAN, 0)) AS DISC, "
            "SUM(S.ADET * S.BIRIMFIYAT) AS GROSS, "
            "SUM(CASE WHEN K.GGRUP IN (SELECT KODU FROM GELIRGRUP) THEN 0 ELSE 1 END) AS UNGROUPED "
            "FROM ADSSATIR S LEFT JOIN STOK K ON K.STOKID = S.STOKID "
            "WHERE S.FISCOUNTER = ? AND S.STOKID <> -1%2 GROUP BY 1 ORDER BY 1")
            .arg(group, lines),
        {fallback, h.integer(hdr::FISCOUNTER)});
    if (mustHaveGroups && kind == LineKind::All) {
        qint64 without = 0;
        for (int i = 0; i < r.count(); ++i)
            without += r.value(i, QStringLiteral("UNGROUPED")).toLongLong();
        if (without > 0)
            stopForLinesWithoutGroup(without);
    }
    QList<GroupSums> out;
    for (int i = 0; i < r.count(); ++i) {
        GroupSums g;
        g.group = r.value(i, QStringLiteral("GRUP")).toString();
        if (g.group.isEmpty())
            continue; // lines without a group the cashier agreed to leave out
        g.net = r.value(i, QStringLiteral("NET")).toDouble();
        g.disc = r.value(i, QStringLiteral("DISC")).toDouble();
        g.gross = r.value(i, QStringLiteral("GROSS")).toDouble();
        out << g;
    }
    // Reached only when no stop occurred, so a refused read is never cached. An empty result is
    // cached like any other.
    sumsRead_.insert(key, out);
    return out;
}

void Postings::stopForLinesWithoutGroup(qint64 without)
{
    StopOperation(QString::number(without)
                  + QStringLiteral(
                      " Adet Satırın Ürününe Ait Gelir Grup Kodu Yok ve Varsayılan Gelir Grubu "
                      "Tanımlı Değil; İşlem İptal Edildi"));
}

// Scales each group's net by check discount, service and share. With 10 percent discount, 5
// percent service and share 0.5 the factor is 0.9 * 1.05 * 0.5 = 0.4725, so a net of 200 posts
// 94.50 before the currency factors. BORC and DOVIZTUTAR are balanced separately, each against its
// own target.
void Postings::insertFolioRows(const Record &h, const FolioRows &r, double borcTarget,
                               double dovizTarget)
{
    // net(s) and discount(s) of the common terms, one row per income group, all rows in
    // one statement; each amount rounded to the cent.
    const long double factor = (100.0L - h.num(hdr::INDORAN)) / 100.0L
        * (h.num(hdr::SERVISORAN) + 100.0L) / 100.0L * r.share;
    const QList<GroupSums> groups = groupSums(h, r.payable, r.leaveOutUngrouped);
    // A check without matching lines posts nothing and raises no error, so callers need not test
    // for lines beforehand.
    if (groups.isEmpty())
        return;
    QList<long double> borc, doviz;
    for (const GroupSums &g : groups) {
        borc << factor * g.net * r.borcFactor;
        doviz << factor * g.net * r.dovizFactor;
    }
    const QList<double> borcCents = balanceToCents(borc, borcTarget);
    const QList<double> dovizCents = balanceToCents(doviz, dovizTarget);
    QVariantList c = commonValues(h);
    // Position 2 is KISINO. A person set by the caller replaces the one from the check and is not
    // cut to one character.
    if (!r.kisiNo.isEmpty())
        c[2] = r.kisiNo;
    // Position 5 is ENO. This forces the FISNO text even where the setting asks for the check
    // number.
    if (r.receiptNo)
        c[5] = receiptText(db_, h, false);
    QList<QVariantList> rows;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const GroupSums &g = groups[i];
        // The two tests differ only for a gross of zero: the first marks it "E", the second leaves
        // the row unmarked.
        const bool refund = r.refundWhenNotPositive ? !(g.gross > 0) : g.gross < 0;
        // The 20 values must follow the column list in writeFolioRows exactly. The folio stands
        // twice because FOLYONO and ILKKNO start out equal; routing later changes the first and
        // keeps the second. INDTUTAR takes only the line discounts times the share, so a discount
        // of 10 at share 0.5 gives 5.00, without the check's own discount.
        rows << QVariantList {g.group,
                              r.folio,
                              r.folio,
                              login_.department,
                              borcCents[i],
                              dovizCents[i],
                              r.dovizCode,
                              double(round2(r.share * g.disc)),
                              refund ? QStringLiteral("E") : QString(),
                              c[0],
                              c[1],
                              c[2],
                              c[3],
                              0,
                              0,
                              c[4],
                              c[5],
                              r.cariId,
                              r.note,
                              r.recId};
    }
    addFolioRows(rows);
}

// While collecting_ is set the rows only pile up, and whoever set it has to call writeFolioRows.
// Otherwise they are written before this returns, which routing depends on because it reads them
// back.
void Postings::addFolioRows(const QList<QVariantList> &rows)
{
    pendingRows_ << rows;
    if (!collecting_)
        writeFolioRows();
}

void Postings::writeFolioRows()
{
    if (pendingRows_.isEmpty())
        return;
    // The pending list is emptied before the insert runs, so rows of a failed insert are not left
    // over to be written again by the next call.
    const QList<QVariantList> rows = std::exchange(pendingRows_, {});
    QStringList values;
    QVariantList params;
    // Each row adds one group of 20 placeholders and its 20 values, so three rows bind 60
    // parameters. A row of another length would shift the values of those after it.
    for (const QVariantList &row : rows) {
        values << QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        params << row;
    }
    exec(QStringLiteral("INSERT INTO FOLYOISL (GELIRGRUBU, FOLYONO, ILKKNO, DEPT, BORC, "
                        "DOVIZTUTAR, DOVIZKODU, INDTUTAR, IADE, TARIH, ADISYON, KISINO, SAAT, "
                        "YIYECEK, ICECEK, YETKILI, ENO, CARIID, NOTE, RECID) VALUES ")
             + values.join(QStringLiteral(", ")),
         params);
}

// Adds the row that sets a payment against the revenue rows. The till code goes into DEPT, where
// revenue rows have the department, and the income group stays empty. The amounts are stored as
// given, so the caller passes them negative.
void Postings::insertPaymentRow(const Record &h, double folio, const QString &till, double borc, double doviz,
                                const QString &dovizCode, const QString &iade)
{
    const QVariantList c = commonValues(h);
    addFolioRows({QVariantList {QStringLiteral(""), folio, folio, till, borc, doviz, dovizCode, 0.0, iade,
                                c[0], c[1], c[2], c[3], 0, 0, c[4], c[5], QVariant(), QVariant(),
                                QVariant()}});
}

// Posts the cash and card parts of a check to the cash folio. The order matters: tills, rates and
// folio are read first, a missing folio stops the work before anything is deleted, then the
// check's earlier rows go, and the new rows are gathered and written in one insert.
void Postings::PesinHesabaYaz(const Record &h, const QString &chosenCardType)
{
    const double total = h.num(hdr::TOPLAM);
    const double cashAmount = h.num(hdr::ONAKIT);
    const double cardAmount = h.num(hdr::OKK);
    // Each part posts its proportion of every income group: cash 60 of a total of 100 gives 0.6. A
    // total of zero gives shares of 0 instead of a division by zero.
    const double cashShare = total != 0 ? cashAmount / total : 0;
    const double cardShare = total != 0 ? cardAmount / total : 0;
    const qint64 fis = h.integer(hdr::FISCOUNTER);
    const QString main = mainCurrency();
    const QString folioCur = folioCurrency();
    const bool foreignFolio = folioCur.compare(main, Qt::CaseInsensitive) != 0;
    // A till code is resolved only for a part that has an amount, so a missing setup for the other
    // way of paying does not matter.
    const QString cashTill = cashAmount != 0 ? cashTillCode() : QString();
    const QString cardTill = cardAmount != 0 ? cardTillCode(chosenCardType) : QString();

    // What the posting looks up, in one read: the cash folio, the tills and the rates.
    const QString day = db_.dialect().dayOf(QStringLiteral("TARIH"));
    const QString rateOf = QStringLiteral("(SELECT KUR4 FROM DOVIZISL WHERE UPPER(KODU) = UPPER(?) "
                                          "AND %1 = ? ORDER BY DOVIZISLID DESC LIMIT 1)")
                               .arg(day);
    const QString tillCount
        = QStringLiteral("(SELECT COUNT(*) FROM DEPART WHERE UPPER(KODU) = UPPER(?))");
    // Each lookup is a scalar subquery, so the statement returns one row even if nothing is found.
    // Columns are added only for the parts in use, and every column's parameters must be appended
    // in the same order as the columns.
    QStringList looked {QStringLiteral("(SELECT KNO FROM CIN WHERE UPPER(ODANO) = UPPER(?) "
                                       "ORDER BY KNO LIMIT 1) AS FOLIO")};
    QVariantList lookParams {cashRoom()};
    const QString programDay = dayText(db_.ProgramDate());
    if (cashAmount != 0) {
        looked << tillCount + QStringLiteral(" AS CASHTILL");
        lookParams << cashTill;
        if (foreignFolio) {
            looked << rateOf + QStringLiteral(" AS FOLIORATE");
            lookParams << folioCur << programDay;
        }
    }
    if (cardAmount != 0) {
        looked << tillCount + QStringLiteral(" AS CARDTILL");
        lookParams << cardTill;
        looked << rateOf + QStringLiteral(" AS MAINRATE");
        lookParams << main << programDay;
    }
    ++statements_;
    const Rows found = db_.query(QStringLiteral("SELECT ") + looked.join(QStringLiteral(", ")),
                                 lookParams);
    // Follows the rule of rateKur4: a rate that is missing or zero counts as 1.0, which keeps the
    // division in the cash part defined.
    const auto rate = [&](const char *column) {
        const double r = found.num(QString::fromLatin1(column));
        return r == 0 ? 1.0 : r;
    };
    const double folio = found.num(QStringLiteral("FOLIO"));
    if (folio == 0)
        StopOperation(QStringLiteral("Cash Hesabı Bulunmadı; İşlem İptal Edildi"));

    const QDate checkDate = h.dateTime(hdr::TARIH).date();
    // Removes rows of an earlier posting of this check so that posting again does not double them.
    // With the setting at "1", the default, only rows on the cash folio go; with another value the
    // check's rows on every folio for that day go.
    if (setting(QStringLiteral("Odeme Al"), QStringLiteral("Kapanmis Cekte Odeme Tekrar Alinamaz"), QStringLiteral("1"))
        != QLatin1String("1"))
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ?").arg(day), {fis, dayText(checkDate)});
    else
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ? AND FOLYONO = ?").arg(day),
             {fis, dayText(checkDate), folio});

    // Goes on the payment rows only. It looks at the whole check, while revenue rows decide on the
    // refund mark group by group.
    const QString checkIade = h.num(hdr::STOPLAM) > 0 ? QString() : QStringLiteral("E");
    // All rows of the cash and the card part go in one insert.
    collecting_ = true;
    pendingRows_.clear();
    // Ends collecting on every way out, including an exception from a stop further down. Without
    // it a later posting on this object would hold its rows back unwritten, or write leftovers of
    // this one.
    struct EndCollecting
    {
        Postings &p;
        ~EndCollecting()
        {
            p.collecting_ = false;
            p.pendingRows_.clear();
        }
    } end {*this};

    if (cashAmount != 0) {
        if (found.integer(QStringLiteral("CASHTILL")) == 0)
            StopOperation(QStringLiteral("Nakit Kasası Tanımlı Değil !"));
        const double folioRate = foreignFolio ? rate("FOLIORATE") : 1.0;
        // The revenue rows and the payment row carry the same cents, in both currencies.
        const double cash = round2(cashAmount);
        // Divides the unrounded amount and rounds once. A cash amount of 100 at a folio rate of 40
        // gives BORC 100.00 and DOVIZTUTAR 2.50; without a foreign folio currency both are the
        // same.
        const double cashDoviz = foreignFolio ? round2((long double)cashAmount / folioRate) : cash;
        insertRevenueRows(h, folio, cashShare, 1.0, 1.0 / folioRate, folioCur, cash, cashDoviz);
        // The payment row carries the negated targets of the revenue rows, so the cash part nets
        // to zero on the folio when the revenue rows meet those targets. With the setting off only
        // the revenue stays.
        if (setting(QStringLiteral("Adisyon"), QStringLiteral("Pesinde Odemeyi Folyoya Yaz"), QStringLiteral("1"))
            == QLatin1String("1"))
            insertPaymentRow(h, folio, cashTill, -cash, -cashDoviz, folioCur, checkIade);
    }
    if (cardAmount != 0) {
        // The empty code is tested on its own because cardTillCode may return one, and it must not
        // be matched against DEPART.
        if (cardTill.isEmpty() || found.integer(QStringLiteral("CARDTILL")) == 0)
            StopOperation(QStringLiteral("Kredi kartı Kasası Tanımlı Değil !"));
        // The card part works the other way round from cash: the amount itself goes into
        // DOVIZTUTAR under the main currency code, and BORC is that amount times the main
        // currency's rate. The folio currency plays no part, and the payment row does not depend
        // on a setting.
        const double mainRate = rate("MAINRATE");
        const double card = round2(cardAmount);
        const double cardBorc = round2((long double)mainRate * cardAmount);
        insertRevenueRows(h, folio, cardShare, mainRate, 1.0, main, cardBorc, card);
        insertPaymentRow(h, folio, cardTill, -cardBorc, -card, main, checkIade);
    }
    // Has to run while the guard above is still alive, since its destructor discards whatever is
    // pending.
    writeFolioRows();
}

// Posts the open part of the check as a single CARIISL row, without splitting it by income group;
// insertAccountRows is the variant that splits. An open amount of zero neither deletes nor writes
// anything.
void Postings::CariHesabaIsle(const Record &h)
{
    const double open = h.num(hdr::OACIK);
    if (open == 0)
        return;
    const qint64 account = h.integer(hdr::MUSTERIID);
    if (account <= 0)
        StopOperation(QStringLiteral("Önce Bir Hesap Seçiniz"));
    const qint64 fis = h.integer(hdr::FISCOUNTER);
    // Clears this check's rows on the account first, so posting the same check again replaces its
    // row instead of adding a second debit.
    exec(QStringLiteral("DELETE FROM CARIISL WHERE CARIID = ? AND ADISYONID = ?"), {account, fis});
    const QString depName = checkDepartmentName(h);
    exec(QStringLiteral("INSERT INTO CARIISL (ISLEMNO, ISLTUR, CARIID, CARIID2, ACIKLAMA, DEPT, "
                        "BORC, DBORC, ALACAK, "
                        "DALACAK, TARIH, ADISYONID, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, DURUM) "
                        "VALUES (17, 'ADISYON', ?, -3, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 1, ?, 0)"),
         {account, depName, login_.department, round2(open), round2(open), db_.ProgramDate(), fis,
          login_.waiter, receiptText(db_, h, false), defaultBranch()});
}

// Uses the name of the department the check belongs to, which may differ from the one logged in.
// The DEPT column still receives the login's department.
QString Postings::checkDepartmentName(const Record &h)
{
    const QString checkDep = h.str(hdr::DEPKODU);
    if (checkDep.isEmpty() || checkDep == login_.department)
        return departmentName();
    ++statements_;
    return db_.value(QStringLiteral("SELECT ADI FROM DEPART WHERE KODU = ?"), {checkDep}).toString();
}

// Only the exact text "1" switches an option on; "true", "01" or a blank count as off.
bool Postings::isSet(const QString &section, const QString &key, const QString &def)
{
    return setting(section, key, def) == QLatin1String("1");
}

// BORC stays in the main currency and only DOVIZTUTAR is converted. A rate of 40 gives a factor of
// 0.025. When both currencies are the same, compared without case, the factor is exactly 1.0, a
// value MisafirFolyosunaIsle tests for.
void Postings::applyFolioCurrency(FolioRows &r)
{
    const QString main = mainCurrency();
    const QString folioCur = folioCurrency();
    r.dovizCode = folioCur;
    r.borcFactor = 1.0;
    r.dovizFactor = folioCur.compare(main, Qt::CaseInsensitive) != 0 ? 1.0 / rateKur4(folioCur) : 1.0;
}

// Net of all lines of one kind after line discount, check discount and service, unrounded and
// without a payment share. A line sum of 200 with 10 percent discount and 5 percent service gives
// 189. Every kind other than NonPayable is treated as payable.
double Postings::linesNet(const Record &h, LineKind kind)
{
    const QString filter = kind == LineKind::NonPayable ? QStringLiteral("COALESCE(K.ODENMEZ, 0) = 1")
                                                        : QStringLiteral("COALESCE(K.ODENMEZ, 0) <> 1");
    ++statements_;
    const double gross
        = db_.value(QStringLiteral("SELECT COALESCE(SUM(S.ADET * S.BIRIMFIYAT * (1 - "
                                   "COALESCE(S.INDORAN, 0))), 0) "
                                   "FROM ADSSATIR S LEFT JOIN STOK K ON K.STOKID = S.STOKID "
                                   "WHERE S.FISCOUNTER = ? AND S.STOKID <> -1 AND %1")
                        .arg(filter),
                    {h.integer(hdr::FISCOUNTER)})
              .toDouble();
    return (1 - h.num(hdr::INDORAN) / 100) * gross * (h.num(hdr::SERVISORAN) / 100 + 1);
}

// Writes the payable lines to the customer account, one CARIISL row per income group. Unlike
// CariHesabaIsle it removes no earlier rows. Without a target the cents add up to the rounded sum
// of the groups.
void Postings::insertAccountRows(const Record &h, double share)
{
    const long double factor = (100.0L - h.num(hdr::INDORAN)) / 100.0L
        * (h.num(hdr::SERVISORAN) + 100.0L) / 100.0L * share;
    const QList<GroupSums> groups = groupSums(h, LineKind::Payable);
    if (groups.isEmpty())
        return;
    QList<long double> raw;
    for (const GroupSums &g : groups)
        raw << factor * g.net;
    const QList<double> cents = balanceToCents(raw, std::nan(""));
    const QString depName = checkDepartmentName(h);
    const int branch = defaultBranch();
    const QString receipt = receiptText(db_, h, false);
    QStringList rows;
    QVariantList params;
    for (qsizetype i = 0; i < groups.size(); ++i) {
        rows << QStringLiteral("('ADISYON', ?, -3, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, 1, ?, 0)");
        // Eleven values per row, in the order of the placeholders above. The amount is bound
        // twice, for BORC and DBORC, and a change to the column list has to be made in all three
        // places.
        params << h.integer(hdr::MUSTERIID) << groups[i].group << depName << login_.department
               << cents[i] << cents[i] << db_.ProgramDate() << h.integer(hdr::FISCOUNTER)
               << login_.waiter << receipt << branch;
    }
    exec(QStringLiteral(
             "INSERT INTO CARIISL (ISLTUR, CARIID, CARIID2, GGRUBU, ACIKLAMA, DEPT, BORC, DBORC, "
             "ALACAK, "
             "DALACAK, TARIH, ADISYONID, KYAPAN, EVRAKNO, GERCEKLESTI, SUBEID, DURUM) VALUES ")
             + rows.join(QStringLiteral(", ")),
         params);
}

// Splits a check between the customer account and the personnel folio. Payable lines go to the
// account while its limit allows, and non-payable lines go to the folio. It returns false, with
// nothing posted, only for a SATIS check without an account. A passed limit or a refusal stops the
// operation, and result is filled only after the posting succeeded.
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
    // The account balance as it would stand after this check's payable lines, compared with the
    // limit below. It uses the full payable net, not the part scaled by openShare.
    const double a = pp + b;
    const QLocale loc;
    // The sum handed in must already include the amounts about to be posted. Landing exactly on
    // the ceiling is allowed.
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
        insertFolioRows(h, r, std::nan(""), std::nan(""));
    };

    if (!isSet(QStringLiteral("Personel"), QStringLiteral("Personeli Sadece Cariye Isle"))) {
        // Tested before any row is written, with the non-payable lines alone, since these go to
        // the folio in every branch below.
        ceilingCheck(folioSum + po);
        if (a <= lim.limit) {
            insertAccountRows(h, openShare);
        } else if (h.num(hdr::OACIK) > 0) {
            // Now the payable lines are to join the non-payable ones on the folio, so the ceiling
            // is tested again with both.
            ceilingCheck(folioSum + pp + po);
            // Used only in the message. With limit 500, balance 450 and payable 100 it is 50; with
            // a balance of 600, already over the limit, it is the whole 100. If the cashier
            // agrees, all payable lines move to the folio, not just the missing part.
            const double missing = b <= lim.limit ? b + pp - lim.limit : pp;
            if (!db_.ui().ShowPosMessage(QStringLiteral("Ödenmez Limiti ") + loc.toString(missing)
                                             + QStringLiteral(" Kadar Eksik ; Hepsi Folyoya İşlensin mi ?"),
                                         true, 20, QStringLiteral("red")))
                StopOperation(QStringLiteral(" Tümü Folyoya İşlenmesin İstendi"));
            toFolio(LineKind::Payable);
            out.payableToFolio = true;
        } else {
            // An open amount that is zero or negative goes to the account even above the limit,
            // without a question.
            insertAccountRows(h, openShare);
        }
        // Runs even when the check has no non-payable lines. No rows are written then, but a
        // missing personnel folio still stops the operation.
        toFolio(LineKind::NonPayable);
    } else {
        // With posting to the account only there is no folio to fall back on, so passing the limit
        // stops the operation without asking.
        if (a > lim.limit)
            StopOperation(QStringLiteral("Limit  Geçildi! Bakiye :") + loc.toString(a) + QStringLiteral(" Limit : ")
                          + loc.toString(lim.limit));
        insertAccountRows(h, openShare);
    }
    if (result)
        *result = out;
    return true;
}

// MAX returns a row holding null when no person matches, so null and invalid both become an empty
// QVariant. Callers can then test isNull instead of mistaking 0 for a person.
QVariant Postings::turnstilePerson(const QString &cardNo)
{
    ++statements_;
    const QVariant v = db_.value(QStringLiteral("SELECT MAX(K.REZKISIID) FROM REZKISI K WHERE COALESCE(K.CO, 0) = 0 "
                                                "AND K.MKARTNO = ? AND K.KNO IN (SELECT KNO FROM CIN WHERE ODANO = 'TURNIKE')"),
                                 {cardNo});
    return v.isNull() || !v.isValid() ? QVariant() : QVariant(v.toLongLong());
}

// Posts the room share of a sale to the guest's folio and then applies the routing rules. It
// returns false when the check is not a SATIS check or the cashier declines to leave ungrouped
// lines out, and true once the rows are written.
bool Postings::MisafirFolyosunaIsle(const Record &h, double openShare)
{
    if (h.str(hdr::TUR) != QLatin1String("SATIS"))
        return false;
    const qint64 fis = h.integer(hdr::FISCOUNTER);
    // Check number 0 is skipped because the delete would otherwise hit all of the day's rows
    // stored with ADISYON 0.
    if (fis != 0)
        exec(QStringLiteral("DELETE FROM FOLYOISL WHERE ADISYON = ? AND %1 = ?").arg(db_.dialect().dayOf(QStringLiteral("TARIH"))),
             {fis, dayText(db_.ProgramDate())});
    // Without a default income group the cashier decides whether the lines without one
    // stay off the folio.
    const qint64 without = defaultIncomeGroup().isEmpty() ? linesWithoutGroup(h) : 0;
    if (without > 0
        && !db_.ui().AskConfirm(QString::number(without)
                                + QStringLiteral(" Adet Satır Folyoya İşlenemeyecek ; Urune Ait Gelir Grup Kodu Yok")))
        return false;

    FolioRows r;
    r.folio = h.num(hdr::MKNO);
    r.share = openShare;
    r.note = h.str(hdr::MUSTERIADI).left(100);
    // Passes the cashier's consent on to groupSums, which would otherwise stop the operation for
    // the same lines.
    r.leaveOutUngrouped = without > 0;
    applyFolioCurrency(r);
    const QString card = h.str(hdr::MUSKARTNO).trimmed();
    if (isSet(QStringLiteral("Sistem"), QStringLiteral("Turnike Sistemi Aktif")) && !card.isEmpty())
        r.recId = turnstilePerson(card);
    // The folio rows stand for the check's room share.
    const double open = round2(h.num(hdr::OACIK));
    // The foreign target comes from the unrounded open amount, so it is rounded only once. If
    // lines were left out, the rows may fall short of the open amount by more than the tolerance;
    // balanceToCents then keeps their own sum.
    insertFolioRows(h, r, open,
                    r.dovizFactor == 1.0 ? open
                                         : round2((long double)h.num(hdr::OACIK) * r.dovizFactor));

    // Must follow the insert, because routing selects the rows from FOLYOISL to learn their ids.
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
    // The commas around the code keep 12 from matching inside ",112,". The stored list needs a
    // comma at both ends as well: ",10,12," holds 12, while "10,12" does not.
    return list.toString().contains(QLatin1Char(',') + code + QLatin1Char(','), Qt::CaseInsensitive);
}
} // namespace

// Moves the folio rows just written for the check to other stays according to FOLYOROUTE. For each
// row the rules of its folio are tried in FOLYOROUTEID order, and the first one that fits by day,
// department and income group is applied.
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
        // Room, guest name and rules of one folio, read once and kept for the other rows of the
        // same folio.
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
                // Rules apply to the stay itself or to every stay sharing its TKNO. The test
                // against 0 matters, as stays without a TKNO would otherwise share each other's
                // rules. Rules whose target is not in CIN are left out, so no row moves to a stay
                // that is not there.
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
                // A missing start or end leaves the period open on that side, with fixed dates
                // standing in for it. Both the first and the last day belong to the period.
                const QDate start = from.isNull() ? QDate(2000, 1, 1) : from.toDateTime().date();
                const QDate end = to.isNull() ? QDate(2040, 1, 1) : to.toDateTime().date();
                if (day < start || day > end
                    || !listHolds(s.rules.value(k, QStringLiteral("DEPT")), rows.value(i, QStringLiteral("DEPT")).toString())
                    || !listHolds(s.rules.value(k, QStringLiteral("GGRUP")),
                                  rows.value(i, QStringLiteral("GELIRGRUBU")).toString()))
                    continue;
                // The routing mark goes in front and the whole is cut to 60 characters, so a long
                // earlier note loses its end and not the mark.
                const QString note = (QStringLiteral("(Routed:") + s.room + QLatin1Char('/') + s.name.left(15)
                                      + QLatin1Char(')') + rows.value(i, QStringLiteral("NOTE")).toString())
                                         .left(60);
                const QString kisi = s.rules.value(k, QStringLiteral("KISINO")).toString();
                // A rule's person is used only if it is one of these values. With any other the
                // statement sets KISINO to itself, and the parameter list below leaves the person
                // out to match.
                static const QStringList persons = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                                    QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("A")};
                // Keeps the folio the row was first posted to, falling back to the current one
                // when none is stored, so the origin survives the move.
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
                // Only the first fitting rule counts. A moved row is not checked against the rules
                // of its new folio, so routes do not chain.
                break;
            }
        }
        exec(QStringLiteral("RELEASE SAVEPOINT FOLYOROUTING"), {});
    } catch (const SqlFailure &e) {
        // Rolling back to a savepoint undoes the moves but leaves the savepoint defined, hence the
        // release after it. The rows stay on the guest's own folio and the cashier only sees a
        // message.
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT FOLYOROUTING"), {});
        exec(QStringLiteral("RELEASE SAVEPOINT FOLYOROUTING"), {});
        db_.ui().ShowError(QStringLiteral("Folyoya İşlenen Adisyon Routing Yapılamadı. Nedeni : ") + e.message());
    }
    // Reached after a failed routing too, since the catch has already undone its part.
    tx.commit();
}

// Credit limit for a room sale: the person's KLIMITI when limits go by person, otherwise the
// stay's HLIMITI. A person that is not a number, such as "A" or a blank, is looked up as 1.
// Without a matching row the limit is 0.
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

// Sums what counts against the limit from OdaKartLimitBul, from the narrowest scope available: the
// turnstile card's person, then the KISINO when limits go by person, then the whole stay. A card
// that matches nobody falls through to the other two.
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
    // Rows of person "A" do not use up the room's limit. The COALESCE keeps rows with a null
    // KISINO in the sum, which a plain comparison would drop.
    return db_.value(QStringLiteral("SELECT COALESCE(SUM(BORC), 0) FROM FOLYOISL WHERE FOLYONO = ? "
                                    "AND COALESCE(KISINO, '') <> 'A'"),
                     {stay})
        .toDouble();
}

// Sets KALANKREDI to limit minus balance, so a limit of 1000 with 250 used gives 750, and an
// overdrawn one gives a negative figure. Only a sale in hotel mode is measured against the room;
// anything else is measured against the customer account.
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
    // This total is taken at full line price, before line discount, check discount and service, so
    // it can be higher than what linesNet returns for the same lines.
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

// Hands out the next KNO. The stored SONNO is the key to give out next: at 7 the caller gets 7 and
// the table moves to 8. An empty table is started at 2 and the caller gets 1. If another terminal
// moved the counter in between, the update touches no row and the loop reads again, up to 50
// times.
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
        // Thrown inside the try on purpose of the flow: running out of attempts ends in the same
        // message as a database failure.
        throw SqlFailure(QStringLiteral("KNO"), QString());
    } catch (const SqlFailure &e) {
        StopOperation(QStringLiteral("Sıradaki KNo Okunamıyor; KNO Tablosuna Bakım Yaptırınız.(") + e.message()
                      + QLatin1Char(')'));
    }
}

// Opens the two standing stays that the postings need, the cash room and the personnel room, if
// they are missing. The ACENTA row -1 comes first because both stays refer to it. Existence is
// tested through stayOfRoom, which reads CIN, while the inserts go to RES, so a repeated run skips
// a room only if CIN shows its stay.
void Postings::StdFolyolariAc()
{
    if (db_.value(QStringLiteral("SELECT COUNT(*) FROM ACENTA WHERE ACENTAID = -1")).toLongLong() == 0)
        exec(QStringLiteral("INSERT INTO ACENTA (ACENTAID,KODU,UNVANI) VALUES(-1,'GENEL','GENEL ACENTA')"), {});
    const QDate pd = db_.ProgramDate();
    const QString room = cashRoom();
    if (stayOfRoom(room) == 0) {
        const double key = nextStayKey();
        // Arrival and departure are both the program date, though the name carries the day after
        // it. The personnel stay below is opened for 30 days instead.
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

// Tells whether the account has any row at all. A balance cannot answer that, since debits and
// credits may cancel out to 0.
bool AccountHasPostings(Gateway &g, qint64 account)
{
    return g.value(QStringLiteral("SELECT COUNT(*) FROM CARIISLEM WHERE CARIID = ?"), {account}).toLongLong() > 0;
}

} // namespace zadu
