/*
 * Writes a result set to a workbook with one sheet: the column names go to row 0 and record r to
 * row r + 1, each cell typed by its QVariant. The content is only collected until workbook_close
 * writes the file.
 */
#include "xlsxexport.h"

#include "db/rows.h"

#include <QFile>
#include <xlsxwriter.h>

namespace zadu {

bool exportRowsXlsx(const Rows &rows, const QString &path, QString *error)
{
    lxw_workbook *wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) {
        if (error)
            *error = QStringLiteral("Dosya oluşturulamadı: ") + path;
        return false;
    }
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const QStringList cols = rows.columns();
    for (int c = 0; c < cols.size(); ++c)
        worksheet_write_string(ws, 0, lxw_col_t(c), cols[c].toUtf8().constData(), nullptr);
    for (int r = 0; r < rows.count(); ++r) {
        const QVariantList &row = rows.row(r);
        // Stops at the shorter of the two, so a cell without a heading is not written.
        for (int c = 0; c < row.size() && c < cols.size(); ++c) {
            const QVariant &v = row[c];
            // A null leaves its cell empty instead of showing 0 or an empty text.
            if (v.isNull() || !v.isValid())
                continue;
            switch (v.typeId()) {
            case QMetaType::Double:
            case QMetaType::Float:
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
            case QMetaType::Short:
                worksheet_write_number(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime:
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c),
                                       v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")).toUtf8().constData(),
                                       nullptr);
                break;
            // Texts, plain dates and bools come here: a QDate is written in ISO form, a bool as
            // the word true or false.
            default:
                worksheet_write_string(ws, lxw_row_t(r + 1), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    // This call writes the file and frees the workbook, whether it succeeds or not, so wb must not
    // be used after it. A path that cannot be written shows up here, not at workbook_new.
    const lxw_error e = workbook_close(wb);
    if (e != LXW_NO_ERROR) {
        if (error)
            *error = QString::fromUtf8(lxw_strerror(e));
        return false;
    }
    return true;
}

} // namespace zadu
