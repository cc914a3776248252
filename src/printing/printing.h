#pragma once

// The printing of one terminal: the run-wide print state (the current output type, the
// page header lines, the current check printer), the screens that the printing logic
// may lend (preview, printer chooser, save dialog, editor, template right) and the
// page-layout runner (the stand-in for the report designer).
//
// One object per terminal, made where the terminal is put together and handed by
// reference to everything that prints. Without screens (command line, print server
// verb, tests) the logic falls back to the Gateway's Ui or to doing nothing; without
// page layouts the text templates are used.

#include <QString>
#include <QStringList>
#include <optional>

namespace zadu {

class Gateway;
class Printing;
struct CheckPrintData;

// Where list and template output goes for the rest of the run.
enum OutputType {
    OutputPreview = 0, // the report preview window
    OutputPreview2 = 1, // the report designer's preview (no designer: the preview window)
    OutputSpreadsheet = 2, // .xlsx export of the detail dataset
    OutputFile = 3, // save as a text file
    OutputEdit = 4, // open the template for editing
    OutputXml = 5,
    OutputPrinter = 9, // straight to a text printer
};

struct PrintState
{
    int outputType = OutputPreview;
    QString pageHeader1, pageHeader2;
    QString currentCheckPrinter;
};

// What the screens lend to the printing logic.
class PrintScreens
{
public:
    virtual ~PrintScreens() = default;
    // The report preview window with its caption and lines.
    // printing is the one the lines were made for (the window prints through it).
    virtual void preview(Printing &printing, const QString &caption, const QStringList &lines) = 0;
    // A save dialog in folder (created by the caller); the chosen path or empty.
    virtual QString askSavePath(const QString &folder, const QString &filter, const QString &suffix)
        = 0;
    // The printer chooser: the chosen printer, or nullopt for "&Vazgeç".
    virtual std::optional<QString> choosePrinter(const QStringList &printers,
                                                 const QString &preselect)
        = 0;
    // Opens a file in the system's text editor.
    virtual void editFile(const QString &path) = 0;
    // Operation rights ("Liste Çıktı Tasarımı").
    virtual bool hasRight(const QString &right) = 0;
};

// The runner of page layouts of a check (a stand-in for the report designer).
class PageLayouts
{
public:
    virtual ~PageLayouts() = default;
    // True when the terminal has a layout for the designer template name
    // ("Adisyon.FR3" -> "Adisyon").
    virtual bool has(const QString &designerName) = 0;
    // Prints the layout on printer (a CUPS queue, or a PDF path for "file:" names), or
    // shows it in a preview. True when done.
    virtual bool print(const QString &designerName, CheckPrintData &data, const QString &printer,
                       bool preview)
        = 0;
};

class Printing
{
public:
    // screens and layouts may be null and must outlive the object.
    explicit Printing(PrintScreens *screens = nullptr, PageLayouts *layouts = nullptr)
        : screens_(screens)
        , layouts_(layouts)
    {
    }
    Printing(const Printing &) = delete;
    Printing &operator=(const Printing &) = delete;

    PrintState &state() { return state_; }
    const PrintState &state() const { return state_; }
    PrintScreens *screens() const { return screens_; }
    PageLayouts *layouts() const { return layouts_; }

    // Reads the start value of the output type from the terminal setting.
    void loadOutputType(Gateway &g);

    // The preview window, or the lines as an information box on the Ui.
    void preview(Gateway &g, const QString &caption, const QStringList &lines);
    // Opens a file in the editor: $VISUAL, else $EDITOR, else the screens' editor.
    // False when none could be started.
    bool openInEditor(const QString &path);
    // True when the screens grant the right; without screens no right is held.
    bool hasRight(const QString &right);
    // True when a page layout of that designer name can be printed.
    bool hasLayout(const QString &designerName) const;

private:
    PrintState state_;
    PrintScreens *screens_;
    PageLayouts *layouts_;
};

} // namespace zadu
