#pragma once

// The XML export of a day's checks written by the Z report, one file per table, in the
// rowset form the head office's ADO programs read back (Recordset.Open on the file):
//
//   <xml xmlns:s="uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882"
//        xmlns:dt="uuid:C2F41010-65B3-11d1-A29F-00AA00C14882"
//        xmlns:rs="urn:schemas-microsoft-com:rowset" xmlns:z="#RowsetSchema">
//     <s:Schema id="RowsetSchema">
//       <s:ElementType name="row" content="eltOnly">
//         <s:AttributeType name="FISCOUNTER" rs:number="1" rs:basetable="ADISYON"
//                          rs:basecolumn="FISCOUNTER" rs:keycolumn="true">
//           <s:datatype dt:type="int" dt:maxLength="4" rs:precision="10"
//                       rs:fixedlength="true" rs:maybenull="false"/>
//         </s:AttributeType>
//         ... one AttributeType per column, numbered from 1 in column order
//         <s:extends type="rs:rowbase"/>
//       </s:ElementType>
//     </s:Schema>
//     <rs:data>
//       <z:row FISCOUNTER="1000001" MASANO="Z12" TARIH="2026-12-15T00:00:00" .../>
//     </rs:data>
//   </xml>
//
// Column types come from the table's layout in the schema registry (int, i8, i2, ui1,
// float, string with its length, dateTime, boolean, bin.hex); a column the registry
// does not know takes the type of its first value. A null is a missing attribute.
// Numbers use "." and full precision, datetimes are ISO 8601 without a zone, booleans
// 0/1, texts are escaped by the XML writer.

#include <QDateTime>
#include <QString>

namespace zadu {

class Rows;
struct TableDef;

// The XDR data type name of a column of table as the schema section writes it.
QString rowsetTypeName(const TableDef *table, const QString &column);

// Writes the rows of table (its layout may be null) to path in the form above. False
// with *error set when the file cannot be written.
bool WriteRowsetXml(const Rows &rows, const QString &tableName, const TableDef *table,
                    const QString &path, QString *error = nullptr);

} // namespace zadu
