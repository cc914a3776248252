#pragma once

// Where raw print jobs go. A printer name is one of
//   socket://HOST:PORT  a network receipt printer, written directly over TCP;
//   file:PATH           a file or device node; each job is appended as is;
//   anything else       a CUPS queue, sent as a raw job through libcups.
//
// A socket printer that speaks ESC/POS (SinkOptions::escPosStatus) is asked its
// real-time status (DLE EOT) on the job's connection before the job: out of paper,
// cover open, offline or in error, it gets nothing and the job fails with nothing
// delivered. A printer that answered is asked again behind the job's last byte; an
// answer that is not ready makes the job uncertain. Printers answer the request on
// receipt, ahead of data still in their buffer, so the second answer tells the state
// when the job arrived, not when its last line printed: the half-close rule still
// decides that it was taken. A printer that does not answer in time is treated by the
// half-close rule alone.
//
// A send runs on a worker thread and reports back through a callback that runs on the
// thread that called send() (it needs that thread's event loop), so a screen never
// blocks on a printer. Jobs of one sink run one after another in the order sent.

#include <QByteArray>
#include <QObject>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace zadu {

enum class PrintError {
    None,
    OpenPrinter,  // unknown printer, connection refused, connect time-out
    OpenFile,     // the spool file cannot be read
    StartDoc,     // the printer took the connection but refused the job
    Write,        // failed or timed out while writing, peer gone mid-job
    EndDoc,       // the job did not finish
};

// "Error:OpenPrinter!" ... the texts the print job reports.
QString printErrorText(PrintError e);

struct PrintResult
{
    PrintError error = PrintError::None;
    QString detail; // the system's reason, for logs
    qint64 bytesSent = 0;
    // A failure after part of the job may have reached the printer: it may or may not
    // have printed, and only a person may send it again.
    bool maybePrinted = false;
    // What the printer said of itself in the staff's words ("Kağıt Bitti", "Kapak
    // Açık", "Hazır"); empty when it said nothing.
    QString printerState;
    bool ok() const { return error == PrintError::None; }
};

struct SinkOptions
{
    int connectTimeoutMs = 5000;
    int writeTimeoutMs = 10000;
    // After the last byte of a socket job: how long the printer has to close its side
    // (it has then taken the whole job).
    int closeTimeoutMs = 10000;
    // A CUPS job is followed until CUPS reports it completed; this long at most.
    int followTimeoutMs = 30000;
    // A socket printer that speaks ESC/POS is asked its real-time status (DLE EOT)
    // before and after each job; this long for each answer. A printer that does not
    // answer is treated as one that does not speak it.
    bool escPosStatus = false;
    int statusTimeoutMs = 1500;
};

// The staff's words for the printer-state-reasons of CUPS ("media-empty-error" ->
// "Kağıt Bitti"); the reasons themselves for those without words; empty for none.
QString printerReasonText(const QStringList &reasons);

class PrintSink
{
public:
    using Done = std::function<void(const PrintResult &)>;
    virtual ~PrintSink();

    // Queues a job; done runs later on the calling thread's event loop. The sink must
    // outlive the job (its destructor waits for queued jobs to end).
    void send(const QByteArray &data, const QString &documentName, Done done);
    // Sends and waits, keeping the calling thread's event loop running meanwhile.
    PrintResult sendAndWait(const QByteArray &data, const QString &documentName);

    const QString &printerName() const { return name_; }

protected:
    explicit PrintSink(QString name, SinkOptions opts);
    // Runs on the worker thread; blocking, bounded by the time-outs.
    virtual PrintResult write(const QByteArray &data, const QString &documentName) = 0;
    // Waits for the queued jobs and ends the worker. Every derived destructor calls it
    // first, so that no job runs into a half-destroyed sink.
    void stopWorker();
    SinkOptions opts_;

private:
    struct Job
    {
        QByteArray data;
        QString documentName;
        Done done;
    };
    void workerLoop();

    QString name_;
    std::unique_ptr<QObject> context_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
    std::thread worker_;
};

// The sink for a printer name; never null (an unusable name gives a sink whose jobs
// fail with OpenPrinter).
std::unique_ptr<PrintSink> makePrintSink(const QString &printerName, const SinkOptions &opts = {});

// Queue names of the CUPS destinations, and the CUPS default (empty when none).
QStringList cupsPrinterNames();
QString cupsDefaultPrinter();

} // namespace zadu
