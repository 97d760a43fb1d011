#include "engine/calls/CallThread.h"

#include "platform/ThreadName.h"

#include <QMetaObject>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace {

std::atomic<int> inFlight{0};
// How often the owner looks in the mailbox while calls are on their way:
// no one notices a hundredth of a second.
constexpr std::chrono::milliseconds kMailboxEvery{10};

}  // namespace

struct CallThread::Shared {
    std::mutex guard;
    std::condition_variable wake;
    std::deque<Call> calls;
    struct Delivery {
        std::function<void()> done;
        bool endsACall;
    };
    std::deque<Delivery> mailbox;
    bool calling = false;
    bool ownerGone = false;
    // Posted and not yet given back, counted on the owner's thread.
    int posted = 0;
    std::thread thread;
};

CallThread::CallThread(const std::string& name) : shared_(std::make_shared<Shared>())
{
    mailbox_.setInterval(kMailboxEvery);
    QTimer* const mailbox = &mailbox_;
    QObject::connect(&mailbox_, &QTimer::timeout, &mailbox_, [mailbox, weak = std::weak_ptr<Shared>(shared_)] {
        const std::shared_ptr<Shared> shared = weak.lock();
        if (!shared)
            return;
        std::deque<Shared::Delivery> taken;
        {
            const std::lock_guard lock(shared->guard);
            taken.swap(shared->mailbox);
        }
        // Each done as an event of the owner's own thread: what it does may
        // wait in a nested event loop, where this timer does not fire
        // again, and the next ones still come; or end this object, and
        // then they are dropped with it.
        for (Shared::Delivery& delivery : taken) {
            QMetaObject::invokeMethod(
                mailbox,
                [mailbox, weak, delivery = std::move(delivery)] {
                    const std::shared_ptr<Shared> shared = weak.lock();
                    if (!shared)
                        return;
                    {
                        const std::lock_guard lock(shared->guard);
                        if (shared->ownerGone)
                            return;
                        if (delivery.endsACall && --shared->posted == 0 && shared->mailbox.empty())
                            mailbox->stop();
                    }
                    if (delivery.done)
                        delivery.done();
                },
                Qt::QueuedConnection);
        }
    });
    shared_->thread = std::thread([shared = shared_, name] {
        platform::nameThisThread(name);
        for (;;) {
            Call call;
            {
                std::unique_lock lock(shared->guard);
                shared->wake.wait(lock, [&] { return shared->ownerGone || !shared->calls.empty(); });
                if (shared->ownerGone)
                    return;
                call = std::move(shared->calls.front());
                shared->calls.pop_front();
                shared->calling = true;
            }
            std::function<void()> done;
            try {
                done = call();
            } catch (...) {
                // A call says its own failures; nothing escapes the thread.
            }
            {
                const std::lock_guard lock(shared->guard);
                shared->calling = false;
                if (!shared->ownerGone)
                    shared->mailbox.push_back({std::move(done), true});
            }
            // What the call held goes here, on its own thread.
            call = nullptr;
            done = nullptr;
            --inFlight;
        }
    });
}

CallThread::~CallThread()
{
    bool running = false;
    std::deque<Call> dropped;
    std::deque<Shared::Delivery> undelivered;
    {
        const std::lock_guard lock(shared_->guard);
        shared_->ownerGone = true;
        running = shared_->calling;
        dropped.swap(shared_->calls);
        undelivered.swap(shared_->mailbox);
    }
    inFlight -= static_cast<int>(dropped.size());
    shared_->wake.notify_all();
    if (running)
        shared_->thread.detach();  // left behind, until its call returns
    else
        shared_->thread.join();
}

void CallThread::post(Call call)
{
    {
        const std::lock_guard lock(shared_->guard);
        shared_->calls.push_back(std::move(call));
        ++shared_->posted;
    }
    ++inFlight;
    shared_->wake.notify_one();
    if (!mailbox_.isActive())
        mailbox_.start();
}

CallThread::ToOwner CallThread::toOwner() const
{
    return [shared = shared_](std::function<void()> done) {
        const std::lock_guard lock(shared->guard);
        if (!shared->ownerGone)
            shared->mailbox.push_back({std::move(done), false});
    };
}

bool CallThread::busy() const
{
    const std::lock_guard lock(shared_->guard);
    return shared_->posted > 0;
}

bool CallThread::whileCalling(const std::function<void()>& reach)
{
    const std::lock_guard lock(shared_->guard);
    if (shared_->calling)
        reach();
    return shared_->calling;
}

int CallThread::callsInFlight()
{
    return inFlight;
}
