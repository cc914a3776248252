#pragma once

#include "printsink.h"

#include <QString>
#include <functional>

namespace zadu {

class Gateway;
class Ui;

// The connection and write time-outs of raw jobs, from the terminal settings
// ("Printer", "Yazıcı Bağlantı Zaman Aşımı (ms)", "5000") and
// ("Printer", "Yazıcı Yazma Zaman Aşımı (ms)", "10000").
SinkOptions sinkOptionsFromSettings(Gateway &g);

// The raw print job: sends the file FileName byte for byte to the printer PrinterName
// as one document. One job at a time per object.
class TTranPrn
{
public:
    explicit TTranPrn(Ui *ui = nullptr)
        : ui_(ui)
    {
    }

    QString FileName;
    QString PrinterName;
    QString DocumentName; // empty: the file name
    bool DefaultMessage = true;
    SinkOptions options;

    std::function<void()> OnBeforePrint;
    std::function<void()> OnAfterPrint;
    std::function<void(char)> OnAfterReadByte;
    // Each error event gets the error text and the system's reason.
    std::function<void(const QString &, const QString &)> OnOpenPrinterError;
    std::function<void(const QString &, const QString &)> OnOpenFileError;
    std::function<void(const QString &, const QString &)> OnStartDocPrinterError;
    std::function<void(const QString &, const QString &)> OnWritePrinterError;
    std::function<void(const QString &, const QString &)> OnEndDocPrinterError;

    // Sends the job and waits for it with the event loop running; true on success.
    bool Print();
    // The same without waiting: done(success) runs on this thread's event loop. The
    // object must stay alive until then.
    void PrintAsync(std::function<void(bool)> done);

    // The last error text ("Error:WritePrinter!") and reason; empty after success.
    QString lastError;
    QString lastDetail;

private:
    bool prepare(QByteArray *data);
    bool finish(const PrintResult &r);
    void raise(PrintError e, const QString &detail);

    Ui *ui_;
    std::unique_ptr<PrintSink> sink_;
};

} // namespace zadu
