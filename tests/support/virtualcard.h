#pragma once

// The smart-card service for tests: a private pcscd with the virtual reader of
// vsmartcard-vpcd, and the card, played by the test over vpcd's TCP socket.
//
// pcscd keeps its socket and pid file in /run/pcscd, so one per machine; the private
// one runs in its own mount namespace (unshare -m, as root) with a folder of the test
// bound over /run/pcscd, and this process reaches its socket through
// PCSCLITE_CSOCK_NAME. The client library reads that name once, so one service serves
// every test of a process. Why a service could not be started is in why().
//
// The card: insert() connects to vpcd as the card and answers on a thread of its own
// (pcscd talks to it while the screen thread waits in a PC/SC call): the ATR when asked,
// the scripted answer to every command. remove() takes it out.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace zadu::test {

class PcscdService
{
public:
    // withReader false: a service with no reader at all.
    static PcscdService &instance(bool withReader = true)
    {
        static PcscdService s(withReader);
        return s;
    }
    bool ok() const { return ok_; }
    QString why() const { return why_; }
    // What pcscd wrote so far (for a failure message).
    QString serviceLog() const
    {
        QFile l(dir_.filePath(QStringLiteral("pcscd.log")));
        return l.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(l.readAll()).right(4000) : QString();
    }
    quint16 vpcdPort() const { return port_; }
    QString readerName() const { return QStringLiteral("Virtual PCD 00 00"); }
    // CI must run the real service; elsewhere a test may skip, saying why.
    static bool required() { return qEnvironmentVariable("CI") == QLatin1String("true"); }

    ~PcscdService()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            int status = 0;
            ::waitpid(pid_, &status, 0);
        }
    }

private:
    explicit PcscdService(bool withReader)
    {
        if (!dir_.isValid()) {
            why_ = QStringLiteral("no temporary folder");
            return;
        }
        if (::geteuid() != 0) {
            why_ = QStringLiteral("a private pcscd needs root (a mount namespace over /run/pcscd)");
            return;
        }
        const QString run = dir_.filePath(QStringLiteral("run"));
        const QString conf = dir_.filePath(QStringLiteral("conf"));
        QDir().mkpath(run);
        QDir().mkpath(conf);
        QDir().mkpath(QStringLiteral("/run/pcscd"));
        port_ = freePort();
        if (withReader) {
            QFile f(conf + QStringLiteral("/vpcd"));
            f.open(QIODevice::WriteOnly);
            const QByteArray channel = "0x" + QByteArray::number(port_, 16).toUpper();
            f.write("FRIENDLYNAME \"Virtual PCD\"\nDEVICENAME /dev/null:" + channel
                    + "\nLIBPATH /usr/lib/pcsc/drivers/serial/libifdvpcd.so\nCHANNELID " + channel
                    + "\n");
        }
        const QString log = dir_.filePath(QStringLiteral("pcscd.log"));
        const QByteArray script = "mount --bind '" + run.toLocal8Bit()
            + "' /run/pcscd && exec pcscd -f -c '" + conf.toLocal8Bit() + "' >'" + log.toLocal8Bit()
            + "' 2>&1";
        const char *argv[] = {"unshare", "-m", "sh", "-c", script.constData(), nullptr};
        if (::posix_spawnp(&pid_, "unshare", nullptr, nullptr, const_cast<char **>(argv), environ)
            != 0) {
            pid_ = 0;
            why_ = QStringLiteral("unshare could not be started");
            return;
        }
        const QString socket = run + QStringLiteral("/pcscd.comm");
        qputenv("PCSCLITE_CSOCK_NAME", socket.toLocal8Bit());
        const bool up = QTest::qWaitFor(
            [&] {
                int status = 0;
                if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                    pid_ = 0;
                    return true;
                }
                return QFile::exists(socket);
            },
            15000);
        if (!up || pid_ == 0) {
            QFile l(log);
            l.open(QIODevice::ReadOnly);
            why_ = QStringLiteral("pcscd did not start: ")
                + QString::fromLocal8Bit(l.readAll()).trimmed();
            return;
        }
        // pcscd loads the reader drivers after it has made its socket.
        QTest::qWait(0);
        ok_ = true;
    }

    // A port below Linux's ephemeral range (32768-60999): a port the kernel handed out
    // and took back may be given next to any outgoing connection (the tests' database
    // connections make many), and vpcd's driver could then not listen on it.
    static quint16 freePort()
    {
        for (int attempt = 0; attempt < 200; ++attempt) {
            const quint16 port = quint16(20000 + QRandomGenerator::global()->bounded(12000));
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            a.sin_port = htons(port);
            const bool free = ::bind(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0;
            ::close(fd);
            if (free)
                return port;
        }
        return 0;
    }

    QTemporaryDir dir_;
    pid_t pid_ = 0;
    quint16 port_ = 0;
    bool ok_ = false;
    QString why_;
};

