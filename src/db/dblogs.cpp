#include "dblogs.h"
#include "inifile.h"
#include "settingsstore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace zadu {

DbLogs::DbLogs(DbConnection &db, SettingsStore &settings)
    : db_(db)
    , settings_(settings)
{
}

void DbLogs::reportError(const QString &message)
{
    if (inReport_)
        return;
    inReport_ = true;
    struct Reset
    {
        bool &b;
        ~Reset() { b = false; }
    } reset{inReport_};
    settings_.setQuiet(true);
    struct Loud
    {
        SettingsStore &s;
        ~Loud() { s.setQuiet(false); }
    } loud{settings_};
    const bool show = settings_.read(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Goster"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    const bool save = settings_.read(QStringLiteral("Error Handling"), QStringLiteral("Error Mesajlarini Kaydet"),
                                  QStringLiteral("1"))
        == QLatin1String("1");
    if (show)
        db_.ui().ShowError(message);
    if (!save)
        return;
    const QString dir = db_.homePath(QStringLiteral("Errors"));
    QDir().mkpath(dir);
    const QString path = dir + QStringLiteral("/ErrorLog.Txt");
    const QDateTime now = db_.clock().now();
    const QString day = now.toString(QStringLiteral("dd.MM.yyyy"));
    IniFile f(path);
    bool ok = f.load();
    if (ok) {
        QString key = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" : ") + db_.identity().userCode;
        QString v = message;
        v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        // two errors in the same minute must not overwrite each other
        for (int i = 2; f.contains(day, key); ++i)
            key = now.toString(QStringLiteral("HH:mm")) + QStringLiteral(" : ") + db_.identity().userCode
                + QStringLiteral(" (%1)").arg(i);
        f.setValue(day, key, v);
        ok = f.save();
    }
    if (!ok) {
        // start a new file next time; this message is lost silently
        QFile::rename(path, dir + QLatin1Char('/') + day + QStringLiteral("ErrorLog.Txt"));
    }
}

void DbLogs::writeAuditLog(const QString &table, const QString &recordNo, const QString &action,
                            const QString &change)
{
    QString ch = change;
    ch.remove(QLatin1Char('\'')).remove(QLatin1Char('"'));
    const QDateTime now = db_.clock().now();
    const QString user = db_.identity().userCode.left(5) + QLatin1Char('(') + db_.host().computerName.left(8) + QLatin1Char(')');
    DbConnection::Outcome o = db_.run(QStringLiteral("INSERT INTO LOG (TARIH, SAAT, %1, %2, ISLEM, KAYITNO, DEGISIKLIK) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?)")
                        .arg(Dialect::q(QStringLiteral("TABLE")), Dialect::q(QStringLiteral("USER"))),
                    {QDateTime(now.date(), QTime(0, 0)), now.toString(QStringLiteral("HH:mm")), table.left(15), user,
                     action.left(25), recordNo.left(25), ch.left(100)},
                    nullptr, Conn::Main);
    if (!o.ok)
        db_.ui().ShowPlain(o.error);
}


void DbLogs::writeActionLog(const QString &file, const QString &text)
{
    QString name = file;
    name.replace(QLatin1Char('/'), QLatin1Char('.'));
    name = QFileInfo(name.replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
    const QString dir = db_.homePath(QStringLiteral("Actions"));
    QDir().mkpath(dir);
    IniFile ini(dir + QLatin1Char('/') + name);
    if (!ini.load())
        return;
    const QString key = db_.clock().now().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) + QStringLiteral(" (")
        + QString::number(QRandomGenerator::global()->bounded(10, 99)) + QLatin1Char(')');
    ini.setValue(QStringLiteral("Liste"), key, text);
    ini.save();
}

} // namespace zadu
