/*
 * Runs the command-line verbs, which need no window. runCli splits the arguments into global
 * options, database arguments before the verb word and the verb's own arguments after it, stores
 * them in a CliContext and calls the function that the verbs() table holds for that word.
 * CliContext::open creates the gateway, so a verb calls it before touching c.gateway. Results go
 * to standard output and complaints to standard error. The verbs written here return 0 when done,
 * 1 when the work failed and 2 when the command line was wrong.
 */
#include "cli.h"
#include "setup/dbsetup.h"
#include "db/schema.h"
#include "db/secrets.h"
#include "login/passwords.h"
#include "db/verbargs.h"
#include "printing/printserver.h"
#include "printing/templateverb.h"
#include "reports/dayend.h"
#include "reports/menureports.h"
#include "printing/templatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <cstdio>
#include <map>

namespace zadu {

namespace {
// Flushes at once, because a redirected standard output is otherwise held in a buffer and could
// appear after later messages on standard error.
void out(const QString &s)
{
    std::fprintf(stdout, "%s\n", s.toUtf8().constData());
    std::fflush(stdout);
}
void err(const QString &s)
{
    std::fprintf(stderr, "%s\n", s.toUtf8().constData());
}

// The flag is taken out first, so the positions are the same with and without it: for `setting set
// --terminal S K V`, args becomes set, S, K, V. The fourth word is the value for "set" and
// optional for "get".
int verbSetting(CliContext &c)
{
    const bool terminal = c.takeFlag(QStringLiteral("--terminal"));
    if (c.args.size() < 3) {
        err(QStringLiteral("kullanım: zadu setting get|set [--terminal] SECTION KEY [VALUE]"));
        return 2;
    }
    const QString op = c.args[0];
    // A terminal section's real name comes from the gateway, so it can be worked out only after
    // open().
    const QString section = terminal ? QString() : c.args[1];
    if (!c.open())
        return 1;
    Gateway &g = *c.gateway;
    const QString sec = terminal ? g.terminalSection(c.args[1]) : section;
    if (op == QLatin1String("get")) {
        QString v;
        try {
            // value(3) gives an empty string when the fourth word was left out, where args[3]
            // would be out of range.
            v = g.settings().readStrict(sec, c.args[2], c.args.value(3));
        } catch (const SqlFailure &e) {
            err(QStringLiteral("Ayar okunamadı: ") + sec + QLatin1Char(' ') + c.args[2] + QStringLiteral(" (")
                + e.message() + QLatin1Char(')'));
            return 1;
        }
        // A secret is never printed.
        out(IsSecretSetting(sec, c.args[2], v) && !v.isEmpty() ? QStringLiteral("********") : v);
        // Errors that the gateway reports through the Ui do not throw; they are only counted, so
        // the count decides the exit code even though a value was printed.
        return c.ui.errors ? 1 : 0;
    }
    if (op == QLatin1String("set")) {
        if (c.args.size() < 4) {
            err(QStringLiteral("kullanım: zadu setting set [--terminal] SECTION KEY VALUE"));
            return 2;
        }
        // A password is stored only in its safe form.
        if (IsPasswordSetting(sec, c.args[2]) && !c.args[3].isEmpty()) {
            // An empty value does not come this way: it is written as it stands further down,
            // which leaves the password setting empty.
            try {
                g.WriteSetting(sec, c.args[2], SafeSettingForm(g, sec, c.args[2], c.args[3]));
            } catch (const SqlFailure &e) {
                err(QStringLiteral("Şifre kaydedilemedi: ") + e.message());
                return 1;
            }
            // The stored form need not equal the typed text, so the read-back is checked with
            // MatchSecret and not by comparing strings.
            if (!MatchSecret(g, g.ReadSetting(sec, c.args[2], QString()), c.args[3])) {
                err(QStringLiteral("Ayar yazılamadı: ") + sec + QLatin1Char(' ') + c.args[2]);
                return 1;
            }
            return 0;
        }
        g.WriteSetting(sec, c.args[2], c.args[3]);
        // Success is judged by reading the value back. A difference of any kind, even in letter
        // case or trailing blanks, counts as a failed write.
        const QString back = g.ReadSetting(sec, c.args[2], QString());
        if (back != c.args[3]) {
            err(QStringLiteral("Ayar yazılamadı: ") + sec + QLatin1Char(' ') + c.args[2]);
            return 1;
        }
        return 0;
    }
    err(QStringLiteral("bilinmeyen işlem: ") + op);
    return 2;
}

int verbCounter(CliContext &c)
{
    if (c.args.size() != 1) {
        err(QStringLiteral("kullanım: zadu counter NAME"));
        return 2;
    }
    if (!c.open())
        return 1;
    qint64 n = 0;
    try {
        n = c.gateway->NextCounter(c.args[0]);
    } catch (const CounterUnavailable &e) {
        err(e.message());
        return 1;
    }
    // A reported error also withholds the number, so a script reading standard output gets nothing
    // rather than a number drawn under an error.
    if (c.ui.errors)
        return 1;
    out(QString::number(n));
    return 0;
}

int verbProgramDate(CliContext &c)
{
    if (!c.open())
        return 1;
    Gateway &g = *c.gateway;
    if (c.args.isEmpty()) {
        out(g.ProgramDate().toString(QStringLiteral("yyyy-MM-dd")));
        return c.ui.errors ? 1 : 0;
    }
    // A date that fits the pattern but is not in the calendar is refused too: 2023-02-29 gives an
    // invalid QDate and exit code 2.
    const QDate d = QDate::fromString(c.args[0], QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) {
        err(QStringLiteral("Geçersiz tarih (YYYY-AA-GG bekleniyor): ") + c.args[0]);
        return 2;
    }
    // Read before the change, because the log line below names both the old and the new date.
    const QDate old = g.ProgramDate();
    g.SetProgramDate(d);
    // Leaves before the log is written, so a change that reported an error is not recorded as
    // done.
    if (c.ui.errors)
        return 1;
    g.WriteActionLog(QStringLiteral("TARIH.ACT"),
                     c.host.osUser + QStringLiteral(" KODLU KULLANICI PROGRAM TARIHINI ")
                         + old.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" DEN ")
                         + d.toString(QStringLiteral("dd.MM.yyyy"))
                         + QStringLiteral(" GüNüNE DEĞİŞTİRDİ"));
    out(g.ProgramDate().toString(QStringLiteral("yyyy-MM-dd")));
    return 0;
}

int verbInit(CliContext &c)
{
    const bool demo = c.takeFlag(QStringLiteral("--demo"));
    InitOptions o;
    o.demo = demo;
    o.hotel = c.takeFlag(QStringLiteral("--hotel"));
    o.waiterPasswords = c.takeOption(QStringLiteral("--passwords"));
    o.systemPassword = c.takeOption(QStringLiteral("--system-password"));
    // Each option read above was removed from args, so whatever is left is unknown. An option
    // added later must be taken before this check, or it is refused here.
    if (!c.args.isEmpty()) {
        err(QStringLiteral("bilinmeyen seçenek: ") + c.args.join(QLatin1Char(' ')));
        return 2;
    }
    // open() stores the gateway before it tries to connect, so after a failed connection the
    // configuration can still be read from it.
    if (!c.open()) {
        // A server without the configured database yet: create it, then carry on.
        if (!c.gateway || !c.gateway->config().serverMode)
            return 1;
        const QString name = c.gateway->config().databaseName;
        QString createError;
        // If the database exists, the connection failed for another reason, which open() has
        // already printed; nothing is created and createError stays empty.
        if (c.gateway->DatabaseExists(name) || !c.gateway->CreateDatabaseRaw(name, &createError)) {
            if (!createError.isEmpty())
                err(createError);
            return 1;
        }
        out(QStringLiteral("Veritabanı oluşturuldu: ") + name);
        // This builds a new Gateway in place of the first, so no reference to the earlier one may
        // be kept across it.
        if (!c.open())
            return 1;
    }
    QString error;
    if (!InitializeDatabase(*c.gateway, o, &error)) {
        err(error);
        return 1;
    }
    // No installation is left without a system password: one is made here when none was
    // given or stored, and shown this once for the installer to note.
    Gateway &g = *c.gateway;
    if (o.systemPassword.isEmpty()
        && g.ReadSetting(QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), QString()).isEmpty()) {
        // Eight digits, each 0 to 9 since bounded(10) excludes 10. They are kept as text, so a
        // leading zero is part of the password.
        QString made;
        for (int i = 0; i < 8; ++i)
            made += QChar(u'0' + char16_t(QRandomGenerator::system()->bounded(10)));
        // Stored before it is shown, so the installer never notes down a password that was not
        // saved.
        try {
            StorePassword(g, QStringLiteral("Sistem"), QStringLiteral("Sistem Şifresi"), made);
        } catch (const SqlFailure &e) {
            err(QStringLiteral("Sistem şifresi kaydedilemedi: ") + e.message());
            return 1;
        }
        out(QStringLiteral("Sistem şifresi belirlendi: ") + made
            + QStringLiteral(" (bir kez gösterilir; not alınız. Konfigürasyon Tablosu'ndan değiştirilebilir.)"));
    }
    // The demo's report definitions of the "Raporlar" menu.
    if (demo)
        SeedReportDefinitions(g, shippedTemplatesDir() + QStringLiteral("/RPR"));
    out(QStringLiteral("Veritabanı hazır: ") + c.gateway->ConnectedServerName());
    return 0;
}

