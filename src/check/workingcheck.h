#pragma once

// The working copy of this terminal's current check, and what its three collaborators
// (CheckLifecycle, LineOperations, CheckTotals) share to work on it.
//
// The working copy:
//
//   (empty)  hasHeader false, headerOpen false: no check was asked for
//   (looked) hasHeader false, headerOpen true:  a check was asked for and not found, or
//            the last load failed; the check buttons are enabled
//   (held)   hasHeader true,  headerOpen true:  header holds a loaded or inserted row
//
// Invariants:
// - lines hold only the visible lines (no note, STOKID -1), in entry order; current is
//   -1 or an index into lines.
// - deletedLines hold stored lines removed since the last save; pendingNotes hold notes
//   not yet written. Both are empty after a save and after clear().
// - deleteHeader: the next save deletes the stored check and all its lines.
//
// Who writes what: CheckLifecycle alone fills, saves and clears the copy (header row,
// flags, the version); LineOperations adds, changes and removes lines and moves current;
// CheckTotals writes the header's totals, rates and print-time columns.
//
// Caller guarantees: one copy per terminal, used from the user-interface thread.

#include "productcache.h"
#include "record.h"
#include "session.h"

#include <QList>
#include <QString>

namespace zadu {

class Gateway;
class TFDM;

struct WorkingCheck
{
    Record header;
    bool hasHeader = false;
    bool headerOpen = false;
    bool deleteHeader = false;
    QList<Record> lines;
    QList<Record> pendingNotes;
    QList<Record> deletedLines;
    int current = -1;

    qint64 fisCounter() const { return header.integer(hdr::FISCOUNTER); }
    QString tableNo() const { return header.str(hdr::MASANO); }
    bool isClosed() const { return hasHeader && tableNo().startsWith(QLatin1Char('Z')); }
    // Takes line i out; a stored line is remembered for the next save's DELETE.
    void removeLine(int i)
    {
        if (lines[i].isStored())
            deletedLines << lines[i];
        lines.removeAt(i);
        if (current >= lines.size())
            current = int(lines.size()) - 1;
    }
};

// Everything the collaborators of one terminal's check share: the services, the
// screen's hooks and dialogs, the working copy, and the facade that dialogs and the
// payment are handed (they work on the whole check).
struct CheckShared
{
    Gateway &db;
    Session &login;
    Rights &rights;
    TFDM &facade;
    CheckHooks hooks;
    // Optional: without dialogs the operations that need one do nothing.
    CheckDialogs *dialogs = nullptr;
    // The decimal separator of typed quantities and prices.
    QChar decimalSeparator = QChar(u',');
    WorkingCheck check;
    // The products new lines are priced from, checked at each opening (productcache.h).
    ProductCache products;
};

// The base of each collaborator: short names for the shared services and the refusal
// and setting helpers every operation uses.
class CheckPart
{
protected:
    explicit CheckPart(CheckShared &s)
        : db_(s.db)
        , login_(s.login)
        , rights_(s.rights)
        , facade_(s.facade)
        , hooks(s.hooks)
        , dialogs(s.dialogs)
        , decimalSeparator(s.decimalSeparator)
        , check_(s.check)
        , products_(s.products)
    {
    }

    // Runs fn; an OperationStopped is shown as a refusal, an SqlFailure reported by the
    // gateway. True when fn ran through.
    bool guard(const std::function<void()> &fn);
    void refuse(const QString &text, const QString &colour = QStringLiteral("red"));
    QString setting(const QString &section, const QString &key, const QString &def);
    bool settingIs1(const QString &section, const QString &key,
                    const QString &def = QStringLiteral("0"));
    // The header or the lines changed: the screen refreshes.
    void afterHeaderChange();

    Gateway &db_;
    Session &login_;
    Rights &rights_;
    TFDM &facade_;
    CheckHooks &hooks;
    CheckDialogs *&dialogs;
    const QChar &decimalSeparator;
    WorkingCheck &check_;
    ProductCache &products_;
};

} // namespace zadu
