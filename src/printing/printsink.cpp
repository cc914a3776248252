#include "printsink.h"

#include "escposstatus.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QThread>
#include <QUrl>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <cups/cups.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zadu {

// There is no default case, so a compiler that checks switches over enums can point out a new
// enumerator left without a text. The return after the switch covers values outside the enum.
QString printErrorText(PrintError e)
{
    switch (e) {
    case PrintError::None:
        return {};
    case PrintError::OpenPrinter:
        return QStringLiteral("Error:OpenPrinter!");
    case PrintError::OpenFile:
        return QStringLiteral("Error:OpenFile!");
    case PrintError::StartDoc:
        return QStringLiteral("Error:StartDocPrinter!");
    case PrintError::Write:
        return QStringLiteral("Error:WritePrinter!");
    case PrintError::EndDoc:
        return QStringLiteral("Error:EndDocPrinter!");
    }
    return {};
}

namespace {
PrintResult failed(PrintError e, const QString &detail, qint64 sent = 0)
{
    PrintResult r;
    r.error = e;
    r.detail = detail;
    r.bytesSent = sent;
    r.maybePrinted = sent > 0;
    return r;
}

QString sysError(int err)
{
    return QString::fromLocal8Bit(std::strerror(err));
}
} // namespace

PrintSink::PrintSink(QString name, SinkOptions opts)
    : opts_(opts)
    , name_(std::move(name))
    , context_(std::make_unique<QObject>())
{
    // The thread starts in the body, when the mutex, condition and deque already exist. The
    // derived part is not built yet, but the worker only calls write() for a queued job, and
    // nobody can queue one before construction ends.
    worker_ = std::thread([this] { workerLoop(); });
}

PrintSink::~PrintSink()
{
    // For the sinks in this file the derived destructor has already joined the worker, so this
    // call returns at once.
    stopWorker();
}

// Can be called twice: the second call finds stopping_ set and the thread no longer joinable. The
// flag is set under the mutex so that the worker cannot miss it between testing its condition and
// going to sleep. The lock is released before join(), since the worker needs it to drain the
// queue.
void PrintSink::stopWorker()
{
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && !worker_.joinable())
            return;
        stopping_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void PrintSink::send(const QByteArray &data, const QString &documentName, Done done)
{
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({data, documentName, std::move(done)});
    }
    wake_.notify_all();
}

PrintResult PrintSink::sendAndWait(const QByteArray &data, const QString &documentName)
{
    PrintResult result;
    QEventLoop loop;
    // The lambda captures locals by reference; that holds because this function does not return
    // until the callback has run and ended the loop.
    send(data, documentName, [&](const PrintResult &r) {
        result = r;
        loop.quit();
    });
    // The worker's time-outs bound this wait; events keep being processed, so the
    // screen repaints and timers run while the printer takes its time. The callback
    // is queued, so it cannot run before exec() has started.
    loop.exec();
    return result;
}

void PrintSink::workerLoop()
{
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            // The predicate covers spurious wake-ups and also jobs queued before the worker first
            // waits.
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // An empty queue here means stopping_ is set. While jobs remain they are still printed
            // after a stop: with three queued, the worker writes all three and then returns.
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is no longer held here, so send() can queue further jobs while a slow printer
        // blocks this one.
        const PrintResult r = write(job.data, job.documentName);
        if (job.done) {
            // context_ belongs to the thread that constructed the sink, so the queued call runs
            // there. Destroying the sink destroys context_ too, and Qt then drops the callbacks
            // that have not been delivered yet.
            Done done = std::move(job.done);
            QMetaObject::invokeMethod(
                context_.get(), [done, r] { done(r); }, Qt::QueuedConnection);
        }
    }
}