class VirtualCard
{
public:
    // ATR of a T=1 card: 3B 80 80 01 01.
    explicit VirtualCard(quint16 vpcdPort, QByteArray answer = {})
        : port_(vpcdPort)
        , answer_(std::move(answer))
    {
    }
    ~VirtualCard() { remove(); }

    void setAnswer(const QByteArray &answer)
    {
        std::lock_guard<std::mutex> l(m_);
        answer_ = answer;
    }
    QList<QByteArray> commands() const
    {
        std::lock_guard<std::mutex> l(m_);
        return commands_;
    }

    // Connects to vpcd as the card (vpcd may still be starting: tried for 10 s).
    bool insert()
    {
        remove();
        for (int i = 0; i < 100; ++i) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a {};
            a.sin_family = AF_INET;
            a.sin_port = htons(port_);
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            if (::connect(fd, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0) {
                fd_ = fd;
                stop_ = false;
                thread_ = std::thread([this] { play(); });
                return true;
            }
            ::close(fd);
            QTest::qWait(100);
        }
        return false;
    }

    void remove()
    {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

private:
    bool readAll(unsigned char *p, size_t n)
    {
        while (n > 0) {
            pollfd pf {fd_, POLLIN, 0};
            const int r = ::poll(&pf, 1, 50);
            if (stop_)
                return false;
            if (r <= 0)
                continue;
            const ssize_t got = ::recv(fd_, p, n, 0);
            if (got <= 0)
                return false;
            p += got;
            n -= size_t(got);
        }
        return true;
    }
    void send(const QByteArray &data)
    {
        const unsigned char len[2] = {static_cast<unsigned char>(data.size() >> 8),
                                      static_cast<unsigned char>(data.size() & 0xff)};
        ::send(fd_, len, 2, MSG_NOSIGNAL);
        ::send(fd_, data.constData(), size_t(data.size()), MSG_NOSIGNAL);
    }
    void play()
    {
        for (;;) {
            unsigned char len[2];
            if (!readAll(len, 2))
                return;
            const size_t n = (size_t(len[0]) << 8) | len[1];
            QByteArray data(qsizetype(n), '\0');
            if (n > 0 && !readAll(reinterpret_cast<unsigned char *>(data.data()), n))
                return;
            if (n == 1) {
                // 0 power off, 1 power on, 2 reset: no answer; 4: the ATR.
                if (data[0] == 4)
                    send(QByteArray::fromHex("3B80800101"));
                continue;
            }
            QByteArray answer;
            {
                std::lock_guard<std::mutex> l(m_);
                commands_ << data;
                answer = answer_;
            }
            send(answer);
        }
    }

    quint16 port_;
    mutable std::mutex m_;
    QByteArray answer_;
    QList<QByteArray> commands_;
    int fd_ = -1;
    std::atomic<bool> stop_ {false};
    std::thread thread_;
};

} // namespace zadu::test
