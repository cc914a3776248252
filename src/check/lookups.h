#pragma once

// The short lists the check screens offer: open checks of a department ("&Masa Çağır"),
// departments of a kind, the table groups, and whether a table number is taken.

#include "mainscreen.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zadu {

class Gateway;

struct OpenCheckEntry
{
    qint64 fisCounter = 0;
    QString tableNo;
    double total = 0;
    QString waiter;
};
// The open checks (MASANO not beginning with "Z") of a department, by table number.
QList<OpenCheckEntry> OpenChecksOfDepartment(Gateway &g, const QString &department);

// The departments of a kind (DEPART.TUR, "B" for the restaurant departments), by code.
QList<DepartmentEntry> DepartmentsOfKind(Gateway &g, const QString &kind);

// The distinct table groups (MASALAR.MASAGRUP).
QStringList TableGroups(Gateway &g);

// Another table of the department (not exceptTableId) already has this number,
// compared without regard to case.
bool TableNumberTaken(Gateway &g, const QString &department, const QString &tableNo,
                      qint64 exceptTableId);

} // namespace zadu
