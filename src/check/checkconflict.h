#pragma once

// Several terminals on one check. Every write to a check runs in one transaction whose
// first statement advances ADISYON.VERSIYON only if it is still the version this
// terminal read (TFDM::claimCheck):
//
//   read (LoadCheck: version v) --write: VERSIYON v -> v+1, 1 row--> written (v+1)
//                               --write: 0 rows (another terminal wrote, or the check
//                                 is gone)--> CheckConflict: roll back, tell the user,
//                                 reload (TFDM::recoverFromConflict)
//
// A terminal that loses is always told, with the one phrase below.

#include "db/gateway.h"

namespace zadu {

inline QString checkChangedElsewhereText()
{
    return QStringLiteral("Adisyon başka bir terminalde değiştirildi.");
}

// Thrown inside a transaction when the check's version moved on or a line the write
// names is no longer there. A SqlFailure, so that every transaction scope rolls back.
class CheckConflict : public SqlFailure
{
public:
    explicit CheckConflict(qint64 fisCounter)
        : SqlFailure(checkChangedElsewhereText(), QString())
        , fis_(fisCounter)
    {
    }
    qint64 fisCounter() const { return fis_; }

private:
    qint64 fis_;
};

} // namespace zadu
