/*
 * Sends a file's bytes to a printer as one raw job, and fills the sink's time-outs from terminal
 * settings. Both print calls go through prepare(), which resets the last error, makes the sink and
 * reads the file, and then through finish(), which turns the sink's result into events and a bool.
 * They differ in how they wait: one blocks on the result, the other gets it in a callback.
 * Failures from either stage end in raise().
 */
#include "tranprn.h"

#include "db/gateway.h"

#include <QFile>
#include <QFileInfo>

namespace zadu {

SinkOptions sinkOptionsFromSettings(Gateway &g)
{
    // Each setting replaces the built-in value only when it parses as a number above zero, so
    // "abc", "0" or "-5" leaves the SinkOptions default in place. Each toInt sets ok again, so one
    // bad entry does not affect the next.
    SinkOptions o;
    bool ok = false;
    const int c = g.ReadTerminalSetting(QStringLiteral("Printer"),
                                        QStringLiteral("Yazıcı Bağlantı Zaman Aşımı (ms)"),
                                        QStringLiteral("5000"))
                      .toInt(&ok);
    if (ok && c > 0)
        o.connectTimeoutMs = c;
    const int w = g.ReadTerminalSetting(QStringLiteral("Printer"),
                                        QStringLiteral("Yazıcı Yazma Zaman Aşımı (ms)"),
                                        QStringLiteral("10000"))
                      .toInt(&ok);
    if (ok && w > 0)
        o.writeTimeoutMs = w;
    const int c2 = g.ReadTerminalSetting(QStringLiteral("Printer"),
                                         QStringLiteral("Yazıcı İş Sonu Bekleme Zaman Aşımı (ms)"),
                                         QStringLiteral("10000"))
                       .toInt(&ok);
    if (ok && c2 > 0)
        o.closeTimeoutMs = c2;
    const int f = g.ReadTerminalSetting(QStringLiteral("Printer"), QStringLiteral("CUPS İş Takip Zaman Aşımı (ms)"),
                                        QStringLiteral("30000"))
                      .toInt(&ok);
    if (ok && f > 0)
        o.followTimeoutMs = f;
    return o;
}

void TTranPrn::raise(PrintError e, const QString &detail)
{
    lastError = printErrorText(e);
    lastDetail = detail;
    // A handler set for the error replaces the default message instead of adding to it. The last
    // error is stored first, so a handler can already read it.
    const std::function<void(const QString &, const QString &)> *handler = nullptr;
    switch (e) {
    case PrintError::OpenPrinter:
        handler = &OnOpenPrinterError;
        break;
    case PrintError::OpenFile:
        handler = &OnOpenFileError;
        break;
    case PrintError::StartDoc:
        handler = &OnStartDocPrinterError;
        break;
    case PrintError::Write:
        handler = &OnWritePrinterError;
        break;
    case PrintError::EndDoc:
        handler = &OnEndDocPrinterError;
        break;
    case PrintError::None:
        return;
    }
    if (handler && *handler)
        (*handler)(lastError, detail);
    else if (DefaultMessage && ui_)
        ui_->ShowError(lastError);
}

bool TTranPrn::prepare(QByteArray *data)
{
    lastError.clear();
    lastDetail.clear();
    if (OnBeforePrint)
        OnBeforePrint();
    // The sink is made anew for each job, after OnBeforePrint, so that event can still change the
    // printer, the options or the file name. Replacing sink_ drops the previous one, hence one job
    // at a time.
    sink_ = makePrintSink(PrinterName, options);
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly)) {
        raise(PrintError::OpenFile, f.errorString());
        return false;
    }
    *data = f.readAll();
    if (OnAfterReadByte)
        for (char c : std::as_const(*data))
            OnAfterReadByte(c);
    return true;
}

bool TTranPrn::finish(const PrintResult &r)
{
    if (!r.ok()) {
        raise(r.error, r.detail);
        return false;
    }
    if (OnAfterPrint)
        OnAfterPrint();
    return true;
}

bool TTranPrn::Print()
{
    QByteArray data;
    if (!prepare(&data))
        return false;
    // With no document name, "/tmp/a.prn" is announced as "a.prn".
    const QString doc = DocumentName.isEmpty() ? QFileInfo(FileName).fileName() : DocumentName;
    return finish(sink_->sendAndWait(data, doc));
}

void TTranPrn::PrintAsync(std::function<void(bool)> done)
{
    QByteArray data;
    if (!prepare(&data)) {
        if (done)
            done(false);
        return;
    }
    const QString doc = DocumentName.isEmpty() ? QFileInfo(FileName).fileName() : DocumentName;
    // The callback holds a bare this, while done is copied into it.
    sink_->send(data, doc, [this, done](const PrintResult &r) {
        const bool ok = finish(r);
        if (done)
            done(ok);
    });
}

} // namespace zadu
