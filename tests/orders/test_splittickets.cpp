// Splitting a check and then sending its orders: what the kitchen and the bar print,
// product by product, is what had not been sent before the split, whichever check the
// lines ended up on, and nothing already sent prints again.

#include "check/checksplit.h"
#include "dispatchfixture.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>

namespace zadu::test {
namespace {

class SplitTickets : public DispatchTest
{
protected:
    void SetUp() override
    {
        DispatchTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        setting(QStringLiteral("Sipariş"), QStringLiteral("Gönderince Garsona Mesaj Ver"),
                QStringLiteral("0"));
        // The quantity with one decimal: half a portion is told as such.
        writeTemplate(QStringLiteral("SIPARIS.RPF"),
                      {QStringLiteral("SIPARIS MASA [MASANO    ]"),
                       QStringLiteral("URUN        ADET"),
                       QStringLiteral("{[URUNADI    ][|1ADET ]}")});
        // Grill (KOFTE, SALATA), bar (AYRAN) and tea stand (CAY), each a file of its own.
        placePrinter(2, filePrinter(QStringLiteral("grill.txt")));
        placePrinter(5, filePrinter(QStringLiteral("bar.txt")));
        placePrinter(7, filePrinter(QStringLiteral("tea.txt")));
    }

    struct Spec
    {
        int stokId;
        double qty;
        double price;
        QVariant sip; // NULL: not sent
        QString aciklama = QString(); // complimentary text
        int hhour = 0;
        double indoran = 0;
    };
    // Table 5: three unsent and one sent kofte, half an ayran, two complimentary and one
    // paying salad, two happy-hour teas at a discount.
    qint64 tableFive()
    {
        // Numbered apart from the counter a split draws for its new check.
        const qint64 fis = makeCheck(QStringLiteral("5"), {}, 9000005);
        const QList<Spec> lines
            = {{1, 3, 10, QVariant()},  {1, 1, 10, 1},
               {2, 0.5, 8, QVariant()}, {3, 2, 0, QVariant(), QStringLiteral("İkram")},
               {3, 1, 12, QVariant()},  {4, 2, 5, QVariant(), QString(), 1, 0.2}};
        for (const Spec &l : lines)
            db->exec(QStringLiteral("INSERT INTO ADSSATIR (FISCOUNTER, STOKID, ACIKLAMA, ADET, "
                                    "BIRIMFIYAT, GARSONKODU, H, SERVIS, SIP, YAZ, HHOUR, INDORAN, "
                                    "SAAT) VALUES (?, ?, ?, ?, ?, 'G1', 0, 0, ?, 0, ?, ?, ?)"),
                     {fis, l.stokId, l.aciklama.isEmpty() ? QVariant() : QVariant(l.aciklama),
                      l.qty, l.price, l.sip, l.hhour, l.indoran, clock.now()});
        return fis;
    }
    // Product name -> quantity, summed over the lines of the given checks; unsentOnly:
    // only what the kitchen has not been told.
    QMap<QString, double> onChecks(const QList<qint64> &fis, bool unsentOnly)
    {
        QMap<QString, double> out;
        for (qint64 f : fis) {
            const Rows r = db->query(
                QStringLiteral("SELECT K.ADI, S.ADET FROM ADSSATIR S JOIN STOK K ON K.STOKID = "
                               "S.STOKID WHERE S.FISCOUNTER = ? AND S.STOKID <> -1%1")
                    .arg(unsentOnly ? QStringLiteral(" AND COALESCE(S.SIP, 0) = 0") : QString()),
                {f});
            for (int i = 0; i < r.count(); ++i)
                out[r.row(i).at(0).toString()] += r.row(i).at(1).toDouble();
        }
        return out;
    }
    // Product name -> quantity over every ticket line the three printers wrote.
    QMap<QString, double> printed()
    {
        static const QRegularExpression line(
            QStringLiteral("^(KOFTE|AYRAN|SALATA|CAY)\\s+(-?[0-9]+(?:[.,][0-9]+)?)\\s*$"));
        QMap<QString, double> out;
        for (const char *file : {"grill.txt", "bar.txt", "tea.txt"})
            for (const QString &l : fileText(filePath(QString::fromLatin1(file)))
                                        .split(QRegularExpression(QStringLiteral("[\r\n]+")))) {
                const QRegularExpressionMatch m = line.match(l.trimmed());
                if (m.hasMatch())
                    out[m.captured(1)]
                        += m.captured(2).replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
            }
        return out;
    }
    QString tickets()
    {
        QString all;
        for (const char *file : {"grill.txt", "bar.txt", "tea.txt"})
            all += fileText(filePath(QString::fromLatin1(file)));
        return all;
    }
    // Sends the orders of each check; every ticket is waited for.
    void send(const QList<qint64> &fis)
    {
        for (qint64 f : fis) {
            const OrderDispatch::Outcome o = dispatch->SendOrders(f);
            ASSERT_FALSE(o.failed) << ui.texts().join(QLatin1Char('|')).toStdString();
            ASSERT_FALSE(o.ticketError);
        }
        ASSERT_TRUE(waitUntil([&] { return allPrinted(); }, 20000));
    }
    int indexOf(const QList<Record> &lines, qint64 stokId, const QString &text = QString())
    {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].integer("STOKID") == stokId
                && (text.isNull() || lines[i].str("ACIKLAMA") == text))
                return i;
        return -1;
    }
    static std::string show(const QMap<QString, double> &m)
    {
        QStringList out;
        for (auto it = m.cbegin(); it != m.cend(); ++it)
            out << it.key() + QLatin1Char('=') + QString::number(it.value());
        return out.join(QLatin1Char(' ')).toStdString();
    }
};

