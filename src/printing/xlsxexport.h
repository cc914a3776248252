#pragma once

#include <QString>

namespace zadu {

class Rows;

// Writes the rows (a header row of column names, then one row per record) to an .xlsx
// file. Numbers stay numbers, dates are written as text. False with *error on failure.
bool exportRowsXlsx(const Rows &rows, const QString &path, QString *error = nullptr);

} // namespace zadu
