/*
 * Accepts TCP connections on a loopback port the kernel picks and relays them to the target port.
 * acceptLoop() numbers the connections and starts a pump() thread for each, which moves bytes with
 * forward() until an end closes, a cut comes or the proxy is destroyed. Callers steer the pumps
 * only through atomic switches, read again after each timed poll. The threads and the tool's ports
 * are shared under threadsGuard_.
 */
#include "tests/support/LoopbackProxy.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {

namespace {

constexpr int kLookMs = 100;

sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    return address;
}

// Moves what one side has to the other; false when either side is closed.
bool forward(int from, int to, std::atomic<long long>& counter)
{
    char buffer[65536];
    const ssize_t got = recv(from, buffer, sizeof buffer, 0);
    if (got <= 0)
        return false;
    // send may take only part: of 1000 bytes it may accept 600, and the next turn sends the other
    // 400 from offset 600. MSG_NOSIGNAL turns a closed peer into an error return; SIGPIPE would
    // end the whole test program.
    for (ssize_t sent = 0; sent < got;) {
        const ssize_t n = send(to, buffer + sent, static_cast<size_t>(got - sent), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        sent += n;
    }
    counter += got;
    return true;
}

}  // namespace

LoopbackProxy::LoopbackProxy(int targetPort) : targetPort_(targetPort)
{
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    // Port 0 lets the kernel choose a free port; getsockname below reads back which one.
    sockaddr_in address = loopback(0);
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0)
        throw std::runtime_error("the proxy cannot listen on 127.0.0.1");
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, since the thread uses listener_ as soon as it runs.
    acceptor_ = std::thread([this] { acceptLoop(); });
}

LoopbackProxy::~LoopbackProxy()
{
    stopping_ = true;
    // The acceptor is joined first, so that no thread is added to threads_ while they are joined.
    // pump() never takes threadsGuard_, so joining under the lock cannot deadlock.
    acceptor_.join();
    close(listener_);
    const std::lock_guard guard(threadsGuard_);
    for (std::thread& t : threads_)
        t.join();
}

void LoopbackProxy::cut()
{
    // Each pump compares this with the value it took at its start: one that began at 0 ends once
    // it reads 1, while one begun afterwards takes 1 and runs on.
    ++cutGeneration_;
}

void LoopbackProxy::halfCut()
{
    ++halfCutGeneration_;
}

bool LoopbackProxy::deafen(int number)
{
    int port = 0;
    {
        const std::lock_guard guard(threadsGuard_);
        if (number < 1 || number > static_cast<int>(toolPorts_.size()))
            return false;
        port = toolPorts_[static_cast<size_t>(number - 1)];
    }
    // The one socket of this process bound to that port and linked to the proxy.
    for (int fd = 3; fd < 4096; ++fd) {
        sockaddr_in local{};
        sockaddr_in remote{};
        socklen_t localLength = sizeof local;
        socklen_t remoteLength = sizeof remote;
        // Descriptors that are no connected socket fail one of these calls and are passed over.
        // The proxy's own end has the two ports the other way round, so it does not match.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) == 0 &&
            getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteLength) == 0 && local.sin_family == AF_INET &&
            ntohs(local.sin_port) == port && ntohs(remote.sin_port) == port_) {
            const int deaf = ::socket(AF_INET, SOCK_STREAM, 0);
            // dup2 puts the new socket under the same descriptor number, so whoever holds that
            // number goes on using it unaware. The spare descriptor is then closed.
            const bool swapped = deaf >= 0 && ::dup2(deaf, fd) == fd;
            if (deaf >= 0)
                ::close(deaf);
            return swapped;
        }
    }
    return false;
}

void LoopbackProxy::acceptLoop()
{
    while (!stopping_) {
        pollfd waiting{listener_, POLLIN, 0};
        // accept alone could block for good; the timeout lets the loop see stopping_.
        if (poll(&waiting, 1, kLookMs) <= 0)
            continue;
        const int client = accept(listener_, nullptr, nullptr);
        if (client < 0)
            continue;
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        getpeername(client, reinterpret_cast<sockaddr*>(&peer), &length);
        // Port and number are recorded under one lock, so connection 3 is at toolPorts_[2], where
        // deafen(3) looks.
        const std::lock_guard guard(threadsGuard_);
        toolPorts_.push_back(ntohs(peer.sin_port));
        const int number = ++accepted_;
        threads_.emplace_back([this, client, number] { pump(client, number); });
    }
}

void LoopbackProxy::pump(int client, int number)
{
    // Taken before connecting, so that a cut made during the connect still ends this connection.
    const int generation = cutGeneration_;
    const int halfGeneration = halfCutGeneration_;
    const int server = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in target = loopback(targetPort_);
    if (connect(server, reinterpret_cast<sockaddr*>(&target), sizeof target) != 0) {
        close(server);
        close(client);
        return;
    }
    const int yes = 1;
    setsockopt(server, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
    while (!stopping_ && cutGeneration_ == generation) {
        if (halfCutGeneration_ != halfGeneration) {
            // The tool's side is reset; the server's hears nothing more until
            // the proxy goes or cuts.
            const linger reset{1, 0};
            // Linger on with zero seconds makes close send a reset instead of an orderly end.
            setsockopt(client, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
            close(client);
            while (!stopping_ && cutGeneration_ == generation)
                poll(nullptr, 0, kLookMs);
            close(server);
            // Returns rather than breaks, as client is already closed and its number may have been
            // reused.
            return;
        }
        // With 3 connections accepted, stallOpen() sets stallBefore_ to 4: numbers 1 to 3 stall
        // and 4 passes.
        if (stalled_ || number < stallBefore_ || number == stalledOne_) {
            // Nothing moves; both ends stay open.
            poll(nullptr, 0, kLookMs);
            continue;
        }
        // Answers held: the server's side is not read, what the tool sends
        // still goes.
        const bool holding = number < holdAnswersBefore_;
        pollfd ends[2] = {{client, POLLIN, 0}, {server, static_cast<short>(holding ? 0 : POLLIN), 0}};
        if (poll(ends, 2, kLookMs) <= 0)
            continue;
        // A stall may have been set during the poll; the bytes then stay unread in the socket.
        if (stalled_ || number < stallBefore_ || number == stalledOne_)
            continue;
        if ((ends[0].revents & (POLLIN | POLLHUP | POLLERR)) && !forward(client, server, forwarded_))
            break;
        if ((ends[1].revents & (POLLIN | POLLHUP | POLLERR)) && !forward(server, client, forwarded_))
            break;
    }
    close(server);
    close(client);
}

}  // namespace testsupport
