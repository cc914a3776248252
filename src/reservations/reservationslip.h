#pragma once

// The reservation slip: one stored reservation through the text template "RestRez.Rpf"
// on the check printer of the logged-in department. The header dataset holds every
// column of the reservation and the restaurant's RESTADI.

#include <QString>

namespace zadu {

class Gateway;
class Printing;

// The caller guarantees that reservation is stored. True when the template was
// processed (a print failure has been shown by the printing layer).
bool PrintReservationSlip(Gateway &g, Printing &printing, qint64 reservation,
                          const QString &department);

} // namespace zadu
