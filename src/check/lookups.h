#pragma once

// The short lists the check screens offer: departments of a kind, the table groups, and whether a table number is taken.

#include "mainscreen.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

// The departments of a kind (DEPART.TUR, "B" for the restaurant departments), by code.
QList<DepartmentEntry> DepartmentsOfKind(Gateway &g, const QString &kind);

// The distinct table groups (MASALAR.MASAGRUP).
QStringList TableGroups(Gateway &g);

// Another table of the department (not exceptTableId) already has this number,
// compared without regard to case.
bool TableNumberTaken(Gateway &g, const QString &department, const QString &tableNo,
                      qint64 exceptTableId);

} // namespace zadu
