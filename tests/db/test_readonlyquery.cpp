/*
 * Checks both halves of the read-only query path: readOnlyRefusal judges the text and returns a
 * non-empty reason for a statement it turns down, and queryReadOnly runs the statement or throws
 * SqlFailure. Every test starts from the two currency rows that SetUp writes, so a plain row count
 * shows whether a statement got through. The tests also write through the same gateway after a
 * failed query, since the read-only state must not outlast the call.
 */
#include "db/readonlyquery.h"
#include "support/dbtest.h"

using namespace zadu;
using namespace zadu::test;

namespace {

class ReadOnlyQueryTest : public DbTest
{
protected:
    void SetUp() override
    {
        DbTest::SetUp();
        // Later counts are exact, so rows already in the table have to go first.
        db->exec(QStringLiteral("DELETE FROM DOVIZ"));
        db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('USD', 'DOLAR')"));
        db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('EUR', 'EURO')"));
    }
    qint64 currencies() { return db->value(QStringLiteral("SELECT COUNT(*) FROM DOVIZ")).toLongLong(); }
    bool tableExists(const QString &name)
    {
        return !db->query(db->dialect().tableExistsSql(), {name}).isEmpty();
    }
};

TEST_P(ReadOnlyQueryTest, StatementsThatWriteAreRefusedAndChangeNothing)
{
    const char *const refused[] = {
        "DELETE FROM DOVIZ",
        "  delete from DOVIZ where 1 = 1",
        "DROP TABLE DOVIZ",
        "UPDATE DOVIZ SET ADI = 'X'",
        "SELECT 1; DELETE FROM DOVIZ",
        "SELECT 1;DROP TABLE DOVIZ;",
        "-- SELECT\nDELETE FROM DOVIZ",
        "/* SELECT */ DELETE FROM DOVIZ",
        "INSERT INTO DOVIZ (KODU, ADI) SELECT 'GBP', 'STERLIN'",
        "PRAGMA query_only = OFF",
        "SET transaction_read_only = off",
    };
    for (const char *sql : refused) {
        SCOPED_TRACE(sql);
        EXPECT_FALSE(readOnlyRefusal(QString::fromUtf8(sql)).isEmpty());
        EXPECT_THROW(queryReadOnly(*db, QString::fromUtf8(sql)), SqlFailure);
        EXPECT_EQ(currencies(), 2);
        EXPECT_TRUE(tableExists(QStringLiteral("DOVIZ")));
    }
}

TEST_P(ReadOnlyQueryTest, AWritingStatementHiddenInAQueryFailsInTheDatabase)
{
    // Passes the text check; the read-only connection stops it (PostgreSQL) or the
    // engine does not take it at all (SQLite).
    const QString sql = QStringLiteral("WITH d AS (DELETE FROM DOVIZ RETURNING KODU) SELECT COUNT(*) FROM d");
    EXPECT_TRUE(readOnlyRefusal(sql).isEmpty());
    EXPECT_THROW(queryReadOnly(*db, sql), SqlFailure);
    EXPECT_EQ(currencies(), 2);
    // The connection writes again afterwards.
    db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')"));
    EXPECT_EQ(currencies(), 3);
}

TEST_P(ReadOnlyQueryTest, QueriesRunAndTheCallersTransactionGoesOn)
{
    // A semicolon inside a literal or at the very end does not make a second statement, so these
    // texts pass.
    const struct
    {
        const char *sql;
        int rows;
    } accepted[] = {
        {"SELECT KODU FROM DOVIZ", 2},
        {"select KODU from DOVIZ where ADI = 'a;b'", 0},
        {"  -- the list\nSELECT KODU FROM DOVIZ;", 2},
        {"WITH x AS (SELECT KODU FROM DOVIZ) SELECT * FROM x", 2},
    };
    for (const auto &c : accepted) {
        SCOPED_TRACE(c.sql);
        Rows r = queryReadOnly(*db, QString::fromUtf8(c.sql));
        EXPECT_EQ(r.count(), c.rows);
    }

    {
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('GBP', 'STERLIN')"));
        // The query runs inside the open transaction and sees its uncommitted row: 2 + 1 = 3.
        EXPECT_EQ(queryReadOnly(*db, QStringLiteral("SELECT * FROM DOVIZ")).count(), 3);
        // On PostgreSQL an error blocks the whole transaction unless it is rolled back to a
        // savepoint. The CHF insert and the commit must still work, which gives 4 rows.
        EXPECT_THROW(queryReadOnly(*db, QStringLiteral("SELECT * FROM NO_SUCH_TABLE")), SqlFailure);
        db->exec(QStringLiteral("INSERT INTO DOVIZ (KODU, ADI) VALUES ('CHF', 'FRANK')"));
        t.commit();
    }
    EXPECT_EQ(currencies(), 4);
}

} // namespace

ZADU_DB_TEST_SUITE(ReadOnlyQueryTest);
