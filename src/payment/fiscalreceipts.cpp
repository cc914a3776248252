/*
 * Turns the cash and card payments of a check into item lists for the fiscal register, sends them,
 * and keeps the outcome in the check's YAZARKASADURUM. The amounts come from the stored lines,
 * summed per GGRUP and scaled to what was paid, so the check must be saved before its parts are
 * built. Checks in state 2 or 3 are listed as failed, and a resend moves a check through state 3
 * to 1, or back to 2 when sending throws.
 */
#include "fiscalreceipts.h"

#include "check/checkcolumns.h"
#include "check/money.h"
#include "db/errors.h"
#include "db/gateway.h"
#include "devices/fiscalregister.h"

#include <QDateTime>

namespace zadu {

// Spreads a payment over the groups in proportion to their amounts, with the items adding up to
// the rounded payment. Three groups of 10 and a payment of 20 give 6.67, 6.67 and, as the
// remainder, 6.66.
QList<FiscalItem> shareItems(const QList<FiscalItem> &groups, double groupsTotal, double paid)
{
    QList<FiscalItem> out;
    const long double target = round2(paid);
    if (target == 0)
        return out;
    // Empty groups go first, because the last item takes the remainder and must be a group that
    // really has an amount.
    for (const FiscalItem &grp : groups)
        if (grp.amount != 0)
            out << grp;
    if (out.isEmpty())
        return out;
    long double sent = 0;
    for (qsizetype i = 0; i + 1 < out.size(); ++i) {
        // Groups that cancel out to a total of 0 would divide by zero; their shares become 0 and
        // the last item carries the whole payment.
        const long double share
            = groupsTotal == 0 ? 0 : (long double)out[i].amount * target / groupsTotal;
        out[i].amount = round2(share);
        sent += out[i].amount;
    }
    out.last().amount = round2(target - sent);
    // An item rounded to nothing is not sent.
    out.removeIf([](const FiscalItem &i) { return i.amount == 0; });
    return out;
}

FiscalReceipts::FiscalReceipts(Gateway &g)
    : g_(g)
{
}

bool FiscalReceipts::sendingActive()
{
    return g_.ReadTerminalSetting(QStringLiteral("Odeme Al"),
                                  QStringLiteral("Yazarkasaya Bilgi Gonderimi Aktif"),
                                  QStringLiteral("0"))
        == QLatin1String("1");
}

// A check that needs a receipt gets Failed, so once recorded it counts as outstanding until
// another state replaces it. A check with nothing paid in cash or by card needs none.
FiscalState FiscalReceipts::neededState(bool sendingActive, bool fiscalCheck, double cashAndCard)
{
    return sendingActive && fiscalCheck && cashAndCard > 0 ? FiscalState::Failed
                                                           : FiscalState::NotNeeded;
}

// Exactly one row must change; a missing check throws instead of passing as recorded.
void FiscalReceipts::record(qint64 fis, FiscalState state)
{
    if (g_.exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = ? WHERE FISCOUNTER = ?"),
                {int(state), fis})
        != 1)
        throw SqlFailure(QStringLiteral("Yazarkasa durumu kaydedilemedi : %1").arg(fis), QString());
}

// Cash and card each get the full set of groups, scaled to their own amount. With groups of 60 and
// 40, cash 30 becomes 18 and 12, and card 70 becomes 42 and 28.
QList<FiscalPart> FiscalReceipts::parts(qint64 fis)
{
    const Rows h = g_.query(
        QStringLiteral("SELECT ONAKIT, OKK, INDORAN, SERVISORAN FROM ADISYON WHERE FISCOUNTER = ?"),
        {fis});
    if (h.count() != 1)
        StopOperation(QStringLiteral("Adisyon Bulunamadı : %1").arg(fis));
    // The barcode comes from a subquery with MIN because a join would count the lines again for
    // every GELIRGRUP row sharing the code. INDORAN is a fraction here, so 0.10 leaves 90 percent
    // of the price.
    const Rows groups = g_.query(
        QStringLiteral(
            "SELECT S.GGRUP, (SELECT MIN(G.BARKOD) FROM GELIRGRUP G WHERE G.KODU = S.GGRUP) AS "
            "BARKOD, "
            "SUM(S.ADET * S.BIRIMFIYAT * (1 - COALESCE(S.INDORAN, 0))) AS FIYAT FROM ADSSATIR S "
            "WHERE S.FISCOUNTER = ? AND S.STOKID <> -1 GROUP BY S.GGRUP ORDER BY S.GGRUP"),
        {fis});
    QList<FiscalItem> items;
    long double total = 0;
    for (int i = 0; i < groups.count(); ++i) {
        const double amount = groups.value(i, QStringLiteral("FIYAT")).toDouble();
        items << FiscalItem {groups.value(i, QStringLiteral("BARKOD")).toString(), amount};
        total += amount;
    }
    QList<FiscalPart> out;
    const auto add = [&](FiscalPart::Kind kind, const QString &column) {
        const double paid = h.value(0, column).toDouble();
        if (paid <= 0)
            return;
        FiscalPart p {kind, round2(paid), shareItems(items, double(total), paid)};
        if (!p.items.isEmpty())
            out << p;
    };
    add(FiscalPart::Cash, hdr::ONAKIT);
    add(FiscalPart::Card, hdr::OKK);
    return out;
}

