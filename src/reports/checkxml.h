#pragma once

// The XML export of a day's checks written by the Z report. The form is the
// terminal's own, one file per table:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <rows table="ADISYON" exported="2026-12-15T23:10:05">
//     <columns>
//       <column name="FISCOUNTER" type="int"/>      type: int, float, text, datetime
//       ...
//     </columns>
//     <row FISCOUNTER="1000001" MASANO="Z12" TARIH="2026-12-15T00:00:00" .../>
//     ...
//   </rows>
//
// Every row is one <row> element with one attribute per column that is not null
// (a missing attribute is a null). Numbers use "." as decimal separator and are
// written with full precision; datetimes are ISO 8601 without a zone; texts are
// escaped by the XML writer. Reading it back needs nothing but an XML parser.

#include <QDateTime>
#include <QString>

namespace zadu {

class Gateway;
class Rows;

// Writes the rows to path in the form above. False when the file cannot be written.
bool WriteRowsXml(const Rows &rows, const QString &table, const QString &path, const QDateTime &exported,
                  QString *error = nullptr);

} // namespace zadu