// The installation key's hand-over between the terminals of one site: "export FILE"
// on a terminal that has it, "import FILE" on a new one (the file is written 0600 and
// should be removed once imported).
int verbKey(CliContext &c)
{
    if (c.args.size() != 2 || (c.args[0] != QLatin1String("export") && c.args[0] != QLatin1String("import"))) {
        err(QStringLiteral("kullanım: zadu key export|import DOSYA"));
        return 2;
    }
    if (!c.open())
        return 1;
    const QString path = c.args[1];
    try {
        if (c.args[0] == QLatin1String("export")) {
            const QString text = ExportInstallationKey(*c.gateway);
            // QSaveFile writes to a temporary file and replaces the target only at commit(), so a
            // failed export leaves an earlier file as it was.
            QSaveFile f(path);
            if (!f.open(QIODevice::WriteOnly)) {
                err(QStringLiteral("Dosya yazılamadı: ") + path);
                return 1;
            }
            // Access is narrowed to the owner before the key is written into the file.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            f.write(text.toLatin1() + '\n');
            // The result of write() needs no check of its own: QSaveFile remembers a write error
            // and commit() then returns false.
            if (!f.commit()) {
                err(QStringLiteral("Dosya yazılamadı: ") + path);
                return 1;
            }
            out(QStringLiteral("Kurulum anahtarı yazıldı: ") + path);
            return 0;
        }
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            err(QStringLiteral("Dosya okunamadı: ") + path);
            return 1;
        }
        // The text passed on still ends with the newline that the export added.
        ImportInstallationKey(*c.gateway, QString::fromLatin1(f.readAll()));
        out(QStringLiteral("Kurulum anahtarı bu terminale alındı"));
        return 0;
    } catch (const SqlFailure &e) {
        err(e.message());
        return 1;
    }
}

