#include "duplication/InstallationTurn.h"

#include "db/Errors.h"
#include "db/Statement.h"
#include "duplication/Statements.h"

#include <chrono>
#include <random>
#include <thread>

namespace duplication {

namespace {

using Clock = std::chrono::steady_clock;

// How long instances starting together take turns before giving up.
constexpr auto kInstallWindow = std::chrono::seconds(8);
// Long enough for instances started at the same moment to announce themselves
// before any of them picks who goes first.
constexpr auto kAnnounceDelay = std::chrono::milliseconds(100);

// A short random pause, so that instances do not keep meeting in step.
void pause()
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> milliseconds(50, 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
}

// Runs a statement of one row for what it does; the row is dropped.
void runForEffect(db::Transaction& transaction, const std::string& sql)
{
    db::Statement statement(transaction, sql);
    statement.firstValue();
}

// Instances starting together would all send their definitions at once, and
// the server resolves colliding creations slowly (about a second for each
// pair of them). So each announces itself, and only the lowest-numbered
// attachment among those announced installs; the others wait for its result.
class InstallationTurn {
public:
    explicit InstallationTurn(db::Transaction& transaction) : transaction_(transaction) {}
    ~InstallationTurn()
    {
        if (!announced_)
            return;
        try {
            inInstallationTransaction(transaction_,
                                      [&] { runForEffect(transaction_, statements::withdrawInstallation()); });
        } catch (...) {
            // A lost connection takes its session variables with it.
        }
    }

    bool mine()
    {
        if (!announced_) {
            inInstallationTransaction(transaction_,
                                      [&] { runForEffect(transaction_, statements::announceInstallation()); });
            announced_ = true;
            std::this_thread::sleep_for(kAnnounceDelay);
        }
        // Each transaction reads a fresh snapshot of the monitoring tables.
        return inInstallationTransaction(transaction_, [&] {
            db::Statement first(transaction_, statements::firstInLineToInstall());
            return first.firstInteger().value_or(0) == 1;
        });
    }

private:
    db::Transaction& transaction_;
    bool announced_ = false;
};

}  // namespace

bool installTakingTurns(db::Transaction& transaction, const std::function<bool()>& inPlace,
                        const std::function<void()>& install)
{
    if (transaction.active())
        transaction.commit();
    InstallationTurn turn(transaction);
    const auto deadline = Clock::now() + kInstallWindow;
    while (!inPlace()) {
        try {
            if (turn.mine() || Clock::now() >= deadline) {
                install();
                return true;
            }
        } catch (const db::ServerError& error) {
            // Every step rolled back its own transaction on the way out.
            if (!error.concurrentChange() || Clock::now() >= deadline)
                throw;
        }
        pause();
    }
    return false;
}

}  // namespace duplication
