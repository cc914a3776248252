/*
 * Relays TCP connections from a loopback port to a target host, holding each chunk back for a set
 * delay in both directions. The acceptor thread pairs every client it takes on with its own
 * connection to the target, and each direction gets a reader and a writer thread joined by a
 * queue. The reader stamps a chunk with the time it is due, and the writer sends it once that time
 * has come. Finished links keep their threads and sockets until the destructor joins and closes
 * them.
 */
#include "latencyrelay.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zadu::bench {

using Clock = std::chrono::steady_clock;

struct LatencyRelay::Pipe
{
    int from = -1;
    int to = -1;
    // Guards chunks and both done flags; the sockets are read and written without it.
    std::mutex m;
    std::condition_variable cv;
    std::deque<std::pair<Clock::time_point, std::string>> chunks;
    bool readerDone = false; // no more chunks will come
    bool writerDone = false; // the far side is gone: drop what comes
    std::thread reader, writer;
};

struct LatencyRelay::Link
{
    int client = -1;
    int server = -1;
    Pipe up; // client -> server
    Pipe down; // server -> client
};

namespace {

int connectTo(const std::string &host, int port)
{
    addrinfo hints {};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    if (getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    for (addrinfo *a = res; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(res);
    return fd;
}

void noDelay(int fd)
{
    int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
}

// send may take only part of the data, so this loops until all of it is handed over. MSG_NOSIGNAL
// turns a closed peer into a false return instead of a SIGPIPE that would end the process.
bool writeAll(int fd, const std::string &data)
{
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

} // namespace

LatencyRelay::LatencyRelay(std::string targetHost, int targetPort)
    : host_(std::move(targetHost))
    , targetPort_(targetPort)
{
}

LatencyRelay::~LatencyRelay()
{
    stopping_ = true;
    if (listenFd_ >= 0)
        ::shutdown(listenFd_, SHUT_RDWR);
    // Joining the acceptor before walking links_ means no link can be added afterwards.
    if (acceptor_.joinable())
        acceptor_.join();
    if (listenFd_ >= 0)
        ::close(listenFd_);
    std::lock_guard<std::mutex> lock(linksMutex_);
    for (auto &l : links_) {
        ::shutdown(l->client, SHUT_RDWR);
        ::shutdown(l->server, SHUT_RDWR);
        for (Pipe *p : {&l->up, &l->down}) {
            {
                std::lock_guard<std::mutex> pl(p->m);
                p->writerDone = true;
            }
            // Wakes a writer that is waiting for data or for a due time; the socket shutdowns
            // above wake threads blocked in recv or send.
            p->cv.notify_all();
        }
        for (Pipe *p : {&l->up, &l->down}) {
            p->reader.join();
            p->writer.join();
        }
        ::close(l->client);
        ::close(l->server);
    }
}

bool LatencyRelay::start()
{
    listenFd_ = ::socket(AF_INET, SOCK_STREAM, 0);
    if (listenFd_ < 0)
        return false;
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back for port_.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (::bind(listenFd_, reinterpret_cast<sockaddr *>(&a), sizeof a) != 0
        || ::listen(listenFd_, 16) != 0
        || ::getsockname(listenFd_, reinterpret_cast<sockaddr *>(&a), &len) != 0)
        return false;
    port_ = ntohs(a.sin_port);
    acceptor_ = std::thread([this] { acceptLoop(); });
    return true;
}

void LatencyRelay::acceptLoop()
{
    while (!stopping_) {
        const int c = ::accept(listenFd_, nullptr, nullptr);
        if (c < 0) {
            if (errno == EINTR)
                continue;
            return; // shut down
        }
        const int s = connectTo(host_, targetPort_);
        if (s < 0) {
            ::close(c);
            continue;
        }
        noDelay(c);
        noDelay(s);
        auto link = std::make_unique<Link>();
        link->client = c;
        link->server = s;
        link->up.from = c;
        link->up.to = s;
        link->down.from = s;
        link->down.to = c;
        std::lock_guard<std::mutex> lock(linksMutex_);
        if (stopping_) {
            ::close(c);
            ::close(s);
            return;
        }
        for (Pipe *p : {&link->up, &link->down}) {
            p->reader = std::thread([this, p] { readLoop(*p); });
            p->writer = std::thread([this, p] { writeLoop(*p); });
        }
        // The threads hold pointers to pipes inside the heap-allocated Link, so moving the
        // unique_ptr leaves those pointers valid.
        links_.push_back(std::move(link));
    }
}

void LatencyRelay::readLoop(Pipe &p)
{
    char buf[65536];
    for (;;) {
        const ssize_t n = ::recv(p.from, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR)
            continue;
        std::lock_guard<std::mutex> lock(p.m);
        if (n <= 0) {
            p.readerDone = true;
            p.cv.notify_all();
            return;
        }
        // The delay counts from arrival, so it adds latency without spacing chunks out: with 5 ms,
        // chunks read at 0 and 1 ms are due at 5 and 6 ms.
        p.chunks.emplace_back(Clock::now() + std::chrono::milliseconds(delayMs_.load()),
                              std::string(buf, size_t(n)));
        p.cv.notify_all();
    }
}

void LatencyRelay::writeLoop(Pipe &p)
{
    std::unique_lock<std::mutex> lock(p.m);
    for (;;) {
        p.cv.wait(lock, [&] { return p.writerDone || p.readerDone || !p.chunks.empty(); });
        if (p.writerDone)
            return;
        if (p.chunks.empty()) {
            // The sender closed its side: pass that on once everything before it went.
            ::shutdown(p.to, SHUT_WR);
            return;
        }
        const Clock::time_point due = p.chunks.front().first;
        if (Clock::now() < due) {
            // New chunks don't cut this wait short, since they queue behind the front one; order
            // holds even if the delay is lowered meanwhile.
            p.cv.wait_until(lock, due, [&] { return p.writerDone; });
            continue;
        }
        std::string data = std::move(p.chunks.front().second);
        p.chunks.pop_front();
        // Sending without the lock lets the reader go on stamping arrivals while a slow receiver
        // blocks send.
        lock.unlock();
        const bool ok = writeAll(p.to, data);
        lock.lock();
        if (!ok) {
            // Ends this writer on the next pass, and the shutdown below makes the reader's recv
            // return so that it ends too.
            p.writerDone = true;
            ::shutdown(p.from, SHUT_RD);
        }
    }
}

} // namespace zadu::bench
