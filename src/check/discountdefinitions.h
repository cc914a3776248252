#pragma once

// The discount definitions (INDTANIM) as the maintenance screen keeps them: the list,
// a new definition with its defaults, saving and deleting one, and the code lists
// chosen from their sources.
//
// Code-list forms: DEPART and URUNGRUBU2 are codes joined by "," with nothing after
// the last; the other lists end every code with ","; REZGRUBU in the account-group
// mode ends every group number with " ,".
//
// Caller guarantees: used from the user-interface thread; the gateway outlives it.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zadu {

class Gateway;
class Rows;

// One entry of a code-list dialog.
struct CodeEntry
{
    QString code;
    QString shown;
};

class DiscountDefinitions
{
public:
    explicit DiscountDefinitions(Gateway &db);

    Rows rows();
    // A new definition's values: 00:00 to 23:59, 1 January to 31 December of the
    // year of today.
    static QVariantMap defaults(const QDate &today);
    // Inserts (id 0: a new number from the counter) or updates; the id written.
    qint64 save(qint64 id, const QVariantMap &values);
    void remove(qint64 id);

    // True when REZGRUBU is chosen from the account groups.
    bool accountGroupMode();
    // The entries offered for the column.
    QList<CodeEntry> entries(const QString &column);

private:
    Gateway &db_;
};

// The code-list columns the screen picks.
const QStringList &codeListColumns();
// Whether the column's current text ticks the code.
bool codeListHas(const QString &column, const QString &text, const QString &code,
                 bool accountGroups = false);
// The column rebuilt from the ticked codes in its stored form.
QString codeListJoin(const QString &column, const QStringList &codes, bool accountGroups = false);

} // namespace zadu
