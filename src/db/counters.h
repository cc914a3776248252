#pragma once

// The named counters (SAYACLAR) and the program date (PTARIH).
//
// Invariants:
//  - One statement both reads and increases a counter, so two terminals never receive
//    the same number. A draw that fails throws CounterUnavailable: the operation that
//    needed the number stops and the user is told; no number is made up.
//  - The program date is read from PTARIH for every operation: once for a whole user
//    action (between beginAction and the matching endAction, nested actions join the
//    outermost), once for a whole transaction, and outside both on every call. Another
//    terminal's day end that moves the date is therefore seen by the next action here;
//    an action that began before it finishes on the date it started with, as it would
//    had the day end come a moment later. setProgramDate on this terminal is seen at
//    once.
//  - A failed read never rewrites PTARIH; only an empty table is filled with today.

#include "dbconnection.h"
#include "errors.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QVariantMap>

namespace zadu {

class DbLogs;

// The message of a counter that could not be drawn.
class CounterUnavailable : public OperationStopped
{
public:
    using OperationStopped::OperationStopped;
};

class Counters
{
public:
    Counters(DbConnection &db, DbLogs &logs);

    // The next number of the named counter; throws CounterUnavailable.
    qint64 next(const QString &name, Conn c = Conn::Main);
    // next(), and with it the values of scalar sub-selects (each "(SELECT ...)"
    // giving at most one row) named by alias, read by the same statement as the draw,
    // so that the caller needs no statement of its own for them; their bound values
    // in text order. A failing sub-select fails the draw (CounterUnavailable).
    struct Draw
    {
        qint64 number = 0;
        QVariantMap values; // alias -> value (NULL when the sub-select found no row)
    };
    Draw nextWith(const QString &name, const QList<QPair<QString, QString>> &aliasAndSelect,
                  const QVariantList &params, Conn c = Conn::Main);
    QDate programDate();
    void setProgramDate(const QDate &d);
    // The value of "(SELECT MAX(TARIH) FROM PTARIH)" that another statement of this
    // action or transaction read along: it is held as the program date read, unless a
    // date is held already. Outside both, or for a NULL value, nothing changes.
    void programDateReadAlong(const QVariant &value);
    // A user action begins / ends (Gateway::ActionScope).
    void beginAction();
    void endAction();

private:
    // The date read in this action or transaction, when there is one.
    bool dateHeld() const;
    void holdDate(const QDate &d);

    DbConnection &db_;
    DbLogs &logs_;
    QDate programDate_;
    quint64 readInTransaction_ = 0; // transaction serial of the last read, 0 = none
    int actionDepth_ = 0;
    quint64 actionSerial_ = 0; // counts the outermost actions begun
    quint64 readInAction_ = 0; // action serial of the last read, 0 = none
};

} // namespace zadu
