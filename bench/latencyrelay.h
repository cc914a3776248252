#pragma once

// A TCP relay that delays every chunk it carries: it listens on a loopback port, and
// each connection made to it is joined to the target host:port. A chunk read on one
// side is written to the other side `delayMs` after it was read, in order, in both
// directions; so a request and its answer take 2 * delayMs longer than without it.
// The machine's kernel has no netem; this stands in for a network between a terminal
// and its database server.
//
// State: constructed = not listening; start() true = listening on port(), every
// accepted connection served by its own threads until either side closes; the
// destructor stops listening, closes every connection and joins every thread.
// The delay may be changed while running (setDelayMs); chunks already read keep the
// time they were given.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zadu::bench {

class LatencyRelay
{
public:
    LatencyRelay(std::string targetHost, int targetPort);
    ~LatencyRelay();
    LatencyRelay(const LatencyRelay &) = delete;
    LatencyRelay &operator=(const LatencyRelay &) = delete;

    // Listens on 127.0.0.1 at a port the system chooses; false when that failed.
    bool start();
    int port() const { return port_; }
    void setDelayMs(int ms) { delayMs_.store(ms); }
    int delayMs() const { return delayMs_.load(); }

private:
    struct Pipe; // one direction of one connection
    struct Link; // one accepted connection and its upstream connection

    void acceptLoop();
    void readLoop(Pipe &p);
    void writeLoop(Pipe &p);

    std::string host_;
    int targetPort_;
    int listenFd_ = -1;
    int port_ = 0;
    std::atomic<int> delayMs_ {0};
    std::atomic<bool> stopping_ {false};
    std::thread acceptor_;
    std::mutex linksMutex_;
    std::list<std::unique_ptr<Link>> links_;
};

} // namespace zadu::bench