// A verb of another library: it gets the opened gateway, its arguments and the two
// standard streams.
using LibraryVerb = int (*)(Gateway &, QStringList, QTextStream &, QTextStream &);
// Turns a library verb into a VerbFn. The lambda copies the function pointer, since it lives on in
// the verbs() table after this call returns.
VerbFn onDatabase(LibraryVerb verb)
{
    return [verb](CliContext &c) {
        if (!c.open())
            return 1;
        // Both streams buffer their text and are flushed when they are destroyed, as the lambda
        // returns.
        QTextStream out(stdout), errors(stderr);
        return verb(*c.gateway, c.args, out, errors);
    };
}

// Built at the first call and shared by runCli and isVerb, so an entry added here is both run and
// recognised. Words must match exactly, including case.
const std::map<QString, VerbFn> &verbs()
{
    static const std::map<QString, VerbFn> v = {
        {QStringLiteral("init"), verbInit},
        {QStringLiteral("key"), verbKey},
        {QStringLiteral("setting"), verbSetting},
        {QStringLiteral("counter"), verbCounter},
        {QStringLiteral("program-date"), verbProgramDate},
        {QStringLiteral("template"), onDatabase(templateVerb)},
        {QStringLiteral("print-server"), onDatabase(printServerVerb)},
        {QStringLiteral("report"), onDatabase(RunReportVerb)},
    };
    return v;
}
} // namespace

// A ZADU_HOME that is set but empty counts as not set.
QString defaultHome()
{
    const QString env = qEnvironmentVariable("ZADU_HOME");
    if (!env.isEmpty())
        return env;
    return QDir::homePath() + QStringLiteral("/.local/share/zadu");
}

// Every call replaces the gateway. When it returns false the new gateway stays in place, which
// verbInit relies on.
bool CliContext::open()
{
    gateway = std::make_unique<Gateway>(home, host, clock, ui);
    gateway->setCommandLine(dbArgs);
    QString error;
    if (!gateway->readConfiguration()) {
        err(QStringLiteral("Veritabanı yapılandırılmamış: ") + home
            + QStringLiteral("/Database.Ini"));
        return false;
    }
    if (!gateway->connect(&error)) {
        err(QStringLiteral("Veritabanına bağlanılamadı (") + gateway->ConnectedServerName()
            + QStringLiteral("): ") + error);
        return false;
    }
    return true;
}

