// Feeds arbitrary templates to the template engine with a small header and detail
// dataset and a query marker that answers with a fixed dataset.

#include "printing/templateengine.h"

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

namespace {

// Builds an open dataset from literal rows. The values of a row are matched to cols by position,
// so both lists must keep the same order.
zadu::Rows rows(const QStringList &cols, const QList<QVariantList> &data)
{
    zadu::Rows r;
    r.setColumns(cols);
    for (const auto &d : data)
        r.append(d);
    r.setOpen(true);
    return r;
}

// Keeps the engine off any real database or screen. Its one piece of state is the question count,
// and each input gets a new object, so the same input sees the same answers again.
class FuzzEnv : public zadu::TemplateEnv
{
public:
    // The query text and its arguments are ignored. The caller owns a fresh two-row dataset on
    // each call, with one positive and one negative number.
    std::unique_ptr<zadu::Rows> runQuery(const QString &, const QVariantList &, QString *) override
    {
        auto r = std::make_unique<zadu::Rows>(rows({"A", "B", "G"}, {{1.5, QStringLiteral("x"), QStringLiteral("g1")},
                                                                 {-2.0, QStringLiteral("y"), QStringLiteral("g2")}}));
        return r;
    }
    QDate programDate() override { return QDate(2026, 12, 14); }
    QDateTime now() override { return QDateTime(QDate(2026, 12, 15), QTime(12, 0)); }
    QString setting(const QString &, const QString &, const QString &d) override { return d; }
    QString terminalSetting(const QString &, const QString &k, const QString &d) override
    {
        // Keys starting with FONT read as switched on, whatever default the caller passes.
        return k.startsWith(QLatin1String("FONT")) ? QStringLiteral("1") : d;
    }
    QString userName() override { return QStringLiteral("U"); }
    QString databaseName() override { return QStringLiteral("D"); }
    // Questions 1 and 2 are accepted and question 3 is refused, then the cycle repeats, so both
    // answers can occur within one input.
    bool askContinue(const QString &) override { return (++asked % 3) != 0; }
    void showMessage(const QString &) override {}
    int asked = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // Invalid UTF-8 turns into replacement characters, so any byte sequence still yields a
    // template.
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines = text.split(QLatin1Char('\n'));
    zadu::Rows header = rows({"MASANO", "TOPLAM", "YAZCOUNT", "ASAATI"},
                             {{QStringLiteral("12"), 123.45, 1, QDateTime(QDate(2026, 1, 2), QTime(3, 4))}});
    header.first();
    // The rows hold awkward values: brackets inside a text, a number as large as 1e300, a negative
    // amount, and a GRUP change between the second and third row.
    zadu::Rows detail = rows({"ADI", "TUTAR", "GRUP", "YAZ", "Font", "KODU"},
                             {{QStringLiteral("a"), 1.0, QStringLiteral("A"), 1, 1, QStringLiteral("100")},
                              {QStringLiteral("b[]"), 1e300, QStringLiteral("A"), 0, 0, QStringLiteral("1")},
                              {QStringLiteral("c"), -0.5, QStringLiteral("B"), 0, 1, QStringLiteral("200")}});
    FuzzEnv env;
    zadu::FillOptions o;
    // The options come from the input size, which leaves all the bytes to the template. Size 9
    // gives FMIZAN.LST with printAndLeave set, size 4 gives ADISYON.RPF without it.
    o.templateName = size % 2 ? QStringLiteral("FMIZAN.LST") : QStringLiteral("ADISYON.RPF");
    o.printAndLeave = size % 3 == 0;
    zadu::fillTemplate(env, lines, &header, &detail, o);
    return 0;
}
