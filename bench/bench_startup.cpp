// The terminal's start-up and its memory over an evening, offscreen, on a demo home as
// "zadu init --demo" leaves it (SQLite):
//   - start-up: from the call of the terminal's start-up to the login window shown, for
//     the first start on the new home (with the schema pass) and for later starts; the
//     cost of loading the program itself is the wall time of "zadu --help";
//   - memory: the resident set after the login, and after an evening of 100 checks on
//     the tables of the map (each opened on its dialog, three products touched, sent to
//     the kitchen, reopened and closed in cash on the payment dialog).
// Usage: bench_startup [CHECKS] (default 100). Prints one table.
#include "TFKarttanOdemeAl.h"
#include "TFLogin.h"
#include "TFMain.h"
#include "TFMasaIslem.h"
#include "TFMasaMap.h"
#include "app/terminal.h"
#include "check/tfdm.h"
#include "db/gateway.h"
#include "ui/terminaldriver.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

using namespace zadu;
using namespace zadu::test;

namespace {

// kB of a line of /proc/self/status ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray want = QByteArray(field) + ':';
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith(want))
            return line.mid(want.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Notes the moment the login window is first shown.
class LoginWatch : public QObject
{
public:
    QElapsedTimer clock;
    qint64 shownNs = -1;
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::Show && shownNs < 0 && qobject_cast<TFLogin *>(o))
            shownNs = clock.nsecsElapsed();
        return false;
    }
};

struct Start
{
    std::unique_ptr<Terminal> terminal;
    double loginMs = -1;
};

Start startOnce(const QString &home, Modals &modals, const QString &password)
{
    LoginWatch watch;
    qApp->installEventFilter(&watch);
    modals.then<TFLogin>([password](TFLogin *l) {
        for (const QChar c : password)
            QTest::mouseClick(l->button(QString(c)), Qt::LeftButton);
        QTest::mouseClick(l->button(QStringLiteral("Login")), Qt::LeftButton);
    });
    Start s;
    watch.clock.start();
    s.terminal = startTerminal({QStringLiteral("--home"), home, QStringLiteral("--computer-name"),
                                QStringLiteral("KASA1")},
                               nullptr, nullptr, nullptr);
    qApp->removeEventFilter(&watch);
    s.loginMs = watch.shownNs / 1e6;
    return s;
}

// Nothing pending: the ticket queue's prints and the layouts run.
void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

QPushButton *productButton(TFMain *w, Gateway &g, const QString &code)
{
    const QString group
        = g.LookupString(QStringLiteral("SELECT GRUP FROM STOK WHERE KODU = ?"), {code});
    if (QPushButton *gb = w->findChild<QPushButton *>(QStringLiteral("group_") + group))
        QTest::mouseClick(gb, Qt::LeftButton);
    const QString name = QStringLiteral("product_")
        + QString::number(g.LookupInteger(QStringLiteral("SELECT STOKID FROM STOK WHERE KODU = ?"),
                                          {code}));
    for (QPushButton *b : w->productButtons())
        if (b->objectName() == name)
            return b;
    return nullptr;
}

