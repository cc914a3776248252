#pragma once

// A printer simulator on 127.0.0.1: a TCP listener standing in for a network receipt
// printer. It collects what arrives, or misbehaves on purpose, and can play an ESC/POS
// device that answers the real-time status request (DLE EOT 1, 2, 4) from its state.
//
// Behaviour per connection (Mode):
//   Collect     read until the sender closes, then close; every job is kept
//   ResetAfter  read n bytes, then drop the connection with a reset
//   CloseAfter  read n bytes, then close (what is left unread resets the connection)
//   NeverRead   accept and read nothing (a stalled printer) until stopped, or for
//               the plan's holdMs
//   Gated       accept, wait for release(), then read until the sender closes
//   KeepOpen    read until the sender closes, but keep its own side open (until
//               stopped, or for the plan's holdMs)
//   Refuse      accept and reset at once, before reading a byte
//
// Switched off (setSwitchedOff), nothing listens on the port: connections are refused.
//
// The listener of the constructor's mode serves one connection unless it is Collect;
// with a plan (setPlan) every connection asks the plan what to do, for as long as the
// listener lives. State changes (paper, cover, online) take effect for the next byte
// read.
//
// What reaches "paper": bytes read while the device is ready (online, paper, cover
// closed), without the status requests, one entry per connection (jobs()). Bytes read
// while it is not ready are dropped, as a printer without paper prints nothing.

#include <QByteArray>
#include <QList>
#include <QString>
#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace zadu::test {

class SocketListener
{
public:
    enum class Mode {
        Collect,
        ResetAfter,
        NeverRead,
        Gated,
        KeepOpen,
        CloseAfter,
        Refuse,
    };
    struct Plan
    {
        Mode mode = Mode::Collect;
        qint64 n = 0; // bytes for ResetAfter / CloseAfter
        int holdMs = 0; // NeverRead / KeepOpen: how long before letting go; 0 = until stopped
    };
    struct DeviceState
    {
        bool online = true;
        bool paper = true;
        bool coverClosed = true;
        bool ready() const { return online && paper && coverClosed; }
    };

    explicit SocketListener(Mode mode = Mode::Collect, qint64 resetAfter = 0, int port = 0)
        : mode_(mode)
        , resetAfter_(resetAfter)
    {
        ok_ = openSocket(port);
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
        {
            std::lock_guard lock(mutex_);
            if (fd_ >= 0)
                ::shutdown(fd_, SHUT_RDWR);
        }
        if (thread_.joinable())
            thread_.join();
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool ok() const { return ok_; }
    int port() const { return port_; }
    QString url() const { return QStringLiteral("socket://127.0.0.1:%1").arg(port_); }

    // A printer switched off: connections are refused (nothing listens on the port)
    // until it is switched on again. Takes effect at the next connection.
    void setSwitchedOff(bool off)
    {
        {
            std::lock_guard lock(mutex_);
            if (off == off_)
                return;
            off_ = off;
            if (off && fd_ >= 0)
                ::shutdown(fd_, SHUT_RDWR); // wakes the accept
        }
        wake_.notify_all();
    }

    // Answer DLE EOT requests (an ESC/POS device); off: they are data like any other.
    void setEscPos(bool on) { escPos_ = on; }
    void setState(const DeviceState &s)
    {
        std::lock_guard lock(mutex_);
        state_ = s;
    }
    DeviceState state() const
    {
        std::lock_guard lock(mutex_);
        return state_;
    }
    // The paper runs out once this many bytes have reached it (0: never).
    void setPaperRunsOutAfter(qint64 n) { paperOutAfter_ = n; }
    // Every connection from now on asks plan(connection number, from 1) what to do.
    void setPlan(std::function<Plan(int)> plan)
    {
        std::lock_guard lock(mutex_);
        plan_ = std::move(plan);
    }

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
    // What reached paper, one entry per connection that put anything there.
    QList<QByteArray> jobs() const
    {
        std::lock_guard lock(mutex_);
        return jobs_;
    }
    // Status requests answered so far.
    int statusAnswers() const { return answers_; }
    int connections() const { return connections_; }
    int ended() const
    {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    // True once connections have ended and no connection is open.
    bool idle() const
    {
        std::lock_guard lock(mutex_);
        return ended_ == connections_;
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
    // One status byte: bits 1 and 4 always on.
    char statusByte(char n) const
    {
        const DeviceState s = state();
        quint8 b = 0x12;
        if (n == 1 && !s.ready())
            b |= 0x08;
        if (n == 2) {
            if (!s.coverClosed)
                b |= 0x04;
            if (!s.paper)
                b |= 0x20;
        }
        if (n == 4 && !s.paper)
            b |= 0x60;
        return char(b);
    }

    // Takes the status requests out of what arrived and answers them; the rest is data,
    // handed to print() in order. A request is answered after the data in front of it
    // has been printed: the device prints as fast as the bytes come (real printers
    // answer on receipt, ahead of what they still hold in their buffer).
    // pending_ keeps a request cut in two by the network.
    void filter(int c, const char *buf, ssize_t n,
                const std::function<void(const QByteArray &)> &print)
    {
        if (!escPos_) {
            print(QByteArray(buf, n));
            return;
        }
        QByteArray in = pending_ + QByteArray(buf, n);
        pending_.clear();
        QByteArray out;
        for (qsizetype i = 0; i < in.size(); ++i) {
            if (in[i] == '\x10') {
                if (i + 2 >= in.size()) {
                    pending_ = in.mid(i);
                    break;
                }
                if (in[i + 1] == '\x04' && in[i + 2] >= 1 && in[i + 2] <= 4) {
                    print(out);
                    out.clear();
                    const char reply = statusByte(in[i + 2]);
                    ::send(c, &reply, 1, MSG_NOSIGNAL);
                    ++answers_;
                    i += 2;
                    continue;
                }
            }
            out += in[i];
        }
        print(out);
    }

    // Waits ms (0: until the listener stops).
    void hold(int ms)
    {
        std::unique_lock lock(mutex_);
        if (ms <= 0)
            wake_.wait(lock, [this] { return bool(stop_); });
        else
            wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return bool(stop_); });
    }

    void endConnection()
    {
        {
            std::lock_guard lock(mutex_);
            ++ended_;
        }
        wake_.notify_all();
    }

    bool openSocket(int port)
    {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        if (mode_ == Mode::NeverRead) {
            // A small receive buffer fills quickly, so the sender's time-out shows.
            int small = 4096;
            setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small);
        }
        const bool ok = ::bind(fd_, reinterpret_cast<sockaddr *>(&a), sizeof a) == 0 && ::listen(fd_, 16) == 0;
        socklen_t len = sizeof a;
        getsockname(fd_, reinterpret_cast<sockaddr *>(&a), &len);
        port_ = ntohs(a.sin_port);
        return ok;
    }

