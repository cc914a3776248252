#include "textprint.h"

#include "codepage.h"
#include "printers.h"
#include "tranprn.h"

#include "db/gateway.h"

#include <QDir>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zadu {

namespace {
const QChar kFormFeed(12);

bool isColumnUnderline(const QString &line)
{
    // Needs a gap between groups of dashes, so an unbroken rule across the page is not taken for a
    // column underline.
    return line.contains(QLatin1String("-- --")) || line.contains(QLatin1String("--  --"));
}

void findHeader(const QStringList &lines, QString &h1, QString &h2)
{
    // One given header line is enough to switch the search off; the other then stays empty.
    if (!h1.isEmpty() || !h2.isEmpty())
        return;
    // Starts at the fourth line, so an underline higher up is ignored and lines[i - 1] exists.
    for (int i = 3; i < lines.size(); ++i) {
        if (isColumnUnderline(lines[i])) {
            h1 = lines[i - 1];
            h2 = lines[i];
            return;
        }
    }
}

void finish(QStringList &lines, const TextPaging &p)
{
    // Runs after the breaks are set; the form feed line added here would otherwise be counted as a
    // line of the page.
    if (p.condensed && !lines.isEmpty())
        lines[0] += QChar(15);
    if (p.finalFormFeed)
        lines << QString(kFormFeed);
}
} // namespace

QStringList pageTextLines(QStringList lines, QString header1, QString header2, const TextPaging &p)
{
    if (lines.isEmpty())
        return lines;
    findHeader(lines, header1, header2);
    const bool hasHeader = !header1.isEmpty() || !header2.isEmpty();
    const int step = p.pageLength - 1;
    if (step > 0) {
        // The list grows by the inserted header lines; the loop runs to its current end.
        for (int i = 1; i < lines.size(); ++i) {
            // A break after the last line would start a page with nothing but the header on it.
            if (i % step != 0 || i == lines.size() - 1)
                continue;
            lines[i] += kFormFeed;
            if (hasHeader) {
                lines.insert(i + 1, header1);
                lines.insert(i + 2, header2);
            }
        }
    }
    finish(lines, p);
    return lines;
}

QStringList pageLongCheckLines(QStringList lines, QString header1, QString header2,
                               const TextPaging &p, int itemsFirstPage)
{
    if (lines.isEmpty())
        return lines;
    findHeader(lines, header1, header2);
    const bool hasHeader = !header1.isEmpty() || !header2.isEmpty();
    // After the first break the divisor shrinks by 15; with 15 items or less on the
    // first page it would reach zero or below, so such a setting means no paging.
    if (p.pageLength != 0 && itemsFirstPage > 15) {
        int k = 0;
        for (int i = 1; i < lines.size(); ++i) {
            if ((i + k) % (itemsFirstPage - k) != 0)
                continue;
            lines[i] += kFormFeed;
            // The literal is split because "c0" are hex digits and would otherwise be read as part
            // of the \x1b escape.
            lines[i] += QStringLiteral("\x1b" "c0\x04");
            if (hasHeader) {
                lines.insert(i + 1, header1);
                lines.insert(i + 2, header2);
            }
            k = 15;
        }
    }
    finish(lines, p);
    return lines;
}

QList<QByteArray> splitLongCheckJobs(const QByteArray &text)
{
    QList<QByteArray> pieces;
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype ff = text.indexOf('\f', from);
        // The form feed stays with the piece it ends: "A\fB" gives "A\f" and "B", and text ending
        // in a form feed leaves no empty piece.
        const qsizetype end = ff < 0 ? text.size() : ff + 1;
        QByteArray piece = text.mid(from, end - from);
        if (!pieces.isEmpty()) {
            // In paged check text the first line of a later piece is what followed the form feed,
            // the ESC command, so the blank lines come after that command and before the header.
            const qsizetype eol = piece.indexOf("\r\n");
            const QByteArray blanks = QByteArray("\r\n").repeated(11);
            if (eol < 0)
                piece += "\r\n" + blanks;
            else
                piece.insert(eol + 2, blanks);
        }
        pieces << piece;
        from = end;
    }
    return pieces;
}

QByteArray spoolBytes(const QStringList &lines, const PrinterCodePage &cp)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += encodeForPrinter(l, cp);
        out += "\r\n";
    }
    return codePageSelection(cp) + selectAfterResets(out, cp);
}

SpoolFile::SpoolFile(const QString &folder)
{
    QDir().mkpath(folder);
    // No upper bound: a number is skipped only while its file exists and is held by
    // another job or cannot be opened, and there are only so many such files.
    for (int i = 0;; ++i) {
        const QString p = folder + QStringLiteral("/Dokum%1.Txt").arg(i);
        const QByteArray native = QFile::encodeName(p);
        const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0) {
            const int err = errno;
            struct stat st;
            if ((err == EACCES || err == EPERM || err == EISDIR || err == ETXTBSY)
                && ::lstat(native.constData(), &st) == 0)
                continue;
            // The name is free, so the folder itself refuses the file (not writable,
            // not a folder, full): every further number would fail the same way.
            error_ = QStringLiteral("Yazdırma dosyası oluşturulamadı: %1: %2")
                         .arg(QDir::toNativeSeparators(folder),
                              QString::fromLocal8Bit(std::strerror(err)));
            return;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = p;
        return;
    }
}

