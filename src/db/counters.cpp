#include "counters.h"
#include "dblogs.h"

namespace zadu {

Counters::Counters(DbConnection &db, DbLogs &logs)
    : db_(db)
    , logs_(logs)
{
}

bool Counters::dateHeld() const
{
    return programDate_.isValid()
        && ((actionDepth_ > 0 && readInAction_ == actionSerial_)
            || (db_.inTransaction() && readInTransaction_ == db_.transactionSerial()));
}

void Counters::holdDate(const QDate &d)
{
    programDate_ = d;
    readInTransaction_ = db_.inTransaction() ? db_.transactionSerial() : 0;
    readInAction_ = actionDepth_ > 0 ? actionSerial_ : 0;
}

void Counters::programDateReadAlong(const QVariant &value)
{
    if (!db_.config().useProgramDateTable || dateHeld() || (actionDepth_ == 0 && !db_.inTransaction()))
        return;
    const QDateTime dt = value.toDateTime();
    if (dt.isValid())
        holdDate(dt.date());
}

qint64 Counters::next(const QString &name, Conn c)
{
    // Inside an action or a transaction that has not read the program date yet, the
    // draw brings it along: the action reads it next in most cases (the day of a new
    // receipt or check), and this saves that statement.
    if (c == Conn::Main && db_.config().useProgramDateTable && !dateHeld()
        && (actionDepth_ > 0 || db_.inTransaction())) {
        const Draw d = nextWith(name, {{QStringLiteral("PTARIHI"),
                                        QStringLiteral("(SELECT MAX(TARIH) FROM PTARIH)")}},
                                {}, c);
        programDateReadAlong(d.values.value(QStringLiteral("PTARIHI")));
        return d.number;
    }
    // One statement both reads and increases the counter, so two terminals can never
    // receive the same number; a new counter is created by whoever inserts it first.
    try {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Rows r = db_.query(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 0) + 1 "
                                              "WHERE TABLENAME = ? RETURNING SIRANO"),
                               {name}, c);
            if (!r.isEmpty())
                return r.value(0).toLongLong() - 1;
            const int inserted = db_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, 2) "
                                                         "ON CONFLICT (TABLENAME) DO NOTHING"),
                                          {name}, c);
            if (inserted == 1)
                return 1;
        }
        throw SqlFailure(QStringLiteral("SAYACLAR"), QString());
    } catch (const SqlFailure &e) {
        // A number made up here (such as the day number) repeats and collides with the
        // numbers of other terminals: the operation stops instead.
        throw CounterUnavailable(QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
                                 + e.message() + QLatin1Char(')'));
    }
}

Counters::Draw Counters::nextWith(const QString &name,
                                  const QList<QPair<QString, QString>> &aliasAndSelect,
                                  const QVariantList &params, Conn c)
{
    QStringList extra;
    for (const auto &[alias, select] : aliasAndSelect)
        extra << select + QStringLiteral(" AS ") + alias;
    const QString tail
        = extra.isEmpty() ? QString() : QStringLiteral(", ") + extra.join(QStringLiteral(", "));
    auto values = [&](const Rows &r, Draw &d) {
        for (const auto &[alias, select] : aliasAndSelect)
            d.values.insert(alias, r.value(0, alias));
    };
    try {
        for (int attempt = 0; attempt < 5; ++attempt) {
            Rows r
                = db_.query(QStringLiteral("UPDATE SAYACLAR SET SIRANO = COALESCE(SIRANO, 0) + 1 "
                                           "WHERE TABLENAME = ? RETURNING SIRANO")
                                + tail,
                            QVariantList {name} + params, c);
            if (!r.isEmpty()) {
                Draw d;
                d.number = r.value(0, QStringLiteral("SIRANO")).toLongLong() - 1;
                values(r, d);
                return d;
            }
            const int inserted
                = db_.exec(QStringLiteral("INSERT INTO SAYACLAR (TABLENAME, SIRANO) VALUES (?, 2) "
                                          "ON CONFLICT (TABLENAME) DO NOTHING"),
                           {name}, c);
            if (inserted == 1) {
                // The counter's first number: the values come with a read of their own.
                Draw d;
                d.number = 1;
                if (!extra.isEmpty())
                    values(db_.query(QStringLiteral("SELECT ") + extra.join(QStringLiteral(", ")),
                                     params, c),
                           d);
                return d;
            }
        }
        throw SqlFailure(QStringLiteral("SAYACLAR"), QString());
    } catch (const SqlFailure &e) {
        throw CounterUnavailable(
            QStringLiteral("Sıradaki Fis No Okunamıyor; Sayaclar Dosyasına Bakım Yaptırınız.(")
            + e.message() + QLatin1Char(')'));
    }
}

QDate Counters::programDate()
{
    const QDate today = db_.clock().today();
    if (!db_.config().useProgramDateTable)
        return today;
    // Inside an action or a transaction the date read first holds for all of it.
    if (dateHeld())
        return programDate_;
    Rows r;
    DbConnection::Outcome o = db_.run(QStringLiteral("SELECT TARIH FROM PTARIH"), {}, &r);
    if (!o.ok) {
        // The date stays as stored; a read that failed never resets it to today.
        logs_.reportError(QStringLiteral("Program tarihi okunamadı: ") + o.error);
        return programDate_.isValid() ? programDate_ : today;
    }
    if (!r.isEmpty()) {
        r.first();
        const QDateTime dt = r.dateTime(QStringLiteral("TARIH"));
        if (dt.isValid()) {
            holdDate(dt.date());
            return programDate_;
        }
    }
    // No date yet: the first terminal to get here sets today.
    try {
        Transaction t(db_);
        Rows again = db_.query(QStringLiteral("SELECT TARIH FROM PTARIH"));
        if (!again.isEmpty() && again.dateTime(QStringLiteral("TARIH")).isValid()) {
            programDate_ = again.dateTime(QStringLiteral("TARIH")).date();
            t.commit();
            return programDate_;
        }
        db_.exec(QStringLiteral("DELETE FROM PTARIH"));
        db_.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QDateTime(today, QTime(0, 0))});
        t.commit();
    } catch (const SqlFailure &e) {
        logs_.reportError(e.message());
        return today;
    }
    programDate_ = today;
    logs_.writeAuditLog(QStringLiteral("PTARIH"), QStringLiteral("0"), QStringLiteral("SETPROGDATE"),
                        QLatin1Char('\'') + today.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'"));
    return today;
}

void Counters::setProgramDate(const QDate &d)
{
    try {
        Transaction t(db_);
        db_.exec(QStringLiteral("DELETE FROM PTARIH"));
        db_.exec(QStringLiteral("INSERT INTO PTARIH (TARIH) VALUES (?)"), {QDateTime(d, QTime(0, 0))});
        t.commit();
    } catch (const SqlFailure &e) {
        logs_.reportError(e.message());
    }
    programDate_ = d;
    readInTransaction_ = 0;
    readInAction_ = actionDepth_ > 0 ? actionSerial_ : 0;
    db_.readConfiguration();
    db_.closeMain();
}

void Counters::beginAction()
{
    if (actionDepth_++ == 0)
        ++actionSerial_;
}

void Counters::endAction()
{
    if (actionDepth_ > 0 && --actionDepth_ == 0)
        readInAction_ = 0;
}

} // namespace zadu
