/*
 * Turns a named template and its datasets into text lines and routes them to the preview, a text
 * printer, a text file or a spreadsheet. PrintReportTemplate first settles the output type in the
 * shared PrintState, because editing a template and exporting a suite report both end before
 * anything is filled. fillTemplateFile then reads the template and runs the engine on it. The page
 * header lines of the result go into PrintState before output, since toTextPrinter takes them from
 * there and not from its arguments. A cancelled path or printer choice ends the output quietly.
 */
#include "reporttemplate.h"

#include "printers.h"
#include "templatefiles.h"
#include "textprint.h"
#include "xlsxexport.h"

#include "db/gateway.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zadu {

namespace {

// A template name is a file name in Tsr/, never a path: it comes from settings and
// list screens that people type into.
bool isPlainName(const QString &name)
{
    // Both separators are refused, so "../X.RPF" fails on its slash; the two dot names need their
    // own test because they hold none.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
        && name != QLatin1String(".") && name != QLatin1String("..");
}

// The folder is created first so that the suggested path exists. Without screens the user edits a
// full path as text: for "ADISYON.RPF" and suffix "Txt" it ends in "Text/ADISYON.Txt". Callers
// treat an empty result as cancelled.
QString askPath(Gateway &g, Printing &p, const QString &name, const QString &filter, const QString &suffix)
{
    const QString folder = g.homePath(QStringLiteral("Text"));
    QDir().mkpath(folder);
    if (p.screens())
        return p.screens()->askSavePath(folder, filter, suffix);
    const auto answer = g.ui().AskText(QStringLiteral("Kaydet"), QStringLiteral("Dosya Adı"),
                                       folder + QLatin1Char('/') + QFileInfo(name).completeBaseName()
                                           + QLatin1Char('.') + suffix);
    return answer ? *answer : QString();
}

void saveLines(Gateway &g, Printing &p, const QString &name, const QStringList &lines)
{
    const QString path = askPath(g, p, name, QStringLiteral("Text|*.txt"), QStringLiteral("Txt"));
    if (path.isEmpty())
        return;
    // The whole content is built before the file is opened, so its size can be compared with what
    // was written; a short write is reported like a failed open. An existing file is replaced.
    QFile f(path);
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toUtf8() + "\r\n";
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        g.ui().ShowError(f.errorString());
}

void exportDetail(Gateway &g, Printing &p, const QString &name, Rows *detail)
{
    // Tested before the path is asked for, so the user does not name a file that cannot be filled.
    if (!detail) {
        g.ui().ShowWarning(QStringLiteral("Aktarılacak veri yok"));
        return;
    }
    const QString path = askPath(g, p, name, QStringLiteral("Excel|*.xlsx"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return;
    QString error;
    if (!exportRowsXlsx(*detail, path, &error))
        g.ui().ShowError(error);
}

void toTextPrinter(Gateway &g, Printing &p, const QString &name, const QStringList &lines, const QString &printer)
{
    const std::optional<QString> chosen = ChoosePrinter(g, p, printer);
    if (!chosen)
        return;
    const PrintState &st = p.state();
    // The whole name is compared, in upper case, so the long bill layout needs both this one
    // template and its setting; everything else prints the normal way.
    if (name.toUpper() == QLatin1String("ADISYON.RPF")
        && g.settingOn(QStringLiteral("Adisyon"), QStringLiteral("Epson TMU Printerda Uzun Adisyon Bas")))
        PrintLongCheckLines(g, *chosen, lines, st.pageHeader1, st.pageHeader2);
    else
        PrintTextLines(g, *chosen, lines, st.pageHeader1, st.pageHeader2);
}

} // namespace

QString missingTemplateMessage(Gateway &g, const QString &name)
{
    return g.home() + QStringLiteral("/Tsr/") + name + QLatin1Char(' ') + QStringLiteral("Form Dosyasi Bulunamadi");
}

FillResult fillTemplateFile(Gateway &g, const QString &name, Rows *header, Rows *detail, const FillOptions &extra)
{
    FillResult r;
    QStringList lines;
    const QString path = g.homePath(QStringLiteral("Tsr/") + name);
    // Seeding is tried only for an absent file whose name is among the shipped ones. The read
    // below still decides, so a failed seeding ends in the same message as an unknown name.
    if (isPlainName(name) && !QFileInfo::exists(path) && shippedTemplateNames().contains(name))
        SeedTemplates(g.home(), shippedTemplatesDir());
    if (!isPlainName(name) || !readTemplateFile(path, &lines)) {
        r.ok = false;
        r.error = missingTemplateMessage(g, name);
        return r;
    }
    // The caller's options are copied so that only the template name is set here.
    FillOptions o = extra;
    o.templateName = name;
    // Already printed rows are blanked only where the caller asks for it (the interim
    // bill of print-and-leave mode): a final bill, an "&Adisyon" bill or a reprint
    // shows every line, whatever the mode.
    GatewayTemplateEnv env(g);
    return fillTemplate(env, lines, header, detail, o);
}

bool PrintReportTemplate(Gateway &g, Printing &p, const QString &name, Rows *header, Rows *detail, const QString &printer,
                         const FillOptions &extra)
{
    PrintState &st = p.state();
    const QString upper = name.toUpper();
    const bool form = upper.contains(QLatin1String(".RPF"));
    const bool list = upper.contains(QLatin1String(".LST"));
    const bool suiteReport = upper.contains(QLatin1String(".RPR"));

    // A. Output choice.
    if (form) {
        // A form leaves this block as preview or printer, and the setting, which counts as on when
        // absent, then forces the printer. The choice is written to the shared state and so
        // outlasts this call.
        if (st.outputType != OutputPrinter)
            st.outputType = OutputPreview;
        if (g.ReadSetting(QStringLiteral("Yazici"), QStringLiteral("Siparis ve Adisyon Direk Dos Ciktisi Ver"),
                          QStringLiteral("1"))
            == QLatin1String("1"))
            st.outputType = OutputPrinter;
    }
    if ((form || list) && st.outputType == OutputEdit
        && p.hasRight(QStringLiteral("Liste Çıktı Tasarımı"))) {
        if (isPlainName(name))
            p.openInEditor(g.homePath(QStringLiteral("Tsr/") + name));
        return false;
    }
    // Uses the caller's dataset directly: the template is not read and its own queries do not run.
    if (suiteReport && st.outputType == OutputSpreadsheet) {
        exportDetail(g, p, name, detail);
        return true;
    }

    FillResult r = fillTemplateFile(g, name, header, detail, extra);
    if (!r.ok) {
        // An empty error means the user answered a question of the filler with no, so there is
        // nothing more to tell.
        if (!r.error.isEmpty())
            g.ui().ShowError(r.error);
        return true;
    }
    st.pageHeader1 = r.pageHeader1;
    st.pageHeader2 = r.pageHeader2;
    // May be the dataset of a query inside the template and not the caller's. r owns it in that
    // case and must live until the output is done.
    Rows *data = r.detail;

    // F. Output.
    int kind = st.outputType;
    // These three forms follow their own terminal setting and ignore the output type. Text that is
    // not a number becomes 0, and 0 and 2 both show the preview.
    if (upper == QLatin1String("TCIN.RPF") || upper == QLatin1String("FFATURA.RPF") || upper == QLatin1String("OZFAT.RPF")) {
        const int folio = g.ReadTerminalSetting(QStringLiteral("Printer"),
                                                QStringLiteral("Folyo ve Fatura Çıktısı (0:Ekran 1:DOS 2:Windows 3:Excel 4 :Dosya)"),
                                                QStringLiteral("0"))
                              .trimmed()
                              .toInt();
        switch (folio) {
        case 1:
            toTextPrinter(g, p, name, r.lines, printer);
            break;
        case 3:
            exportDetail(g, p, name, data);
            break;
        case 4:
            saveLines(g, p, name, r.lines);
            break;
        default:
            p.preview(g, name, r.lines);
        }
        return true;
    }
    switch (kind) {
    case OutputSpreadsheet:
        exportDetail(g, p, name, data);
        break;
    case OutputFile:
        saveLines(g, p, name, r.lines);
        break;
    case OutputPrinter:
        if (list)
            p.preview(g, name, r.lines);
        else
            toTextPrinter(g, p, name, r.lines, printer);
        break;
    default:
        // The report designer is not part of this terminal: its outputs show the text
        // preview instead.
        p.preview(g, name, r.lines);
    }
    return true;
}

} // namespace zadu
