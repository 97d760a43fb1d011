#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace testsupport {

// A TCP forwarder on 127.0.0.1 between the tool and a server, for faults the
// server itself cannot make: stall() stops forwarding in both directions
// while every connection stays open (a stalled network), cut() closes every
// connection at once (a link cut), halfCut() resets the tool's side of every
// connection open while the server's side stays open and hears nothing more
// (a half-open link). holdAnswers() keeps forwarding what the tool sends on
// the connections open now but holds every answer (the socket stays open),
// stallOpen() stalls the connections open now only: new ones pass;
// stallOne() one connection alone.
// Each connection is served by a thread of its own; nothing waits longer than a tenth of a second between looks at
// the switches.
class LoopbackProxy {
public:
    explicit LoopbackProxy(int targetPort);
    ~LoopbackProxy();
    LoopbackProxy(const LoopbackProxy&) = delete;
    LoopbackProxy& operator=(const LoopbackProxy&) = delete;

    int port() const { return port_; }
    void stall() { stalled_ = true; }
    void resume()
    {
        stalled_ = false;
        holdAnswersBefore_ = 0;
        stallBefore_ = 0;
        stalledOne_ = 0;
    }
    // Stalls connection number (from 1, in the order accepted) alone.
    void stallOne(int number) { stalledOne_ = number; }
    void holdAnswers() { holdAnswersBefore_ = accepted_ + 1; }
    void stallOpen() { stallBefore_ = accepted_ + 1; }
    void cut();
    void halfCut();
    // Bytes forwarded so far, both ways, and connections accepted.
    long long forwarded() const { return forwarded_; }
    int accepted() const { return accepted_; }
    // Swaps this process's socket at the tool's end of connection number
    // (from 1, in the order accepted) for a fresh one that hears nothing, as
    // a socket closed under a wait that nothing wakes; false when there is
    // none.
    bool deafen(int number);

private:
    void acceptLoop();
    void pump(int client, int number);

    int targetPort_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> stalled_{false};
    std::atomic<long long> forwarded_{0};
    std::atomic<int> accepted_{0};
    std::atomic<int> cutGeneration_{0};
    std::atomic<int> halfCutGeneration_{0};
    // Connections numbered below these hold answers, or stall.
    std::atomic<int> holdAnswersBefore_{0};
    std::atomic<int> stallBefore_{0};
    std::atomic<int> stalledOne_{0};
    std::mutex threadsGuard_;
    std::vector<std::thread> threads_;
    // The tool's local port of each connection, in the order accepted.
    std::vector<int> toolPorts_;
    std::thread acceptor_;
};

}  // namespace testsupport