namespace {

// ---- file:PATH ------------------------------------------------------------------
// Every job is appended, as a printer's paper keeps every job: a file standing in for
// a printer must not lose the earlier ones.
class FileSink : public PrintSink
{
public:
    FileSink(QString name, QString path, SinkOptions o)
        : PrintSink(std::move(name), o)
        , path_(std::move(path))
    {
    }
    ~FileSink() override { stopWorker(); }

protected:
    PrintResult write(const QByteArray &data, const QString &) override
    {
        QFile f(path_);
        // Unbuffered makes write() hand the bytes straight to the system, so a device error shows
        // up in its return value.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return failed(PrintError::OpenPrinter, f.errorString());
        const qint64 n = f.write(data);
        // write() gives -1 on error, which is reported as 0 bytes sent; a short write keeps its
        // real count.
        if (n != data.size())
            return failed(PrintError::Write, f.errorString(), std::max<qint64>(n, 0));
        if (!f.flush())
            return failed(PrintError::EndDoc, f.errorString(), n);
        f.close();
        PrintResult r;
        r.bytesSent = n;
        return r;
    }

private:
    QString path_;
};

// ---- socket://HOST:PORT ---------------------------------------------------------
class SocketSink : public PrintSink
{
public:
    SocketSink(QString name, QString host, int port, SinkOptions o)
        : PrintSink(std::move(name), o)
        , host_(std::move(host))
        , port_(port)
    {
    }
    ~SocketSink() override { stopWorker(); }

protected:
    PrintResult write(const QByteArray &data, const QString &) override
    {
        addrinfo hints {};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo *res = nullptr;
        const QByteArray port = QByteArray::number(port_);
        const int gai = getaddrinfo(host_.toUtf8().constData(), port.constData(), &hints, &res);
        if (gai != 0 || !res)
            return failed(PrintError::OpenPrinter, QString::fromLocal8Bit(gai_strerror(gai)));

        int fd = -1;
        QString lastError;
        for (addrinfo *a = res; a && fd < 0; a = a->ai_next) {
            fd = connectWithTimeout(a, &lastError);
        }
        freeaddrinfo(res);
        if (fd < 0)
            return failed(PrintError::OpenPrinter, lastError);

        // An ESC/POS printer says whether it can print before it gets the job: out of
        // paper, cover open or offline, the job is not sent and waits with that reason.
        std::optional<EscPosStatus> before;
        if (opts_.escPosStatus) {
            before = askStatus(fd);
            if (before && !before->ready()) {
                ::close(fd);
                PrintResult r
                    = failed(PrintError::StartDoc, QStringLiteral("Yazıcı: ") + before->text());
                r.printerState = before->text();
                return r;
            }
        }
        // A printer that answered is asked again right behind the job's last byte; the
        // answer arrives while the connection winds down.
        const QByteArray payload = before ? data + escPosStatusRequest() : data;
        qint64 sent = 0;
        const auto dataSent = [&] { return std::min<qint64>(sent, data.size()); };
        while (sent < payload.size()) {
            pollfd p {fd, POLLOUT, 0};
            const int pr = poll(&p, 1, opts_.writeTimeoutMs);
            if (pr == 0) {
                ::close(fd);
                return failed(PrintError::Write, QStringLiteral("zaman aşımı"), dataSent());
            }
            if (pr < 0 && errno == EINTR)
                continue;
            const ssize_t n = ::send(fd, payload.constData() + sent, size_t(payload.size() - sent),
                                     MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    continue;
                const QString why = sysError(errno);
                ::close(fd);
                return failed(PrintError::Write, why, dataSent());
            }
            sent += n;
        }
        // Handing the bytes to the system is not printing: the printer may reset after
        // reading part of them, or never read at all. As the CUPS socket backend does,
        // the sending side is half-closed and the job counts as printed only when the
        // printer has read everything and closed its side in turn. What it sends back
        // meanwhile is kept: the answer to the status request behind the job.
        if (::shutdown(fd, SHUT_WR) != 0) {
            const QString why = sysError(errno);
            ::close(fd);
            return failed(PrintError::EndDoc, why, data.size());
        }
        QByteArray answer;
        PrintResult closed = awaitPeerClose(fd, data.size(), &answer);
        ::close(fd);
        if (before) {
            // The last answer is the one to the request behind the job.
            if (const std::optional<EscPosStatus> after = answer.size() >= kEscPosStatusAnswerSize
                    ? parseEscPosStatus(answer.right(kEscPosStatusAnswerSize))
                    : std::nullopt) {
                closed.printerState = after->text();
                // Paper ran out or the cover was opened while the job went in: part of it
                // may be on paper.
                if (!after->ready()) {
                    PrintResult r = failed(PrintError::EndDoc,
                                           QStringLiteral("Yazıcı: ") + after->text(), data.size());
                    r.printerState = after->text();
                    return r;
                }
            }
        }
        return closed;
    }

