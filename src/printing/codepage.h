#pragma once

#include <QByteArray>
#include <QString>

namespace zadu {

// The program's text in the printer's (OEM, "DOS") code page through iconv, one byte
// per character. A character the code page lacks becomes "?"; an unknown code page
// name falls back to Latin-1 so that a mistyped setting still prints something.
QByteArray toOemCodePage(const QString &text, const QString &codePage = QStringLiteral("CP857"));

// The code page setting: ("Printer", "DOS Çıktısı Kod Sayfası", "CP857").
QString oemCodePageKey();

} // namespace zadu
