#pragma once

#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

// The one way the tool works off the window's thread: calls to the server
// run in the order given on a thread of their own, and what each brings
// back is done on the owner's thread, which takes it from a mailbox as its
// event loop turns (a timer runs while calls are on their way). The two
// threads share nothing but that mailbox, under a mutex, so that the thread
// sanitizer sees every hand-over.
//
// A call the server never answers is never waited for: when its owner goes,
// the thread is left behind with what the call holds (the owner's closures
// keep their own state alive), and ends, and goes, once the call returns.
// callsInFlight() counts the calls of every thread, left behind or not: the
// program does not wait for them at exit.
class CallThread {
public:
    // name: the thread's, as a debugger shows it (15 characters at most).
    explicit CallThread(const std::string& name);
    // Joins the thread when no call runs; otherwise leaves it behind.
    ~CallThread();
    CallThread(const CallThread&) = delete;
    CallThread& operator=(const CallThread&) = delete;

    // What a call does on the thread, and what it gives back to do on the
    // owner's thread (nothing: an empty function).
    using Call = std::function<std::function<void()>()>;
    void post(Call call);
    // What a call uses to have something done on the owner's thread, in
    // order with the calls' own results; nothing once the owner is gone.
    // Usable from any thread, and after this object is gone.
    using ToOwner = std::function<void(std::function<void()>)>;
    ToOwner toOwner() const;

    // A call posted and not yet given back.
    bool busy() const;
    // Runs `reach` on the owner's thread while a call runs on the thread,
    // the call kept from ending meanwhile: the thread is alive and in that
    // call. False when none runs.
    bool whileCalling(const std::function<void()>& reach);

    // Calls of every thread not returned yet, those left behind included.
    static int callsInFlight();

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    QTimer mailbox_;
};