// Since args gets shorter, a verb takes its options before it counts or indexes the remaining
// words.
QString CliContext::takeOption(const QString &name, const QString &def)
{
    return TakeOption(args, name, def);
}

bool CliContext::takeFlag(const QString &name)
{
    return TakeFlag(args, name);
}

// Written by hand beside the verbs() table, so a new verb needs a line here as well. Even --help
// prints it to standard error.
void printUsage()
{
    err(QStringLiteral(
        "kullanım: zadu [--home DIR] [--computer-name NAME] [--os-user NAME] [VERİTABANI...] [VERB "
        "...]\n"
        "  VERİTABANI: DOSYA.db | VERİTABANI SUNUCU KULLANICI ŞİFRE\n"
        "  (verb yok)                      terminal penceresini açar\n"
        "  init [--demo [--hotel]] [--passwords P] [--system-password P]\n"
        "                                  veritabanını kurar veya günceller\n"
        "  setting get|set [--terminal] SECTION KEY [VALUE]\n"
        "  key export|import DOSYA          kurulum anahtarını başka terminale taşır\n"
        "  counter NAME                    sayaçtan sıradaki numarayı alır\n"
        "  program-date [YYYY-MM-DD]       program tarihini gösterir veya değiştirir\n"
        "  template render AD [--check FISCOUNTER | --header-sql SQL] [--sql SQL]\n"
        "                                  şablonu doldurup standart çıktıya yazar\n"
        "  print-server [--department KODU] sipariş ve adisyonları gözetimsiz yazdırır\n"
        "  report x [SEÇENEKLER]           X raporunu yazar"));
}

// Global options are recognised anywhere, also after the verb, so a verb cannot have an option of
// the same name. Example: `--home D shop.db setting get S K` leaves shop.db, setting, get, S, K;
// verbAt is 1, dbArgs is shop.db and args is get, S, K.
int runCli(int argc, char **argv)
{
    QStringList all;
    for (int i = 1; i < argc; ++i)
        all << QString::fromLocal8Bit(argv[i]);
    CliContext c;
    c.home = defaultHome();
    c.host = Host::fromSystem();
    QStringList positional;
    for (int i = 0; i < all.size(); ++i) {
        const QString &a = all[i];
        // Moves i onto the value so that the loop does not read it again as an argument. The next
        // word is taken whatever it is, even one that begins with "--".
        auto needValue = [&](QString &target) {
            if (i + 1 >= all.size()) {
                err(a + QStringLiteral(" bir değer bekliyor"));
                return false;
            }
            target = all[++i];
            return true;
        };
        if (a == QLatin1String("--home")) {
            if (!needValue(c.home))
                return 2;
        } else if (a == QLatin1String("--computer-name")) {
            if (!needValue(c.host.computerName))
                return 2;
        } else if (a == QLatin1String("--os-user")) {
            if (!needValue(c.host.osUser))
                return 2;
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            // Ends the run before any verb starts, so `init --help` changes nothing.
            printUsage();
            return 0;
        } else {
            // Options unknown here, such as --demo, are kept in their place for the verb to take.
            positional << a;
        }
    }
    int verbAt = -1;
    // The first match wins: `counter report` runs counter with the name "report". A database
    // argument spelled like a verb would therefore be taken as the verb.
    for (int i = 0; i < positional.size(); ++i)
        if (verbs().count(positional[i])) {
            verbAt = i;
            break;
        }
    if (verbAt < 0)
        return -1; // no verb: the caller opens the terminal window
    c.dbArgs = positional.mid(0, verbAt);
    c.args = positional.mid(verbAt + 1);
    const QString verb = positional[verbAt];
    // Catches what a verb let through, so a standard exception becomes a message and exit code 1
    // instead of ending the process.
    try {
        return verbs().at(verb)(c);
    } catch (const std::exception &e) {
        err(QString::fromLocal8Bit(e.what()));
        return 1;
    }
}

// main() asks this for its arguments before it creates an application object, so it must work
// without one. It has to accept the same help words as runCli.
bool isVerb(const QString &word)
{
    return verbs().count(word) > 0 || word == QLatin1String("--help")
        || word == QLatin1String("-h");
}

} // namespace zadu