    // Sends the status request and waits for its three answers. nullopt: no (valid)
    // answer in time; the caller goes on as with a printer that does not speak ESC/POS.
    std::optional<EscPosStatus> askStatus(int fd)
    {
        const QByteArray req = escPosStatusRequest();
        qint64 sent = 0;
        QDeadlineTimer deadline(opts_.statusTimeoutMs);
        while (sent < req.size()) {
            pollfd p {fd, POLLOUT, 0};
            const int pr = poll(&p, 1, int(std::max<qint64>(deadline.remainingTime(), 0)));
            if (pr == 0)
                return std::nullopt;
            if (pr < 0) {
                if (errno == EINTR)
                    continue;
                return std::nullopt;
            }
            const ssize_t n
                = ::send(fd, req.constData() + sent, size_t(req.size() - sent), MSG_NOSIGNAL);
            if (n < 0) {
                if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                    continue;
                return std::nullopt;
            }
            sent += n;
        }
        QByteArray answer;
        char buf[16];
        while (answer.size() < kEscPosStatusAnswerSize) {
            const qint64 left = deadline.remainingTime();
            if (left == 0)
                return std::nullopt;
            pollfd p {fd, POLLIN, 0};
            const int pr = poll(&p, 1, int(left));
            if (pr < 0 && errno == EINTR)
                continue;
            if (pr <= 0)
                continue; // the deadline check above ends the wait
            const ssize_t n = ::recv(fd, buf, size_t(kEscPosStatusAnswerSize - answer.size()), 0);
            if (n <= 0)
                return std::nullopt; // closed or reset: the write that follows tells
            answer.append(buf, n);
        }
        return parseEscPosStatus(answer);
    }

    PrintResult awaitPeerClose(int fd, qint64 sent, QByteArray *answer)
    {
        QDeadlineTimer deadline(opts_.closeTimeoutMs);
        char buf[256];
        while (true) {
            const qint64 left = deadline.remainingTime();
            if (left == 0)
                return failed(PrintError::EndDoc, QStringLiteral("yazıcı işi bitirdiğini bildirmedi"), sent);
            pollfd p {fd, POLLIN, 0};
            const int pr = poll(&p, 1, int(left));
            if (pr < 0 && errno == EINTR)
                continue;
            if (pr == 0)
                continue; // the deadline check above ends the wait
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n > 0) {
                if (answer->size() < 4096)
                    answer->append(buf, n);
                continue;
            }
            if (n == 0) {
                PrintResult r;
                r.bytesSent = sent;
                return r;
            }
            if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                continue;
            return failed(PrintError::EndDoc, sysError(errno), sent);
        }
    }

private:
    // Returns a connected non-blocking descriptor that the caller must close, or -1 with *error
    // filled. The failing paths close the descriptor themselves.
    int connectWithTimeout(addrinfo *a, QString *error)
    {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC,
                                a->ai_protocol);
        if (fd < 0) {
            *error = sysError(errno);
            return -1;
        }
        // A non-blocking connect may succeed immediately; EINPROGRESS is the normal answer
        // otherwise, and the outcome is then awaited with poll().
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            return fd;
        if (errno != EINPROGRESS) {
            *error = sysError(errno);
            ::close(fd);
            return -1;
        }
        pollfd p {fd, POLLOUT, 0};
        int pr;
        do {
            pr = poll(&p, 1, opts_.connectTimeoutMs);
        } while (pr < 0 && errno == EINTR);
        if (pr == 0) {
            *error = QStringLiteral("bağlantı zaman aşımı");
            ::close(fd);
            return -1;
        }
        int soErr = 0;
        socklen_t len = sizeof soErr;
        // A socket becomes writable when the connect fails as well, so only SO_ERROR tells a
        // refusal from a success.
        getsockopt(fd, SOL_SOCKET, SO_ERROR, &soErr, &len);
        if (pr < 0 || soErr != 0) {
            *error = sysError(soErr ? soErr : errno);
            ::close(fd);
            return -1;
        }
        return fd;
    }

    QString host_;
    int port_;
};

