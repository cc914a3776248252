#pragma once

// "Test Sayfası": a short page that shows whether a printer prints the Turkish letters
// of its code page, and what the printer says of itself.

#include "codepage.h"

#include <QByteArray>
#include <QString>

namespace zadu {

// The letters the page must show, each once in upper and lower case.
QString turkishTestLetters(); // "ÇĞİÖŞÜçğıöşü"

// The page's bytes for a code page: the ESC t selection when the code page has one,
// a title, the Turkish letters, a line of plain ASCII, the code page's name, and a cut.
QByteArray testPageBytes(const PrinterCodePage &cp, const QString &printer);

// The line that tells the staff how the page went: "Test Sayfası yazdırıldı (Hazır)",
// "Test Sayfası yazdırılamadı: Kağıt Bitti".
struct PrintResult;
QString testPageOutcome(const PrintResult &r);

} // namespace zadu
