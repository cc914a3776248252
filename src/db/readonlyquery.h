#pragma once

// Statements that come from outside the program (a template's query marker, the
// technician's `template render --sql`) are only ever read. queryReadOnly() runs one
// such statement so that it cannot change anything, whatever its text says:
//  - the text must be one statement beginning with SELECT or WITH (comments and
//    blanks before it allowed, one trailing ';' allowed); anything else is refused
//    with ReadOnlyRefused before it reaches the database;
//  - the statement runs with the connection made read-only (a read-only transaction,
//    or a read-only savepoint inside the caller's transaction, on PostgreSQL;
//    query_only on SQLite), so a data-changing CTE or a function with side effects
//    fails in the database as well;
//  - afterwards the connection is as it was: the caller's transaction (if any) goes
//    on, nothing of the statement stays.
// Caller duty: run it on the connection whose transaction state the gateway knows
// (the main one).

#include "dbconnection.h"
#include "rows.h"

namespace zadu {

class Gateway;

// Why a statement text is not accepted as a read-only query; empty when it is.
QString readOnlyRefusal(const QString &sql);

// Throws SqlFailure (the refusal above, or the database's error).
Rows queryReadOnly(Gateway &g, const QString &sql, const QVariantList &params = {});

} // namespace zadu