TEST_P(SplitTickets, ACheckSplitThenSentPrintsEachUnsentUnitOnce)
{
    const qint64 fis = tableFive();
    const QMap<QString, double> all = onChecks({fis}, false);
    const QMap<QString, double> toTell = onChecks({fis}, true);
    ASSERT_EQ(show(toTell), "AYRAN=0.5 CAY=2 KOFTE=3 SALATA=3");

    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    // Two unsent kofte over and one back, the sent one whole, the half ayran by one
    // "unit", one complimentary salad, the happy-hour teas whole.
    const auto move = [&](qint64 stokId, bool whole, const QString &text = QString()) {
        const int i = indexOf(split.sourceLines(), stokId, text);
        ASSERT_GE(i, 0) << stokId;
        ASSERT_TRUE(split.moveToTarget(i, whole));
    };
    move(1, false, QString(""));
    move(1, false, QString(""));
    ASSERT_TRUE(split.moveToSource(indexOf(split.targetLines(), 1), false));
    {
        // The sent kofte is the line whose SIP is 1.
        int sent = -1;
        for (int i = 0; i < split.sourceLines().size(); ++i)
            if (split.sourceLines()[i].integer("STOKID") == 1
                && split.sourceLines()[i].value("SIP").toInt() == 1)
                sent = i;
        ASSERT_GE(sent, 0);
        ASSERT_TRUE(split.moveToTarget(sent, true));
    }
    move(2, false);
    move(3, false, QStringLiteral("İkram"));
    move(4, true);
    const qint64 sub = split.targetFis();
    ASSERT_TRUE(split.finishSplit());
    EXPECT_EQ(show(onChecks({fis, sub}, false)), show(all));

    send({fis, sub});
    EXPECT_EQ(show(printed()), show(toTell)) << tickets().toStdString();
    EXPECT_TRUE(tickets().contains(QStringLiteral("SIPARIS MASA 5/1")));
    EXPECT_EQ(show(onChecks({fis, sub}, true)), "");
    EXPECT_EQ(show(onChecks({fis, sub}, false)), show(all));

    // Sending both again tells nobody anything.
    send({fis, sub});
    EXPECT_EQ(show(printed()), show(toTell));
}

TEST_P(SplitTickets, ATableSplitThenSentPrintsEachUnsentUnitOnce)
{
    const qint64 fis = tableFive();
    const QMap<QString, double> all = onChecks({fis}, false);
    const QMap<QString, double> toTell = onChecks({fis}, true);
    TableSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    const auto move = [&](qint64 stokId, bool whole, const QString &text = QString()) {
        const int i = indexOf(split.sourceLines(), stokId, text);
        ASSERT_GE(i, 0) << stokId;
        ASSERT_TRUE(split.moveToTarget(i, whole));
    };
    move(1, false, QString(""));
    move(2, false);
    move(3, false, QStringLiteral("İkram"));
    move(3, true, QString(""));
    move(4, false);
    ASSERT_TRUE(split.setTargetTable(QStringLiteral("6")));
    ASSERT_TRUE(split.commit()) << ui.texts().join(QLatin1Char('|')).toStdString();
    const qint64 six = split.targetFis();
    EXPECT_EQ(show(onChecks({fis, six}, false)), show(all));

    send({six, fis});
    EXPECT_EQ(show(printed()), show(toTell)) << tickets().toStdString();
    EXPECT_TRUE(tickets().contains(QStringLiteral("SIPARIS MASA 6")));
    send({six, fis});
    EXPECT_EQ(show(printed()), show(toTell));
}

TEST_P(SplitTickets, ASplitCancelledBeforeItIsDoneLeavesTheUnsentLinesForTheNextSend)
{
    const qint64 fis = tableFive();
    const QMap<QString, double> all = onChecks({fis}, false);
    const QMap<QString, double> toTell = onChecks({fis}, true);
    CheckSplit split(*db, *dm);
    ASSERT_TRUE(split.open(fis));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 1, QString("")), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 2), false));
    ASSERT_TRUE(split.moveToTarget(indexOf(split.sourceLines(), 4), true));
    ASSERT_TRUE(split.cancel());
    EXPECT_EQ(show(onChecks({fis}, false)), show(all));
    EXPECT_EQ(show(onChecks({fis}, true)), show(toTell));

    send({fis});
    EXPECT_EQ(show(printed()), show(toTell)) << tickets().toStdString();
    send({fis});
    EXPECT_EQ(show(printed()), show(toTell));
}

ZADU_DB_TEST_SUITE(SplitTickets);

} // namespace
} // namespace zadu::test