// ---- CUPS queue -----------------------------------------------------------------
class CupsSink : public PrintSink
{
public:
    CupsSink(QString name, SinkOptions o)
        : PrintSink(std::move(name), o)
    {
    }
    ~CupsSink() override { stopWorker(); }

protected:
    PrintResult write(const QByteArray &data, const QString &documentName) override
    {
        const QByteArray queue = printerName().toUtf8();
        const QByteArray title = (documentName.isEmpty() ? QStringLiteral("ZADU") : documentName).toUtf8();
        // The connection is per thread in libcups; this worker owns its own.
        http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                    1, opts_.connectTimeoutMs, nullptr);
        if (!http)
            return failed(PrintError::OpenPrinter, QStringLiteral("CUPS sunucusuna bağlanılamadı"));
        httpSetTimeout(http, opts_.writeTimeoutMs / 1000.0, nullptr, nullptr);
        cups_dest_t *dest = cupsGetNamedDest(http, queue.constData(), nullptr);
        if (!dest) {
            httpClose(http);
            return failed(PrintError::OpenPrinter, QString::fromUtf8(cupsLastErrorString()));
        }
        cupsFreeDests(1, dest);
        const int jobId = cupsCreateJob(http, queue.constData(), title.constData(), 0, nullptr);
        if (jobId == 0) {
            const QString why = QString::fromUtf8(cupsLastErrorString());
            httpClose(http);
            return failed(PrintError::StartDoc, why);
        }
        if (cupsStartDocument(http, queue.constData(), jobId, title.constData(), CUPS_FORMAT_RAW, 1)
            != HTTP_STATUS_CONTINUE) {
            const QString why = QString::fromUtf8(cupsLastErrorString());
            cancelJob(http, queue, jobId);
            httpClose(http);
            return failed(PrintError::StartDoc, why);
        }
        if (cupsWriteRequestData(http, data.constData(), size_t(data.size())) != HTTP_STATUS_CONTINUE) {
            const QString why = QString::fromUtf8(cupsLastErrorString());
            cupsFinishDocument(http, queue.constData());
            cancelJob(http, queue, jobId);
            httpClose(http);
            return failed(PrintError::Write, why);
        }
        if (cupsFinishDocument(http, queue.constData()) > IPP_STATUS_OK_EVENTS_COMPLETE) {
            const QString why = QString::fromUtf8(cupsLastErrorString());
            cancelJob(http, queue, jobId);
            httpClose(http);
            return failed(PrintError::EndDoc, why, data.size());
        }
        const PrintResult r = follow(http, queue, jobId, data.size());
        httpClose(http);
        return r;
    }

