// Exchange rates, print-time totals, product button prices and product cost figures.

#include "rates.h"

#include "checktotals.h"
#include "db/gateway.h"
#include "money.h"

#include <cmath>

namespace zadu {

namespace {

// The rate columns of DOVIZISL. A column name from a setting is used only when it is
// one of these, so a setting can never change what the statement does.
bool knownRateColumn(const QString &c)
{
    return c == QLatin1String("KUR1") || c == QLatin1String("KUR2") || c == QLatin1String("KUR3")
        || c == QLatin1String("KUR4");
}

} // namespace

double CheckTotals::ExchangeRate(const QString &code, const QString &column, const QDate &date)
{
    if (code.isEmpty())
        return 1;
    QString col = column.trimmed().toUpper();
    if (col.isEmpty())
        col = QStringLiteral("KUR3");
    else if (!col.startsWith(QLatin1String("KUR")))
        col = setting(QStringLiteral("Sistem"), QStringLiteral("Standart Kur Tipi"), QStringLiteral("KUR3")).trimmed().toUpper();
    double rate;
    if (!knownRateColumn(col)) {
        rate = 0; // as a failed statement would give
    } else {
        try {
            const QVariant v = db_.value(QStringLiteral("SELECT ") + col
                                             + QStringLiteral(" FROM DOVIZISL WHERE TARIH = ? AND UPPER(KODU) = UPPER(?)"),
                                         {QDateTime(date, QTime(0, 0)), code});
            rate = v.isValid() ? v.toDouble() : 1;
        } catch (const SqlFailure &) {
            rate = 0;
        }
    }
    return rate == 0 ? 1 : rate;
}

void CheckTotals::KuruAl()
{
    const QString usd = setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon USD Doviz Kodu"), QStringLiteral("USD"));
    const QString eur = setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon EURO Doviz Kodu"), QStringLiteral("EURO"));
    const QString defCol
        = settingIs1(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Doviz Kuru KUR4 yerine KUR3 Olsun")) ? QStringLiteral("KUR3")
                                                                                                            : QStringLiteral("KUR4");
    const QString col = setting(QStringLiteral("Adisyon"), QStringLiteral("Adisyon Doviz Kur Tipi"), defCol).trimmed().toUpper();
    const QString source
        = setting(QStringLiteral("Adison"), QStringLiteral("Adisyon Kuru Gunluk/Ayın1/Konfig (0,1,2)"), QStringLiteral("0"));
    auto dayRate = [&](const QString &code, const QDate &d) -> long double {
        if (!knownRateColumn(col))
            return 0;
        std::unique_ptr<Rows> r = db_.OpenQueryOn(
            QStringLiteral("SELECT ") + col + QStringLiteral(" AS KUR FROM DOVIZISL WHERE UPPER(KODU) = UPPER(?) AND TARIH = ?"),
            {code, QDateTime(d, QTime(0, 0))});
        return (r && !r->isEmpty()) ? (long double)r->num(QStringLiteral("KUR")) : 0;
    };
    if (source == QLatin1String("0") || source == QLatin1String("1")) {
        QDate d = db_.ProgramDate();
        if (source == QLatin1String("1"))
            d = FirstOfMonth(d);
        usdRate_ = dayRate(usd, d);
        eurRate_ = dayRate(eur, d);
    } else if (source == QLatin1String("2")) {
        auto fixed = [&](const QString &key, const QString &def, long double unreadable) -> long double {
            double v = 0;
            const QString t = setting(QStringLiteral("Adison"), key, def);
            if (parseLocaleNumber(t, decimalSeparator, &v))
                return v;
            // The shipped defaults are written with "."; accept that form as well.
            bool ok = false;
            v = t.trimmed().toDouble(&ok);
            return ok ? (long double)v : unreadable;
        };
        usdRate_ = fixed(QStringLiteral("Adisyon USD Kuru"), QStringLiteral("1.5"), 1);
        eurRate_ = fixed(QStringLiteral("Adisyon Euro Kuru"), QStringLiteral("2.1"), 2);
    }
    if (usdRate_ == 0)
        usdRate_ = 1;
    if (eurRate_ == 0)
        eurRate_ = 1;
}

void CheckTotals::PrintTimeTotals(bool fromAdisyonButton)
{
    if (!check_.hasHeader)
        return;
    // Any failure stops the remaining steps; nothing is shown to the user.
    try {
        const long double stoplam = check_.header.num(hdr::STOPLAM);
        const long double toplam = check_.header.num(hdr::TOPLAM);
        if (stoplam == 0)
            return; // the share division fails: the print-time values keep their old values
        // The food and drink shares and the tax base in one read. The tax base comes
        // from the net unit price of each line (line discount, check discount and
        // service applied) and its income group's VAT rate (18 when unknown); notes
        // (STOKID -1) are left out of it, and a share counts only product lines.
        Rows sums = db_.query(
            QStringLiteral("SELECT SUM(CASE WHEN K.POSTURU = ? THEN S.ADET * S.BIRIMFIYAT * (1 - "
                           "COALESCE(S.INDORAN, 0)) END) AS YSHARE, "
                           "SUM(CASE WHEN K.POSTURU = ? THEN S.ADET * S.BIRIMFIYAT * (1 - "
                           "COALESCE(S.INDORAN, 0)) END) AS ISHARE, "
                           "SUM(CASE WHEN COALESCE(S.STOKID, 0) <> -1 THEN "
                           "S.ADET * (S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0)) * (100 - "
                           "COALESCE(A.INDORAN, "
                           "0)) / 100 * (100 + COALESCE(A.SERVISORAN, 0)) / 100) * 100 / (100 + "
                           "COALESCE((SELECT MAX(G.KDV) FROM GELIRGRUP G "
                           "WHERE G.KODU = S.GGRUP AND (G.SUBEID = A.SUBEID OR G.SUBEID "
                           "IS NULL)), 18)) END) AS MATRAH "
                           "FROM ADSSATIR S JOIN ADISYON A ON A.FISCOUNTER = S.FISCOUNTER "
                           "LEFT JOIN STOK K ON K.STOKID = S.STOKID WHERE S.FISCOUNTER = ?"),
            {QStringLiteral("1"), QStringLiteral("2"), check_.fisCounter()});
        sums.first();
        const long double yShare = sums.value(QStringLiteral("YSHARE")).toDouble();
        const long double iShare = sums.value(QStringLiteral("ISHARE")).toDouble();
        const double y = double(toplam / stoplam * yShare);
        check_.header.set(QStringLiteral("YTOPLAM"), y);
        const double i = double(toplam / stoplam * iShare);
        check_.header.set(QStringLiteral("ITOPLAM"), i);
        check_.header.set(QStringLiteral("DTOPLAM"), double((toplam - i) - y));
        const double matrah = sums.value(QStringLiteral("MATRAH")).toDouble();
        check_.header.set(QStringLiteral("MATRAH"), matrah);
        check_.header.set(QStringLiteral("KDV"), double(toplam - matrah));
        check_.header.set(QStringLiteral("FYAZIYLA"), amountInWords(double(toplam)).left(80));
        if (fromAdisyonButton
            && settingIs1(QStringLiteral("Adisyon"),
                          QStringLiteral("Adisyon Yazdirmada FisNo Ver"))) {
            // The receipt numbers count per department of the check, also when a
            // terminal logged into another department prints it.
            QString dep = check_.header.str(hdr::DEPKODU).trimmed();
            if (dep.isEmpty())
                dep = login_.department;
            check_.header.set(QStringLiteral("FISNO"),
                              db_.NextCounter(QStringLiteral("ADISYONFISNO") + dep));
        }
    } catch (const CounterUnavailable &e) {
        // The check goes out without a receipt number: the cashier must know.
        refuse(e.message());
    } catch (const std::exception &) {
    }
    afterHeaderChange();
}

ButtonPrice productButtonPrice(Gateway &db, const QString &department, qint64 stokId, double sfiyat1, const QString &sdoviz,
                               QChar decimalSep)
{
    ButtonPrice b;
    b.price = sfiyat1;
    b.currency = sdoviz;
    // The department row replaces price and currency together, so a row without a currency ends as
    // TL, not as sdoviz. No row or a failed query leaves the list price in place.
    if (db.settingOn(QStringLiteral("Fiyat"), QStringLiteral("Departmanlarda Farklı Fiyat Uygula"))) {
        std::unique_ptr<Rows> r = db.OpenQueryOn(
            QStringLiteral("SELECT FIYAT, DOVIZK FROM UFIYAT WHERE DEPART = ? AND STOKID = ?"), {department, stokId});
        if (r && !r->isEmpty()) {
            b.price = r->num(QStringLiteral("FIYAT"));
            b.currency = r->str(QStringLiteral("DOVIZK"));
        }
    }
    if (b.currency.trimmed().isEmpty())
        b.currency = QStringLiteral("TL");
    // Fifteen significant digits hide binary noise and add no trailing zeros: 12.5 becomes "12,5
    // TL" and 10 becomes "10 TL". The mark is replaced before the currency is appended, so a point
    // in the currency text survives.
    b.text = QString::number(b.price, 'g', 15).replace(QLatin1Char('.'), decimalSep) + QLatin1Char(' ') + b.currency;
    return b;
}

double recipeCost(double oran, double lastPurchasePrice) { return oran * lastPurchasePrice; }

double costPercentage(double maliyet, double sfiyat1, double satisKdv)
{
    if (sfiyat1 == 0)
        return 0;
    // VAT is taken out of the price first: cost 30, price 118 and VAT 18 give a net price of 100
    // and so 30 percent.
    const double net = sfiyat1 / ((satisKdv + 100) / 100);
    const double v = maliyet * 100 / net;
    return std::isfinite(v) ? v : 0;
}

double targetPrice(double maliyet, double hedefCost, double satisKdv, bool roundIt)
{
    // The reverse of costPercentage: cost 30, target 30 and VAT 18 give 30 / 0.3 * 1.18 = 118. A
    // target of 0 gives infinity or NaN, which the test below turns into 0 before rounding.
    const double v = maliyet / (hedefCost / 100) * ((satisKdv + 100) / 100);
    if (!std::isfinite(v))
        return 0;
    return roundIt ? round2(v) : v;
}

void RecomputeProductCost(Gateway &db, qint64 stokId)
{
    // A missing ingredient card or a null SALISFIYAT counts as 0, and a product without recipe
    // rows gets 0 rather than null. Rows of 0.2 * 50 and 2 * 3 make MALIYET 16.
    db.RunSql(QStringLiteral("UPDATE STOK SET MALIYET = (SELECT COALESCE(SUM(R.ORAN * COALESCE(K.SALISFIYAT, 0)), 0) "
                             "FROM RECETE R LEFT JOIN STOK K ON K.STOKID = R.STOKID WHERE R.URUNID = ?) WHERE STOKID = ?"),
              {stokId, stokId});
}

} // namespace zadu
