#pragma once

// Text output to receipt, kitchen and page printers: the lines are paged, converted
// to the printer's code page, written to a spool file "Temp/Dokum<i>.Txt" in the
// terminal home and sent to the printer as one raw job.

#include "codepage.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace zadu {

class Gateway;

// Paging of text output. pageLength 0 (or 1 and below, which would leave no room
// for a line) means no paging. Header lines are taken from the column underline
// ("-- --") when none are given. Returns the lines as they go to the printer, before
// the code page conversion.
struct TextPaging
{
    int pageLength = 55;
    bool condensed = true;     // character 15 appended to the first line
    bool finalFormFeed = true; // a last line holding one form feed
};
QStringList pageTextLines(QStringList lines, QString header1, QString header2, const TextPaging &p);

// The paging of long checks on roll printers: a break after line i when
// (i + k) is a multiple of (itemsFirstPage - k), k = 0 before the first break and 15
// after it; each break gets a form feed and the command ESC "c" "0" 4.
// itemsFirstPage of 15 or less turns paging off.
QStringList pageLongCheckLines(QStringList lines, QString header1, QString header2,
                               const TextPaging &p, int itemsFirstPage);

// The pieces of a long check printed one by one: cut after every form feed; every
// piece after the first gets 11 empty lines after its first line.
QList<QByteArray> splitLongCheckJobs(const QByteArray &text);

// The bytes of a spool file: the code page's selection (ESC t n) when it has one, then
// every line in the code page, followed by CR LF; the selection again after every
// ESC @ of the text.
QByteArray spoolBytes(const QStringList &lines, const PrinterCodePage &cp);

// A spool file "Dokum<i>.Txt" in folder: the first number whose file is not held by
// another job (an advisory lock, held until the object is destroyed). A number is
// skipped only while its file exists and cannot be opened; a folder that cannot be
// made or takes no new file ends the search at once with error() telling why.
class SpoolFile
{
public:
    explicit SpoolFile(const QString &folder);
    ~SpoolFile();
    bool ok() const { return fd_ >= 0; }
    QString path() const { return path_; }
    // Why the file could not be made or written; empty while all went well.
    QString error() const { return error_; }
    bool write(const QByteArray &bytes);

private:
    int fd_ = -1;
    QString path_;
    QString error_;
};

// Prints lines on a text printer (a name from the printer chooser). Settings:
// ("Printer", terminal) "DOS Çıktısında Dar Yazı Komutu Gönder", "DOS Çıktı Satır
// Sayısı", "Sayfa Sonu Komutu Gonder"; the printer's code page. An empty list prints
// nothing.
// True when the job went out.
bool PrintTextLines(Gateway &g, const QString &printer, const QStringList &lines,
                    const QString &header1 = QString(), const QString &header2 = QString());
// The long-check variant (the check template on roll printers).
bool PrintLongCheckLines(Gateway &g, const QString &printer, const QStringList &lines,
                         const QString &header1 = QString(), const QString &header2 = QString());

// Reads the terminal's paging settings.
TextPaging textPagingFromSettings(Gateway &g);

} // namespace zadu