private:
    // A job that failed is cancelled, so that CUPS never prints it later behind the
    // queue's back; when the job's own connection is what failed, on a fresh one.
    void cancelJob(http_t *http, const QByteArray &queue, int jobId)
    {
        if (cupsCancelJob2(http, queue.constData(), jobId, 0) == IPP_STATUS_OK)
            return;
        if (http_t *fresh = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                                         opts_.connectTimeoutMs, nullptr)) {
            cupsCancelJob2(fresh, queue.constData(), jobId, 0);
            httpClose(fresh);
        }
    }

    struct JobState
    {
        int state = 0; // ipp_jstate_t, 0 = unknown
        QStringList printerReasons;
        QString printerMessage;
    };

    JobState poll(http_t *http, const QByteArray &queue, int jobId)
    {
        JobState s;
        char uri[HTTP_MAX_URI];
        ipp_t *req = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/jobs/%d", jobId);
        ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
        ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
        if (ipp_t *resp = cupsDoRequest(http, req, "/")) {
            if (ipp_attribute_t *a = ippFindAttribute(resp, "job-state", IPP_TAG_ENUM))
                s.state = ippGetInteger(a, 0);
            ippDelete(resp);
        }
        req = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                         queue.constData());
        ippAddString(req, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        if (ipp_t *resp = cupsDoRequest(http, req, "/")) {
            if (ipp_attribute_t *a = ippFindAttribute(resp, "printer-state-reasons", IPP_TAG_KEYWORD))
                for (int i = 0; i < ippGetCount(a); ++i) {
                    const QString r = QString::fromUtf8(ippGetString(a, i, nullptr));
                    if (r != QLatin1String("none"))
                        s.printerReasons << r;
                }
            if (ipp_attribute_t *a = ippFindAttribute(resp, "printer-state-message", IPP_TAG_TEXT))
                s.printerMessage = QString::fromUtf8(ippGetString(a, 0, nullptr));
            ippDelete(resp);
        }
        return s;
    }

    // CUPS taking the job is not printing: the printer behind the queue may be off,
    // out of paper, or drop the connection. The job is followed until CUPS reports it
    // completed. CUPS's own socket backend calls a job completed when the printer resets
    // the connection after the data was handed to the system (it cannot tell that from
    // a printer that took it all): a kitchen printer on the network is better named
    // directly (socket://), where the half-close rule and the ESC/POS status see it. Anything else ends with the job cancelled (so that CUPS never prints
    // it later behind the queue's back) and reported: waiting when no byte can have
    // reached the printer, uncertain otherwise.
    PrintResult follow(http_t *http, const QByteArray &queue, int jobId, qint64 size)
    {
        QDeadlineTimer deadline(opts_.followTimeoutMs);
        bool reachedDevice = false; // last seen processing past the connection to the device
        JobState s;
        while (true) {
            s = poll(http, queue, jobId);
            // The backend is still trying to reach the printer: nothing has gone out.
            // ("Waiting for printer to finish." comes after the data was sent.)
            const bool connecting = s.printerReasons.contains(QStringLiteral("connecting-to-device"))
                || s.printerReasons.contains(QStringLiteral("offline-report"))
                || s.printerMessage.contains(QLatin1String("may not exist or is unavailable"))
                || s.printerMessage.contains(QLatin1String("Unable to connect"), Qt::CaseInsensitive)
                || (s.printerMessage.contains(QLatin1String("Waiting for printer"), Qt::CaseInsensitive)
                    && !s.printerMessage.contains(QLatin1String("finish"), Qt::CaseInsensitive));
            // The socket backend never connects twice for one job: while it is (again)
            // trying to reach the printer, nothing of this job has gone out. (A flag kept
            // from the job's first moments, before the backend says it is connecting,
            // would take a printer that was never reached for one that was.)
            if (s.state == IPP_JSTATE_PROCESSING)
                reachedDevice = !connecting;
            if (s.state == IPP_JSTATE_COMPLETED) {
                PrintResult r;
                r.bytesSent = size;
                return r;
            }
            const QString reason = [&] {
                QString t = printerReasonText(s.printerReasons);
                if (!s.printerMessage.isEmpty())
                    t += (t.isEmpty() ? QString() : QStringLiteral(": ")) + s.printerMessage;
                return t;
            }();
            if (s.state == IPP_JSTATE_ABORTED || s.state == IPP_JSTATE_CANCELED) {
                // The backend gave up while it was sending to the printer.
                PrintResult r = failed(PrintError::EndDoc, QStringLiteral("CUPS işi durdurdu. ") + reason, size);
                r.maybePrinted = s.state == IPP_JSTATE_ABORTED || reachedDevice;
                return r;
            }
            if (s.state == IPP_JSTATE_STOPPED || s.state == IPP_JSTATE_HELD || deadline.hasExpired()) {
                cancelJob(http, queue, jobId);
                const QString what = s.state == IPP_JSTATE_HELD ? QStringLiteral("CUPS işi beklemeye aldı. ")
                    : s.state == IPP_JSTATE_STOPPED            ? QStringLiteral("CUPS işi durdurdu. ")
                                                               : QStringLiteral("Yazıcı işi bitirmedi. ");
                PrintResult r = failed(PrintError::EndDoc, what + reason, size);
                r.maybePrinted = reachedDevice;
                return r;
            }
            QThread::msleep(200);
        }
    }
};

