#include "InstallationTurn.h"

#include "Errors.h"
#include "Statement.h"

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

// The session variable by which an attachment says it wants to install; other
// attachments see it in MON$CONTEXT_VARIABLES.
constexpr const char* kAnnounce =
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'PLG_DUPLIQUER_SEMAINE', 'installation') FROM RDB$DATABASE";
constexpr const char* kWithdraw =
    "SELECT RDB$SET_CONTEXT('USER_SESSION', 'PLG_DUPLIQUER_SEMAINE', NULL) FROM RDB$DATABASE";
constexpr const char* kFirstInLine =
    "SELECT MIN(MON$ATTACHMENT_ID) = CURRENT_CONNECTION FROM MON$CONTEXT_VARIABLES "
    "WHERE MON$VARIABLE_NAME = 'PLG_DUPLIQUER_SEMAINE' AND MON$ATTACHMENT_ID IS NOT NULL";

// A short random pause, so that instances do not keep meeting in step.
void pause()
{
    static thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> milliseconds(50, 150);
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds(random)));
}

std::string firstValue(db::Transaction& transaction, const char* sql)
{
    db::Statement statement(transaction, sql);
    return statement.firstValue();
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
            inInstallationTransaction(transaction_, [&] { firstValue(transaction_, kWithdraw); });
        } catch (...) {
            // A lost connection takes its session variables with it.
        }
    }

    bool mine()
    {
        if (!announced_) {
            inInstallationTransaction(transaction_, [&] { firstValue(transaction_, kAnnounce); });
            announced_ = true;
            std::this_thread::sleep_for(kAnnounceDelay);
        }
        // Each transaction reads a fresh snapshot of the monitoring tables.
        return inInstallationTransaction(transaction_,
                                         [&] { return firstValue(transaction_, kFirstInLine) == "TRUE"; });
    }

private:
    db::Transaction& transaction_;
    bool announced_ = false;
};

}  // namespace

void installTakingTurns(db::Transaction& transaction, const std::function<bool()>& inPlace,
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
                break;
            }
        } catch (const db::ServerError& error) {
            transaction.rollbackQuietly();
            if (!error.concurrentChange() || Clock::now() >= deadline)
                throw;
        } catch (...) {
            transaction.rollbackQuietly();
            throw;
        }
        pause();
    }
}

}  // namespace duplication