// One check on the table through the real screens; false with the reason on stderr.
bool oneCheck(TFMain *w, Gateway &g, Modals &modals, const QString &table)
{
    modals.then<TFMasaIslem>([](TFMasaIslem *d) {
        d->personsField()->setEditText(QStringLiteral("2"));
        d->waiterField()->setCurrentIndex(d->waiterField()->findText(QStringLiteral("02:OSMAN")));
        QTest::mouseClick(d->button(QStringLiteral("&Yeni Çek Aç")), Qt::LeftButton);
    });
    w->MasaGoster();
    QTest::mouseClick(w->map(), Qt::LeftButton, {}, w->map()->iconCentre(table));
    if (!modals.allDone() || !w->dm().hasCheck()) {
        std::fprintf(stderr, "table %s did not open\n", qPrintable(table));
        return false;
    }
    for (const char *code : {"4003", "2002", "2008"}) {
        QPushButton *b = productButton(w, g, QLatin1String(code));
        if (!b) {
            std::fprintf(stderr, "no product %s\n", code);
            return false;
        }
        QTest::mouseClick(b, Qt::LeftButton);
    }
    QTest::mouseClick(w->actionButton(TFMain::Action::Siparis), Qt::LeftButton);
    settle();
    if (!w->dm().hasCheck()) {
        w->MasaGoster();
        QTest::mouseClick(w->map(), Qt::LeftButton, {}, w->map()->iconCentre(table));
    }
    if (!w->dm().hasCheck()) {
        std::fprintf(stderr, "table %s did not reopen\n", qPrintable(table));
        return false;
    }
    modals.then<TFKarttanOdemeAl>([](TFKarttanOdemeAl *d) {
        QTest::mouseClick(d->fullButton(PayColumn::Nakit), Qt::LeftButton);
        QTest::mouseClick(d->button(QStringLiteral("YazdirKapat")), Qt::LeftButton);
    });
    QTest::mouseClick(w->actionButton(TFMain::Action::Kapat), Qt::LeftButton);
    settle();
    if (!modals.allDone() || w->dm().hasCheck()) {
        std::fprintf(stderr, "the check on table %s did not close\n", qPrintable(table));
        return false;
    }
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? -1 : v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int checks = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 100;
    QTemporaryDir home;

    // The program's own load: exec, libraries, Qt's start and the help text.
    QList<double> helpMs;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer t;
        t.start();
        QProcess p;
        p.start(QStringLiteral(ZADU_BIN), {QStringLiteral("--help")});
        p.waitForFinished(60000);
        helpMs << t.nsecsElapsed() / 1e6;
    }
    QProcess init;
    init.start(
        QStringLiteral(ZADU_BIN),
        {QStringLiteral("--home"), home.path(), QStringLiteral("init"), QStringLiteral("--demo")});
    if (!init.waitForFinished(120000) || init.exitCode() != 0) {
        std::fprintf(stderr, "zadu init --demo failed: %s\n",
                     init.readAllStandardError().constData());
        return 1;
    }

    Modals modals;
    // The first start on the new home (with the schema pass), then later starts.
    QList<double> laterMs;
    double firstMs = -1;
    for (int i = 0; i < 4; ++i) {
        Start s = startOnce(home.path(), modals, QStringLiteral("9999"));
        if (!s.terminal || s.loginMs < 0) {
            std::fprintf(stderr, "the terminal did not reach its main window (%s)\n",
                         qPrintable(modals.unexpected.join(QLatin1Char('|'))));
            return 1;
        }
        if (i == 0)
            firstMs = s.loginMs;
        else
            laterMs << s.loginMs;
    }

    Start s = startOnce(home.path(), modals, QStringLiteral("9999"));
    if (!s.terminal)
        return 1;
    auto *w = qobject_cast<TFMain *>(s.terminal->window());
    Gateway &g = s.terminal->gateway();
    settle();
    const long rssLogin = statusKb("VmRSS");
    QStringList tables;
    for (int i = 1; i <= 20; ++i) {
        const QString key = QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
        if (w->map()->icon(key))
            tables << key;
    }
    if (tables.isEmpty()) {
        std::fprintf(stderr, "no tables on the map\n");
        return 1;
    }
    const qint64 closedBefore
        = g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE MASANO LIKE 'Z%'"));
    QElapsedTimer evening;
    evening.start();
    int done = 0;
    for (; done < checks; ++done)
        if (!oneCheck(w, g, modals, tables.at(done % tables.size())))
            break;
    const double eveningS = evening.nsecsElapsed() / 1e9;
    settle();
    const long rssEvening = statusKb("VmRSS"), hwm = statusKb("VmHWM");
    const qint64 closed
        = g.LookupInteger(QStringLiteral("SELECT COUNT(*) FROM ADISYON WHERE MASANO LIKE 'Z%'"))
        - closedBefore;

    std::printf("%-44s %12s\n", "figure", "value");
    std::printf("%-44s %12.1f\n", "zadu --help, wall ms (median of 3)", median(helpMs));
    std::printf("%-44s %12.1f\n", "start-up to login window, first start ms", firstMs);
    std::printf("%-44s %12.1f\n", "start-up to login window, later starts ms", median(laterMs));
    std::printf("%-44s %12ld\n", "RSS after login kB", rssLogin);
    std::printf("%-44s %12d\n", "checks closed through the screens", int(closed));
    std::printf("%-44s %12.1f\n", "evening wall s", eveningS);
    std::printf("%-44s %12ld\n", "RSS after the evening kB", rssEvening);
    std::printf("%-44s %12ld\n", "peak RSS kB", hwm);
    if (!modals.unexpected.isEmpty())
        std::fprintf(stderr, "unexpected windows: %s\n",
                     qPrintable(modals.unexpected.join(QLatin1Char('|'))));
    s.terminal.reset();
    return done == checks && closed == checks ? 0 : 1;
}
