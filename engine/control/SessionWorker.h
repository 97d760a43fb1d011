#pragma once

#include <QObject>
#include <QThread>
#include "engine/control/CutCallWaker.h"
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PlanningSession;
enum class SessionNotice;

// The result of a job: its value, or the error it threw.
template <typename T>
struct Outcome {
    std::optional<T> value;
    std::exception_ptr error;

    // The value; rethrows the job's error.
    const T& get() const
    {
        if (error)
            std::rethrow_exception(error);
        return *value;
    }
};

// Runs the database work on a thread of its own, one job at a time in the
// order given, so that the window never waits on the server. Each result
// comes back on the thread that owns the worker. The session lives here and
// is used by that thread alone, but for stop(), which may come at any moment.
class SessionWorker : public QObject {
    Q_OBJECT
public:
    explicit SessionWorker(QObject* parent = nullptr);
    // Waits for the job running, if any, then ends the thread.
    ~SessionWorker() override;

    // Returns the job's number, by which stop() names it.
    template <typename Result>
    std::uint64_t run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done);

    // Stops that job if it is the one running: its statement is cancelled,
    // its work rolled back. A job already over is left alone, and so is the
    // next one.
    void stop(std::uint64_t job);
    // Cuts the connection under the running job (a server that no longer
    // answers): the job fails at once with a network error.
    void abortConnection();
    // The server's number of the session's attachment, from any thread.
    long long attachmentId() const;
    // How long the session's call now on its way has waited, from any
    // thread; none between calls.
    std::optional<std::chrono::milliseconds> callWaitingFor() const;

signals:
    // What the session says while a job goes on, on the worker's own thread.
    void noticed(SessionNotice notice);

private:
    void post(std::function<void()> work, std::uint64_t job);
    void finished(std::function<void()> deliver);

    std::unique_ptr<PlanningSession> session_;
    QThread thread_;
    QObject* inThread_;
    std::uint64_t lastJob_ = 0;
    // After a cut, until the job ends.
    CutCallWaker wakes_;
};

template <typename Result>
std::uint64_t SessionWorker::run(std::function<Result(PlanningSession&)> job,
                                 std::function<void(const Outcome<Result>&)> done)
{
    PlanningSession* session = session_.get();
    const std::uint64_t number = ++lastJob_;
    post([this, session, number, job = std::move(job), done = std::move(done)]() mutable {
        auto outcome = std::make_shared<Outcome<Result>>();
        try {
            outcome->value = job(*session);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        finished([outcome, done = std::move(done)] { done(*outcome); });
    }, number);
    return number;
}
