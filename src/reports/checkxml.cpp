/*
 * Writes a result set as XML: first a list of columns with name and type, then one element per
 * record. The types are worked out in a pass over the rows before the writer starts, because the
 * column list stands ahead of the data. typeName and valueText must stay in step, so that each
 * value is written in the form its declared type promises.
 */
#include "checkxml.h"

#include "db/rows.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamWriter>

namespace zadu {

namespace {
// A bool is declared as int, which is why valueText writes it as 1 or 0 and not as a word.
QString typeName(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::Bool:
        return QStringLiteral("int");
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral("float");
    case QMetaType::QDateTime:
    case QMetaType::QDate:
        return QStringLiteral("datetime");
    default:
        return QStringLiteral("text");
    }
}

QString valueText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits bring back the same double when read again; 0.1 is therefore
        // written as 0.10000000000000001.
        return QString::number(v.toDouble(), 'g', 17);
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("yyyy-MM-ddT00:00:00"));
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return v.toString();
    }
}
} // namespace

bool WriteRowsXml(const Rows &rows, const QString &table, const QString &path, const QDateTime &exported,
                  QString *error)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The type of a column is taken from its first non-null value.
    QStringList types;
    for (int c = 0; c < rows.columns().size(); ++c) {
        // A column that holds only nulls, or a result without records, keeps this type.
        QString t = QStringLiteral("text");
        for (int r = 0; r < rows.count(); ++r) {
            const QVariant &v = rows.row(r).at(c);
            if (!v.isNull()) {
                t = typeName(v);
                break;
            }
        }
        types << t;
    }
    QXmlStreamWriter w(&f);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("rows"));
    w.writeAttribute(QStringLiteral("table"), table);
    w.writeAttribute(QStringLiteral("exported"), exported.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    w.writeStartElement(QStringLiteral("columns"));
    for (int c = 0; c < rows.columns().size(); ++c) {
        // Attributes written after writeEmptyElement belong to that element until the next one
        // starts, so name and type must follow directly.
        w.writeEmptyElement(QStringLiteral("column"));
        w.writeAttribute(QStringLiteral("name"), rows.columns().at(c));
        w.writeAttribute(QStringLiteral("type"), types.at(c));
    }
    w.writeEndElement();
    for (int r = 0; r < rows.count(); ++r) {
        w.writeEmptyElement(QStringLiteral("row"));
        const QVariantList &row = rows.row(r);
        // Every row must have a value for each column, as at(c) does not accept an index past the
        // end.
        for (int c = 0; c < rows.columns().size(); ++c)
            if (!row.at(c).isNull())
                w.writeAttribute(rows.columns().at(c), valueText(row.at(c)));
    }
    w.writeEndElement();
    w.writeEndDocument();
    f.close();
    // Checked after the close, so that an error on closing the file counts as well as one while
    // writing.
    if (w.hasError() || f.error() != QFile::NoError) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

} // namespace zadu