SpoolFile::~SpoolFile()
{
    // Closing releases the lock; the file stays on disk and its number can be used again.
    if (fd_ >= 0)
        ::close(fd_);
}

bool SpoolFile::write(const QByteArray &bytes)
{
    if (fd_ < 0)
        return false;
    auto fail = [this](int err) {
        error_
            = QStringLiteral("Yazdırma dosyası yazılamadı: %1: %2")
                  .arg(QDir::toNativeSeparators(path_), QString::fromLocal8Bit(std::strerror(err)));
        return false;
    };
    if (::ftruncate(fd_, 0) != 0)
        return fail(errno);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::pwrite(fd_, bytes.constData() + done, size_t(bytes.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        done += n;
    }
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fail(errno);
    return true;
}

TextPaging textPagingFromSettings(Gateway &g)
{
    TextPaging p;
    const QString sec = QStringLiteral("Printer");
    p.condensed = g.ReadTerminalSetting(sec, QStringLiteral("DOS Çıktısında Dar Yazı Komutu Gönder"),
                                        QStringLiteral("1"))
        == QLatin1String("1");
    // Text that is not a number becomes 0 and so turns paging off; the default of 55 applies only
    // when the setting is absent.
    p.pageLength = g.ReadTerminalSetting(sec, QStringLiteral("DOS Çıktı Satır Sayısı"), QStringLiteral("55"))
                       .trimmed()
                       .toInt();
    p.finalFormFeed
        = g.ReadTerminalSetting(sec, QStringLiteral("Sayfa Sonu Komutu Gonder"), QStringLiteral("1"))
        == QLatin1String("1");
    return p;
}

namespace {
bool sendSpooled(Gateway &g, const QString &printer, const QByteArray &bytes)
{
    SpoolFile spool(g.homePath(QStringLiteral("Temp")));
    if (!spool.ok() || !spool.write(bytes)) {
        g.ui().ShowError(printErrorText(PrintError::OpenFile) + QLatin1Char(' ') + spool.error());
        return false;
    }
    TTranPrn job(&g.ui());
    job.FileName = spool.path();
    job.PrinterName = printer;
    job.options = printerSinkOptions(g, printer); // an ESC/POS printer is asked its status
    const bool ok = job.Print();
    if (!ok && !job.lastDetail.isEmpty())
        g.ReportError(job.lastError + QStringLiteral(" ") + printer + QStringLiteral(": ") + job.lastDetail);
    return ok;
}
} // namespace

bool PrintTextLines(Gateway &g, const QString &printer, const QStringList &lines, const QString &header1,
                    const QString &header2)
{
    if (lines.isEmpty())
        return true;
    const QStringList out = pageTextLines(lines, header1, header2, textPagingFromSettings(g));
    return sendSpooled(g, printer, spoolBytes(out, printerCodePage(g, printer)));
}

bool PrintLongCheckLines(Gateway &g, const QString &printer, const QStringList &lines,
                         const QString &header1, const QString &header2)
{
    if (lines.isEmpty())
        return true;
    bool ok = false;
    int items = g.ReadSetting(QStringLiteral("Adisyon Basimi"), QStringLiteral("1.Sayfada Adisyon kalemleri sayisi"),
                              QStringLiteral("40"))
                    .trimmed()
                    .toInt(&ok);
    if (!ok)
        items = 40;
    const QStringList out = pageLongCheckLines(lines, header1, header2, textPagingFromSettings(g), items);
    // Every piece is a job of its own and opens with the code page selection; the text
    // is cut without it, as the selection byte itself may be a form feed (ESC t 12).
    const PrinterCodePage cp = printerCodePage(g, printer);
    const PrinterCodePage textOnly {cp.name, -1};
    const QByteArray bytes = spoolBytes(out, textOnly);
    if (g.ReadSetting(QStringLiteral("Adisyon"), QStringLiteral("Uzun Adisyonlari 2 sayfada bas"),
                      QStringLiteral("1"))
        != QLatin1String("1"))
        return sendSpooled(g, printer, codePageSelection(cp) + selectAfterResets(bytes, cp));
    const QList<QByteArray> pieces = splitLongCheckJobs(bytes);
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            g.ui().ShowInfo(QStringLiteral("2. Adisyonu Taktiktan Sonra TAMAM a basiniz..."));
        if (!sendSpooled(g, printer, codePageSelection(cp) + selectAfterResets(pieces[i], cp)))
            return false;
    }
    return true;
}

} // namespace zadu
