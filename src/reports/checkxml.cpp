/*
 * Writes a result set as an XML rowset in the layout ADO uses for saved recordsets: a schema block
 * describing the columns, then one element per record. A column's type comes from the table
 * definition when there is one, otherwise from the data. That type is settled once per column
 * before writing starts, and it drives both the schema attributes and the way each value is turned
 * into text, so the two parts agree.
 */
#include "checkxml.h"

#include "db/rows.h"
#include "db/schema.h"

#include <QFile>
#include <QXmlStreamWriter>

namespace zadu {

namespace {

const QString kS = QStringLiteral("uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882");
const QString kDt = QStringLiteral("uuid:C2F41010-65B3-11d1-A29F-00AA00C14882");
const QString kRs = QStringLiteral("urn:schemas-microsoft-com:rowset");
// Points at the Schema element inside the same document, so it must stay equal to that element's
// id attribute with a # in front.
const QString kZ = QStringLiteral("#RowsetSchema");

// The data type of one column: its XDR name and the attributes ADO writes with it.
struct RowsetType
{
    QString type;
    int maxLength = 0; // 0: not written
    int precision = 0; // 0: not written
    int scale = -1; // -1: not written
    QString dbtype; // rs:dbtype, empty: not written
    bool fixed = false; // rs:fixedlength
};

// The braces fill RowsetType in field order: type, maxLength, precision, scale, dbtype, fixed. A
// precision of 0 or a scale of -1 means the attribute is left out, so BigInt gives i8 with length
// 8 and precision 19 but no scale.
RowsetType typeOfColumn(const Column &c)
{
    switch (c.type) {
    case ColType::Int:
    case ColType::Identity:
        return {QStringLiteral("int"), 4, 10, -1, {}, true};
    case ColType::BigInt:
        return {QStringLiteral("i8"), 8, 19, -1, {}, true};
    case ColType::SmallInt:
        return {QStringLiteral("i2"), 2, 5, -1, {}, true};
    case ColType::TinyInt:
        return {QStringLiteral("ui1"), 1, 3, -1, {}, true};
    case ColType::Float:
        return {QStringLiteral("float"), 8, 15, -1, {}, true};
    case ColType::DateTime:
        return {QStringLiteral("dateTime"), 16, 23, 3, QStringLiteral("timestamp"), true};
    case ColType::Bit:
        return {QStringLiteral("boolean"), 2, 0, -1, {}, true};
    case ColType::Blob:
        return {QStringLiteral("bin.hex"), 2147483647, 0, -1, {}, false};
    case ColType::Memo:
        return {QStringLiteral("string"), 1073741823, 0, -1, {}, false};
    case ColType::Text:
        break;
    }
    // A text column of size 40 is declared with length 40; one without a positive size gets 255.
    return {QStringLiteral("string"), c.size > 0 ? c.size : 255, 0, -1, {}, false};
}

// Maps the value to a column type and goes through typeOfColumn(), so guessed and defined columns
// are described by the same table. Kinds not listed are treated as text.
RowsetType typeOfValue(const QVariant &v)
{
    Column c;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
        c.type = ColType::Int;
        break;
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        c.type = ColType::BigInt;
        break;
    case QMetaType::Bool:
        c.type = ColType::Bit;
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        c.type = ColType::Float;
        break;
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        c.type = ColType::DateTime;
        break;
    case QMetaType::QByteArray:
        c.type = ColType::Blob;
        break;
    default:
        c.type = ColType::Text;
        break;
    }
    return typeOfColumn(c);
}

// The declared type decides the format, not the kind the variant happens to hold, because a reader
// parses the text by what the schema says.
QString valueText(const QVariant &v, const QString &type)
{
    if (type == QLatin1String("dateTime")) {
        // A plain date gets midnight, so 5 March 2024 becomes 2024-03-05T00:00:00.
        const QDateTime dt = v.metaType().id() == QMetaType::QDate
            ? QDateTime(v.toDate(), QTime(0, 0))
            : v.toDateTime();
        return dt.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    // Seventeen significant digits are enough to read back the identical double; 0.1 is therefore
    // written as 0.10000000000000001.
    if (type == QLatin1String("float"))
        return QString::number(v.toDouble(), 'g', 17);
    // Both conversions are needed: the text "true" gives 0 as an integer but true as a bool. A
    // number such as 5 is written as 1.
    if (type == QLatin1String("boolean"))
        return v.toInt() != 0 || v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (type == QLatin1String("int") || type == QLatin1String("i8") || type == QLatin1String("i2")
        || type == QLatin1String("ui1"))
        return QString::number(v.toLongLong());
    if (type == QLatin1String("bin.hex"))
        return QString::fromLatin1(v.toByteArray().toHex());
    return v.toString();
}

// The table definition wins, which keeps the type stable even when the result has no rows. Without
// one, the first non-null value in the column decides and later rows are not looked at. A column
// with neither falls back to a default Column.
RowsetType columnType(const TableDef *table, const QString &name, const Rows *rows, int index)
{
    if (table)
        if (const Column *c = table->column(name))
            return typeOfColumn(*c);
    if (rows)
        for (int r = 0; r < rows->count(); ++r)
            if (!rows->row(r).at(index).isNull())
                return typeOfValue(rows->row(r).at(index));
    return typeOfColumn(Column {});
}

} // namespace

QString rowsetTypeName(const TableDef *table, const QString &column)
{
    // No rows are passed, so the index -1 is never used to reach into one.
    return columnType(table, column, nullptr, -1).type;
}

bool WriteRowsetXml(const Rows &rows, const QString &tableName, const TableDef *table,
                    const QString &path, QString *error)
{
    QFile f(path);
    // Opening empties an existing file at once, so a failure later on does not bring its old
    // content back.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    const QStringList &cols = rows.columns();
    QList<RowsetType> types;
    for (int c = 0; c < cols.size(); ++c)
        types << columnType(table, cols.at(c).toUpper(), &rows, c);

    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    // Declared before any element is open, the prefixes attach to the xml root element and hold
    // for everything inside it.
    w.writeNamespace(kS, QStringLiteral("s"));
    w.writeNamespace(kDt, QStringLiteral("dt"));
    w.writeNamespace(kRs, QStringLiteral("rs"));
    w.writeNamespace(kZ, QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(kS, QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(kS, QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    for (int c = 0; c < cols.size(); ++c) {
        const QString name = cols.at(c).toUpper();
        const RowsetType &t = types.at(c);
        const bool key = table && table->primaryKey.contains(name, Qt::CaseInsensitive);
        const Column *def = table ? table->column(name) : nullptr;
        w.writeStartElement(kS, QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), name);
        // Column numbers start at 1 in the rowset, while the loop counts from 0.
        w.writeAttribute(kRs, QStringLiteral("number"), QString::number(c + 1));
        // A column is marked nullable unless it is a key or defined as not null, so without a
        // table definition all columns are nullable.
        if (!key && !(def && def->notNull))
            w.writeAttribute(kRs, QStringLiteral("nullable"), QStringLiteral("true"));
        w.writeAttribute(kRs, QStringLiteral("basetable"), tableName);
        w.writeAttribute(kRs, QStringLiteral("basecolumn"), name);
        if (key)
            w.writeAttribute(kRs, QStringLiteral("keycolumn"), QStringLiteral("true"));
        // The attributes that follow belong to this empty element, which the writer closes by
        // itself. The writeEndElement() at the end of the loop therefore closes AttributeType, and
        // attributes meant for AttributeType must be written above this point.
        w.writeEmptyElement(kS, QStringLiteral("datatype"));
        w.writeAttribute(kDt, QStringLiteral("type"), t.type);
        if (!t.dbtype.isEmpty())
            w.writeAttribute(kRs, QStringLiteral("dbtype"), t.dbtype);
        if (t.maxLength > 0)
            w.writeAttribute(kDt, QStringLiteral("maxLength"), QString::number(t.maxLength));
        if (t.scale >= 0)
            w.writeAttribute(kRs, QStringLiteral("scale"), QString::number(t.scale));
        if (t.precision > 0)
            w.writeAttribute(kRs, QStringLiteral("precision"), QString::number(t.precision));
        if (t.fixed)
            w.writeAttribute(kRs, QStringLiteral("fixedlength"), QStringLiteral("true"));
        if (key)
            w.writeAttribute(kRs, QStringLiteral("maybenull"), QStringLiteral("false"));
        w.writeEndElement(); // AttributeType
    }
    w.writeEmptyElement(kS, QStringLiteral("extends"));
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement(); // ElementType
    w.writeEndElement(); // Schema
    w.writeStartElement(kRs, QStringLiteral("data"));
    for (int r = 0; r < rows.count(); ++r) {
        w.writeEmptyElement(kZ, QStringLiteral("row"));
        const QVariantList &row = rows.row(r);
        // A NULL is expressed by leaving the attribute out, whereas an empty string is still
        // written as an empty attribute. The name is upper-cased as in the schema, since that is
        // how a value finds its column.
        for (int c = 0; c < cols.size(); ++c)
            if (!row.at(c).isNull())
                w.writeAttribute(cols.at(c).toUpper(), valueText(row.at(c), types.at(c).type));
    }
    w.writeEndElement(); // data
    w.writeEndElement(); // xml
    w.writeEndDocument();
    // Closing writes out what is still buffered, so the outcome is judged after it, from both the
    // writer and the file. On failure the partial file stays at the path.
    f.close();
    if (w.hasError() || f.error() != QFile::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace zadu
