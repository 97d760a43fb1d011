#pragma once

#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class PlanningSession;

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

// Runs the window's database work on a thread of its own, one job at a time
// in the order given, so that the window never waits on the server. Each
// result comes back on the window's thread. The session lives here and is
// used by that thread alone, but for stop(), which may come at any moment.
class SessionWorker : public QObject {
    Q_OBJECT
public:
    explicit SessionWorker(QObject* parent = nullptr);
    // Waits for the job running, if any, then ends the thread.
    ~SessionWorker() override;

    template <typename Result>
    void run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done);

    // Runs a job and waits for its result, the window's events going on.
    template <typename Result>
    Outcome<Result> runAndWait(std::function<Result(PlanningSession&)> job);

    bool busy() const { return pending_ > 0; }
    // Stops the running job: its statement is cancelled, its work rolled back.
    void stop();

    // For reading state while no job runs.
    const PlanningSession& session() const { return *session_; }

private:
    void post(std::function<void()> work);
    void finished(std::function<void()> deliver);

    std::unique_ptr<PlanningSession> session_;
    QThread thread_;
    QObject* inThread_;
    int pending_ = 0;
};

template <typename Result>
void SessionWorker::run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done)
{
    ++pending_;
    PlanningSession* session = session_.get();
    post([this, session, job = std::move(job), done = std::move(done)]() mutable {
        auto outcome = std::make_shared<Outcome<Result>>();
        try {
            outcome->value = job(*session);
        } catch (...) {
            outcome->error = std::current_exception();
        }
        finished([outcome, done = std::move(done)] { done(*outcome); });
    });
}

template <typename Result>
Outcome<Result> SessionWorker::runAndWait(std::function<Result(PlanningSession&)> job)
{
    Outcome<Result> result;
    bool over = false;
    QEventLoop loop;
    run<Result>(std::move(job), [&](const Outcome<Result>& outcome) {
        result = outcome;
        over = true;
        loop.quit();
    });
    if (!over)
        loop.exec();
    return result;
}