    void run()
    {
        while (!stop_) {
            const int c = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
            if (c < 0) {
                std::unique_lock lock(mutex_);
                if (stop_)
                    return;
                // Switched off (perhaps on again already): nothing listens until it is on.
                ::close(fd_);
                fd_ = -1;
                wake_.wait(lock, [this] { return !off_ || stop_; });
                if (stop_ || !openSocket(port_))
                    return;
                continue;
            }
            const int number = ++connections_;
            Plan plan {mode_, resetAfter_};
            bool planned = false;
            {
                std::lock_guard lock(mutex_);
                if (plan_) {
                    plan = plan_(number);
                    planned = true;
                }
            }
            serve(c, plan);
            if (!planned && mode_ != Mode::Collect)
                return;
        }
    }

    void serve(int c, const Plan &plan)
    {
        pending_.clear();
        if (plan.mode == Mode::Refuse) {
            linger l {1, 0};
            setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
            ::close(c);
            endConnection();
            return;
        }
        if (plan.mode == Mode::Gated) {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return released_ || stop_; });
        }
        if (plan.mode == Mode::NeverRead) {
            hold(plan.holdMs);
            ::close(c);
            endConnection();
            return;
        }
        const bool limited = plan.mode == Mode::ResetAfter || plan.mode == Mode::CloseAfter;
        char buf[65536];
        qint64 readSoFar = 0;
        QByteArray paper;
        while (!stop_) {
            const qint64 want
                = limited ? std::min<qint64>(sizeof buf, plan.n - readSoFar) : qint64(sizeof buf);
            if (want <= 0)
                break;
            pollfd p {c, POLLIN, 0};
            if (::poll(&p, 1, 200) == 0)
                continue; // looks at stop_ again
            const ssize_t n = ::recv(c, buf, size_t(want), 0);
            if (n <= 0)
                break;
            readSoFar += n;
            {
                std::lock_guard lock(mutex_);
                data_.append(buf, n);
            }
            filter(c, buf, n, [&](const QByteArray &data) {
                std::lock_guard lock(mutex_);
                if (!state_.ready() || data.isEmpty())
                    return;
                const qint64 room = paperOutAfter_ > 0
                    ? std::max<qint64>(paperOutAfter_ - onPaper_, 0)
                    : data.size();
                paper += data.left(room);
                onPaper_ += std::min<qint64>(room, data.size());
                if (paperOutAfter_ > 0 && onPaper_ >= paperOutAfter_)
                    state_.paper = false;
            });
        }
        if (!paper.isEmpty()) {
            std::lock_guard lock(mutex_);
            jobs_ << paper;
        }
        if (plan.mode == Mode::ResetAfter) {
            linger l {1, 0};
            setsockopt(c, SOL_SOCKET, SO_LINGER, &l, sizeof l);
        }
        if (plan.mode == Mode::KeepOpen) {
            endConnection();
            hold(plan.holdMs);
            ::close(c);
            return;
        }
        ::close(c);
        endConnection();
    }

    Mode mode_;
    qint64 resetAfter_;
    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_ {false};
    std::atomic<bool> escPos_ {false};
    std::atomic<int> connections_ {0};
    std::atomic<int> answers_ {0};
    std::atomic<qint64> paperOutAfter_ {0};
    qint64 onPaper_ = 0; // under mutex_
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool released_ = false; // under mutex_
    bool off_ = false; // under mutex_
    int ended_ = 0; // connections read to their end, under mutex_
    QByteArray data_; // everything read, status requests included; under mutex_
    QList<QByteArray> jobs_; // under mutex_
    DeviceState state_; // under mutex_
    std::function<Plan(int)> plan_; // under mutex_
    QByteArray pending_; // listener thread only
    std::thread thread_;
};

} // namespace zadu::test
