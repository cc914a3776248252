#pragma once

// The page-layout runner: the terminal's own stand-in for the report designer. A
// layout is an HTML file in the terminal home's "Layouts/" folder, named after the
// designer template it replaces ("Adisyon.FR3" -> "Layouts/Adisyon.html"):
//
//   {{NAME}}                        a column of the check header (ADISYON row)
//   <!--ROWS lines--> ... <!--END-->  repeated for every row of a dataset: "lines"
//                                   (the check lines), "vat" (the VAT breakdown) or
//                                   "groups" (the income-group summary); inside it
//                                   {{NAME}} is a column of that row
//   {{NAME|2}}                      a number with two decimals and thousands separators
//
// Values are HTML-escaped, so the names and notes of a check can never change the
// layout. The filled page is rendered with QTextDocument and printed through
// QPrinter: to a PDF file for "file:" printer names (or names ending in ".pdf"),
// otherwise to the CUPS queue of that name; or shown in a print preview.

#include "printing/checkprint.h"
#include "printing/printing.h"

#include <QString>

class QTextDocument;

namespace zadu {

class Gateway;

// Fills a layout's HTML with the data of a check.
QString fillPageLayout(const QString &html, CheckPrintData &data);
// The path of the layout for a designer template name in home; empty when none.
QString pageLayoutPath(const QString &home, const QString &designerName);
// Prints the filled HTML; preview shows the print preview instead. False on failure.
bool printPageLayout(const QString &filledHtml, const QString &printer, bool preview, const QString &title);
// The page layouts of the terminal of home.
class QtPageLayouts : public PageLayouts
{
public:
    explicit QtPageLayouts(QString home);
    bool has(const QString &designerName) override;
    bool print(const QString &designerName, CheckPrintData &data, const QString &printer, bool preview) override;

private:
    QString home_;
};

} // namespace zadu