// All parts are built before the first item goes out, so a failing query sends nothing. An
// exception during sending reaches the caller with earlier items possibly already on the register.
void FiscalReceipts::send(FiscalRegister &reg, qint64 fis,
                          const std::function<void(const FiscalPart &)> &afterPart)
{
    const QList<FiscalPart> all = parts(fis);
    Gateway &g = g_;
    FiscalTransfer transfer(reg, FiscalItemFormat::readTerminal(g),
                            [&g](const QString &t) { logFiscalLine(g, t); });
    for (const FiscalPart &p : all) {
        for (const FiscalItem &item : p.items)
            transfer.sendItem(item.barcode, item.amount);
        if (afterPart)
            afterPart(p);
    }
}

// State 3 is listed beside 2, so a check whose sending was interrupted does not drop out of sight.
// An empty department means all departments; otherwise letter case is ignored.
QList<FailedReceipt> FiscalReceipts::failed(const QString &department)
{
    QString sql = QStringLiteral("SELECT FISCOUNTER, DEPKODU, MASANO, FISNO, TOPLAM, TARIH, "
                                 "KSAATI, YAZARKASADURUM FROM ADISYON "
                                 "WHERE YAZARKASADURUM IN (2, 3)");
    QVariantList p;
    if (!department.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(DEPKODU) = UPPER(?)");
        p << department;
    }
    sql += QStringLiteral(" ORDER BY FISCOUNTER");
    const Rows r = g_.query(sql, p);
    QList<FailedReceipt> out;
    for (int i = 0; i < r.count(); ++i) {
        FailedReceipt f;
        f.fisCounter = r.value(i, QStringLiteral("FISCOUNTER")).toLongLong();
        f.department = r.value(i, QStringLiteral("DEPKODU")).toString();
        f.table = r.value(i, QStringLiteral("MASANO")).toString();
        f.receiptNo = r.value(i, QStringLiteral("FISNO")).toLongLong();
        f.total = r.value(i, QStringLiteral("TOPLAM")).toDouble();
        const QDateTime at = r.value(i, QStringLiteral("KSAATI")).toDateTime();
        f.closedAt = at.isValid()
            ? at.toString(QStringLiteral("dd.MM.yyyy HH:mm"))
            : r.value(i, QStringLiteral("TARIH")).toDate().toString(QStringLiteral("dd.MM.yyyy"));
        f.state = FiscalState(r.value(i, QStringLiteral("YAZARKASADURUM")).toInt());
        out << f;
    }
    return out;
}

// Must keep the same conditions as failed(), or the count would disagree with the list.
int FiscalReceipts::failedCount(const QString &department)
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE YAZARKASADURUM IN (2, 3)");
    QVariantList p;
    if (!department.isEmpty()) {
        sql += QStringLiteral(" AND UPPER(DEPKODU) = UPPER(?)");
        p << department;
    }
    return g_.value(sql, p).toInt();
}

FiscalReceipts::Resend FiscalReceipts::resend(FiscalRegister &reg, qint64 fis, FiscalState seen,
                                              QString *why)
{
    // The claim: only the terminal whose update finds the state the cashier saw sends.
    if (g_.exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = 3 WHERE FISCOUNTER = ? AND "
                               "YAZARKASADURUM = ?"),
                {fis, int(seen)})
        != 1) {
        if (why)
            *why = QStringLiteral(
                "Bu Çekin Yazarkasa Fişi Başka Bir Terminalden Gönderildi veya Gönderiliyor.");
        return Resend::Taken;
    }
    try {
        send(reg, fis);
    } catch (...) {
        // The inner try keeps a database error from replacing the send's exception, which the
        // throw below passes on. The update touches the check only while it is still in state 3.
        try {
            g_.exec(QStringLiteral("UPDATE ADISYON SET YAZARKASADURUM = 2 WHERE FISCOUNTER = ? AND "
                                   "YAZARKASADURUM = 3"),
                    {fis});
        } catch (const SqlFailure &) {
            // The check stays listed as being sent; the send's own error is the one to show.
        }
        throw;
    }
    // Stands outside the try on purpose: the receipt is already out, so an error here must not put
    // the check back to state 2.
    g_.exec(
        QStringLiteral(
            "UPDATE ADISYON SET YAZARKASADURUM = 1 WHERE FISCOUNTER = ? AND YAZARKASADURUM = 3"),
        {fis});
    return Resend::Sent;
}

} // namespace zadu
