// Filling a list template with a 10,000-row detail dataset with groups and totals
// (rows/s), and sending a 4 KB job to a socket printer (bytes/s).

#include "printing/printsink.h"
#include "printing/templateengine.h"
#include "printing/socketlistener.h" // the test listener (tests/printing)

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

// Gives the template engine fixed answers, so a run needs no database, stored settings or
// operator, and the dates in the output don't change between runs. Setting lookups return the
// caller's default.
class BenchEnv : public zadu::TemplateEnv
{
public:
    std::unique_ptr<zadu::Rows> runQuery(const QString &, const QVariantList &, QString *) override { return nullptr; }
    QDate programDate() override { return QDate(2026, 12, 14); }
    QDateTime now() override { return QDateTime(QDate(2026, 12, 15), QTime(12, 0)); }
    QString setting(const QString &, const QString &, const QString &d) override { return d; }
    QString terminalSetting(const QString &, const QString &, const QString &d) override { return d; }
    QString userName() override { return QStringLiteral("ALI"); }
    QString databaseName() override { return QStringLiteral("ZADU"); }
    bool askContinue(const QString &) override { return true; }
    void showMessage(const QString &) override {}
};

// Times fillTemplate alone: the dataset, template and environment are built once before the loop
// and reused by each iteration.
void BM_FillListTemplate10k(benchmark::State &state)
{
    zadu::Rows detail;
    detail.setColumns({"GRUP", "ALTGRUP", "ADI", "ADET", "TUTAR"});
    // Rows come in group order: i / 500 gives 20 groups and i / 50 gives 200 subgroups, ten to a
    // group. Row 1234 lands in GRUP 2 and ALT 24, with ADET 5 and TUTAR 87.5.
    for (int i = 0; i < 10000; ++i)
        detail.append({QStringLiteral("GRUP %1").arg(i / 500), QStringLiteral("ALT %1").arg(i / 50),
                       QStringLiteral("ÜRÜN %1").arg(i), double(i % 5 + 1), (i % 97) * 1.25});
    detail.setOpen(true);
    const QStringList tpl = {QStringLiteral("SATIŞ LİSTESİ [BUGUN     ]"), QStringLiteral("Grup Ürün Adet Tutar"),
                             QStringLiteral("---- ---- ---- -----"),
                             QStringLiteral("{[^GRUP    ][_ALTGRUP ][ADI         ][+ADET ][~2TUTAR   ][+&04*05     ]}")};
    BenchEnv env;
    zadu::FillOptions o;
    o.templateName = QStringLiteral("SATIS.LST");
    for (auto _ : state) {
        zadu::FillResult r = zadu::fillTemplate(env, tpl, nullptr, &detail, o);
        // Using the line count keeps the compiler from treating the result as unused.
        benchmark::DoNotOptimize(r.lines.size());
    }
    // kIsRate divides this total by the elapsed time, so 20 iterations count as 200,000 rows over
    // the time they took.
    state.counters["rows/s"] = benchmark::Counter(double(state.iterations()) * 10000, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FillListTemplate10k)->Unit(benchmark::kMillisecond)->UseRealTime();

// The listener and the sink are set up before the loop and stay out of the timing; one iteration
// is one sendAndWait of the 4096-byte job.
void BM_SocketJob4k(benchmark::State &state)
{
    zadu::test::SocketListener listener;
    const QByteArray job(4096, 'x');
    auto sink = zadu::makePrintSink(listener.url());
    for (auto _ : state) {
        const zadu::PrintResult r = sink->sendAndWait(job, QStringLiteral("bench"));
        if (!r.ok())
            state.SkipWithError(r.detail.toUtf8().constData());
    }
    state.counters["bytes/s"] = benchmark::Counter(double(state.iterations()) * job.size(), benchmark::Counter::kIsRate);
}
// Wall time is measured because CPU time would leave out the waits on the socket.
BENCHMARK(BM_SocketJob4k)->Unit(benchmark::kMicrosecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
