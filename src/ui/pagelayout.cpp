/*
 * Turns an HTML layout and a check's data into a printed page, a PDF or a preview.
 * QtPageLayouts::print finds the file, fillPageLayout replaces the fields and repeats the row
 * sections, and printPageLayout renders the result. Filling moves the cursors in the caller's
 * CheckPrintData: the header goes to its first row, and each dataset a section names is walked and
 * rewound.
 */
#include "pagelayout.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTextDocument>

namespace zadu {

namespace {

QString valueText(const QVariant &v, int decimals)
{
    if (!v.isValid() || v.isNull())
        return {};
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    // A negative count means that the field named none. With 2, 1234.5 becomes "1.234,50" in the
    // Turkish locale; text that is no number passes through unchanged.
    if (decimals >= 0) {
        bool ok = false;
        const double d = v.toDouble(&ok);
        return ok ? tr.toString(d, 'f', decimals) : v.toString();
    }
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return tr.toString(v.toDouble(), 'f', 2);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A time of exactly midnight counts as a plain date and is left out.
        return dt.toString(dt.time() == QTime(0, 0) ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM.yyyy hh:mm"));
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    default:
        return v.toString();
    }
}

// {{NAME}} and {{NAME|d}} from the current row of rows.
QString fillFields(const QString &text, const Rows &rows)
{
    // Spaces inside the braces are accepted and the decimal count is a single digit, so 0 to 9.
    static const QRegularExpression field(QStringLiteral("\\{\\{\\s*([A-Za-z0-9_]+)\\s*(?:\\|\\s*(\\d))?\\s*\\}\\}"));
    QString out;
    qsizetype last = 0;
    auto it = field.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        const QString name = m.captured(1).toUpper();
        const int decimals = m.captured(2).isEmpty() ? -1 : m.captured(2).toInt();
        // An unknown column yields empty text, so its placeholder does not reach the paper.
        out += rows.hasColumn(name) ? valueText(rows.value(name), decimals).toHtmlEscaped() : QString();
        last = m.capturedEnd();
    }
    out += text.mid(last);
    return out;
}

} // namespace

QString fillPageLayout(const QString &html, CheckPrintData &data)
{
    // The lazy match stops at the first END, which keeps neighbouring sections apart but means
    // that sections cannot be nested.
    static const QRegularExpression section(QStringLiteral("<!--\\s*ROWS\\s+(\\w+)\\s*-->(.*?)<!--\\s*END\\s*-->"),
                                            QRegularExpression::DotMatchesEverythingOption);
    QString out;
    qsizetype last = 0;
    auto it = section.globalMatch(html);
    // Header fields read the current row, so the cursor must be placed before the first fill.
    data.header.first();
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += fillFields(html.mid(last, m.capturedStart() - last), data.header);
        const QString which = m.captured(1).toLower();
        Rows *rows = which == QLatin1String("lines") ? &data.lines
            : which == QLatin1String("vat")          ? &data.vat
            : which == QLatin1String("groups")       ? &data.incomeGroups
                                                     : nullptr;
        // A section with an unknown dataset name is dropped with its content; an empty dataset
        // likewise prints nothing.
        if (rows) {
            for (rows->first(); !rows->eof(); rows->next())
                out += fillFields(m.captured(2), *rows);
            rows->first();
        }
        last = m.capturedEnd();
    }
    out += fillFields(html.mid(last), data.header);
    return out;
}

QString pageLayoutPath(const QString &home, const QString &designerName)
{
    // Folder and last suffix are dropped: "Forms/Adisyon.v2.FR3" gives "Adisyon.v2".
    const QString base = QFileInfo(designerName).completeBaseName();
    if (base.isEmpty() || base.contains(QLatin1Char('/')))
        return {};
    const QString path = home + QStringLiteral("/Layouts/") + base + QStringLiteral(".html");
    return QFileInfo::exists(path) ? path : QString();
}

bool printPageLayout(const QString &filledHtml, const QString &printerName, bool preview, const QString &title)
{
    QTextDocument doc;
    doc.setHtml(filledHtml);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(title);
    if (preview) {
        QPrintPreviewDialog dlg(&printer);
        dlg.setWindowTitle(title);
        // The preview can request painting repeatedly, so doc is held by reference and must live
        // until exec returns.
        QObject::connect(&dlg, &QPrintPreviewDialog::paintRequested, [&doc](QPrinter *p) { doc.print(p); });
        dlg.exec();
        // True says that the preview was shown, not that anything was printed.
        return true;
    }
    QString name = printerName.trimmed();
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive) || name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        // Cuts the five characters of the prefix: "file:/tmp/a.pdf" becomes "/tmp/a.pdf".
        if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
            name = name.mid(5);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(name);
    } else {
        printer.setPrinterName(name);
        // A queue name that Qt cannot resolve ends here, before any printing starts.
        if (!printer.isValid())
            return false;
    }
    doc.print(&printer);
    return printer.printerState() != QPrinter::Error;
}

QtPageLayouts::QtPageLayouts(QString home)
    : home_(std::move(home))
{
}

bool QtPageLayouts::has(const QString &designerName)
{
    return !pageLayoutPath(home_, designerName).isEmpty();
}

bool QtPageLayouts::print(const QString &designerName, CheckPrintData &data, const QString &printer, bool preview)
{
    // Without a layout the path is empty, the open fails and the caller gets false.
    QFile f(pageLayoutPath(home_, designerName));
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString html = fillPageLayout(QString::fromUtf8(f.readAll()), data);
    return printPageLayout(html, printer, preview, QFileInfo(designerName).completeBaseName());
}

} // namespace zadu
