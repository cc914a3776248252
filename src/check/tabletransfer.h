#pragma once

// Moving whole checks: to a free table (table transfer), into another open check (table
// merge), the persons / waiter / table change of the working check, and the check
// number screen's renumbering.
//
// Every write is one transaction that claims each check it changes at the version the
// screen read (tableops::claimStoredCheck, ascending FISCOUNTER), and takes the target
// table's MASALAR row before it tests that the table is free, so that of two terminals
// sending checks to the same free table, or merging 12 <-> 15 crosswise, exactly one
// succeeds; the other is refused with a message and nothing of it is written.
//
// Table merge: the first check's lines, prepayments (ADSONODEME) and per-customer
// discounts (ADSINDIRIM) go to the second check and the first check's header is
// deleted, all in one transaction; its lines keep every column and their own flags.
//
// Caller duties: the working copy (TFDM) of a check that an operation here moves is
// saved and put away first (the operations on the working check itself take the TFDM
// and write through it).

#include "check/record.h"

#include <QList>
#include <QString>
#include <functional>

namespace zadu {

class Gateway;
class TFDM;
struct Session;

class TableTransfer
{
public:
    TableTransfer(Gateway &g, Session &login);

    struct OpenCheck
    {
        qint64 fis = 0;
        QString tableNo;
        QString department;
        qint64 version = 0;
        double total = 0;
        QString waiter; // GADI
    };
    struct Department
    {
        QString code, name;
    };
    // Open checks of the department, ordered by MASANO (version as read now).
    QList<OpenCheck> openChecks(const QString &department);
    // Tables of the department with no check, ordered by MASANO.
    QStringList freeTables(const QString &department);
    // Every table of the department, ordered by MASANO.
    QStringList departmentTables(const QString &department);
    struct Waiter
    {
        QString code, name;
    };
    // The waiters, ordered by name.
    QList<Waiter> waiters();
    // ("Masa Transfer", "Farklı Departmandan Departmana", "1").
    bool departmentChoosersShown();
    // Departments with TUR 'B', ISLEMTURU above 0, whose code is one of the codes listed
    // in (computer name, "POS un Calısabildigi Departmanlar") (whole codes; the
    // terminal's own department is always there).
    QList<Department> transferDepartments();

    // Refusal of a table transfer before it is asked: equal table numbers, or a target
    // table with a check in the target department. Empty when it may be asked.
    QString transferRefusal(const OpenCheck &source, const QString &department,
                            const QString &table);
    // Sets the check's MASANO and DEPKODU. False when refused or lost (shown).
    bool transferTable(const OpenCheck &source, const QString &department, const QString &table);

    // "Lütfen Farklı Masalar Seçiniz." for the same check; empty otherwise.
    QString mergeRefusal(const OpenCheck &first, const OpenCheck &second);
    // Moves first into second (see above). False when refused or lost (shown).
    bool mergeChecks(const OpenCheck &first, const OpenCheck &second);

    // The persons / waiter / table change of the working check. Empty fields stay as
    // they are. confirmOccupied is asked when the chosen table already has a check
    // ("Seçilen Masa Dolu Buna Rağmen Onaylıyor musunuz?"); the check then becomes the
    // table's next sub-check. Returns the change text (empty when nothing changed);
    // nullopt when refused, cancelled or lost (shown).
    struct Change
    {
        QString persons, waiter, table;
    };
    std::optional<QString> changePersonsWaiterTable(TFDM &dm, const Change &c,
                                                    const std::function<bool()> &confirmOccupied);

    // ---- the check transfer wizard ----
    // Departments whose ISLEMTURU is 1 or 2.
    QList<Department> workingDepartments();
    // The department's tables, each with the highest FISCOUNTER of an open check on it
    // (0 when free), ordered by MASANO.
    struct TableState
    {
        QString table;
        qint64 fis = 0;
    };
    QList<TableState> tableStates(const QString &department);
    // Moves the check to the terminal's department, the waiter (empty: unchanged) and
    // the table (empty: unchanged; extraCheck: the table's next sub-check "T/n", taken
    // inside the transaction). Its print count and every line's printed mark are reset.
    // The table number written is returned; nullopt when refused or lost (shown).
    std::optional<QString> transferCheck(const OpenCheck &source, const QString &waiter,
                                         const QString &table, bool extraCheck);
    // The merge of the check transfer: every line of source goes to into as unprinted,
    // with the prepayments and per-customer discounts; the emptied source header is
    // removed in the same transaction. False when refused or lost (shown).
    bool mergeByTransfer(const OpenCheck &source, const OpenCheck &into);

    // "&Kaydet" of the check number screen: the working check's table number, persons
    // and name. Refused (shown, nothing saved): an empty number, a changed number that
    // begins with "Z", is longer than 9 characters or is another open check's.
    bool renameCheck(TFDM &dm, const QString &tableNo, int persons, const QString &name);

    // The change text of the given parts, in the order persons, waiter, department,
    // table; each part after the first begins with "/".
    static QString changeText(const QString &persons, const QString &waiter,
                              const QString &department, const QString &table);

private:
    void refuse(const QString &text);
    Gateway &g_;
    Session &login_;
};

} // namespace zadu