// A name that cannot be used: every job fails at the first step.
class BrokenSink : public PrintSink
{
public:
    BrokenSink(QString name, QString why, SinkOptions o)
        : PrintSink(std::move(name), o)
        , why_(std::move(why))
    {
    }
    ~BrokenSink() override { stopWorker(); }

protected:
    PrintResult write(const QByteArray &, const QString &) override
    {
        // The failure goes through the worker and the callback like any other, so callers need no
        // special path for a bad name.
        return failed(PrintError::OpenPrinter, why_);
    }

private:
    QString why_;
};

} // namespace

// The order of the tests matters: what matches no prefix falls through to CUPS. Prefixes are
// compared without regard to case, and surrounding blanks are dropped first.
std::unique_ptr<PrintSink> makePrintSink(const QString &printerName, const SinkOptions &opts)
{
    const QString name = printerName.trimmed();
    if (name.isEmpty())
        return std::make_unique<BrokenSink>(name, QStringLiteral("yazıcı adı boş"), opts);
    // mid(5) cuts off "file:", so "file:/dev/usb/lp0" gives "/dev/usb/lp0".
    if (name.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return std::make_unique<FileSink>(name, name.mid(5), opts);
    if (name.startsWith(QLatin1String("socket://"), Qt::CaseInsensitive)) {
        const QUrl url(name);
        const int port = url.port(9100);
        if (!url.isValid() || url.host().isEmpty() || port <= 0 || port > 65535)
            return std::make_unique<BrokenSink>(name, QStringLiteral("geçersiz adres"), opts);
        return std::make_unique<SocketSink>(name, url.host(), port, opts);
    }
    return std::make_unique<CupsSink>(name, opts);
}

QString printerReasonText(const QStringList &reasons)
{
    static const struct
    {
        const char *prefix;
        const char *text;
    } words[] = {
        {"media-empty", "Kağıt Bitti"},   {"media-needed", "Kağıt Bitti"}, {"cover-open", "Kapak Açık"},
        {"door-open", "Kapak Açık"},      {"offline", "Yazıcı Kapalı"},    {"paused", "Yazıcı Durduruldu"},
        {"media-jam", "Kağıt Sıkıştı"},   {"connecting-to-device", "Yazıcıya Bağlanılamıyor"},
    };
    QStringList out;
    for (const QString &r : reasons) {
        QString t = r;
        for (const auto &w : words)
            if (r.startsWith(QLatin1String(w.prefix))) {
                t = QString::fromUtf8(w.text);
                break;
            }
        if (!out.contains(t))
            out << t;
    }
    return out.join(QStringLiteral(", "));
}

QStringList cupsPrinterNames()
{
    QStringList names;
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    // A destination with an instance is a saved set of options for a queue that is listed anyway,
    // so it is left out to avoid repeated names.
    for (int i = 0; i < n; ++i)
        if (!dests[i].instance)
            names << QString::fromUtf8(dests[i].name);
    cupsFreeDests(n, dests);
    return names;
}

QString cupsDefaultPrinter()
{
    cups_dest_t *dests = nullptr;
    const int n = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests);
    QString name;
    // Null name and instance ask for the default destination. The name is copied into a QString
    // before the list that owns it is freed.
    if (cups_dest_t *d = cupsGetDest(nullptr, nullptr, n, dests))
        name = QString::fromUtf8(d->name);
    cupsFreeDests(n, dests);
    return name;
}

} // namespace zadu
