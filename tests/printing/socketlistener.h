#pragma once

// A one-connection TCP listener on 127.0.0.1 standing in for a network receipt
// printer: it collects what arrives, or misbehaves on purpose.

#include <QByteArray>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zadu::test {

class SocketListener
{
public:
    enum class Mode {
        Collect,     // read until the sender closes
        ResetAfter,  // read resetAfter bytes, then drop the connection with a reset
        NeverRead,   // accept and read nothing until stopped
        Gated,       // accept, wait for release(), then read until the sender closes
        KeepOpen,    // read until the sender closes, but never close its own side
    };

    explicit SocketListener(Mode mode = Mode::Collect, qint64 resetAfter = 0, int port = 0)
        : mode_(mode)
        , resetAfter_(resetAfter)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        ok_ = ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd_, 4) == 0;
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        if (mode_ == Mode::NeverRead) {
            // A small receive buffer fills quickly, so the sender's time-out shows.
            int small = 4096;
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        if (ok_)
            thread_ = std::thread([this] { run(); });
    }
    ~SocketListener()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        ::shutdown(fd_, SHUT_RDWR);
        if (thread_.joinable())
            thread_.join();
        ::close(fd_);
    }
    bool ok() const { return ok_; }
    int port() const { return port_; }
    QString url() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port_); }
    // Waits (up to ms) until the first connection has ended, then gives what arrived.
    QByteArray received(int ms = 10000) { return receivedFrom(1, ms); }
    // Waits (up to ms) until n connections have been read to their end, then gives
    // what arrived over all of them. The bound is only a guard against a hang: the
    // wait ends as soon as the listener has read everything.
    QByteArray receivedFrom(int n, int ms = 30000)
    {
        std::unique_lock lock(mutex_);
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return ended_ >= n; });
        return data_;
    }
    int connections() const { return connections_; }
    int ended() const
    {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    void release()
    {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        wake_.notify_all();
    }

private:
    void run()
    {
        while (!stop_) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0)
                return;
            ++connections_;
            char buf[65536];
            qint64 readSoFar = 0;
            if (mode_ == Mode::Gated) {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return released_ || stop_; });
            }
            if (mode_ == Mode::NeverRead) {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return bool(stop_); });
                lock.unlock();
                ::close(c);
                return;
            }
            while (true) {
                const qint64 want = mode_ == Mode::ResetAfter
                    ? std::min<qint64>(sizeof buf, resetAfter_ - readSoFar)
                    : qint64(sizeof buf);
                if (want <= 0)
                    break;
                const ssize_t n = ::recv(c, buf, size_t(want), 0);
                if (n <= 0)
                    break;
                readSoFar += n;
                std::lock_guard lock(mutex_);
                data_.append(buf, n);
            }
            if (mode_ == Mode::ResetAfter) {
                linger l {1, 0};
                setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            }
            if (mode_ == Mode::KeepOpen) {
                {
                    std::lock_guard lock(mutex_);
                    ++ended_;
                }
                wake_.notify_all();
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return bool(stop_); });
                lock.unlock();
                ::close(c);
                return;
            }
            ::close(c);
            {
                std::lock_guard lock(mutex_);
                ++ended_;
            }
            wake_.notify_all();
            if (mode_ != Mode::Collect)
                return;
        }
    }

    Mode mode_;
    qint64 resetAfter_;
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_ {false};
    std::atomic<int> connections_ {0};
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false; // under mutex_
    int ended_ = 0; // connections read to their end, under mutex_
    QByteArray data_; // under mutex_
    std::thread thread_;
};

} // namespace zadu::test
