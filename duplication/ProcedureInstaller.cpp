#include "ProcedureInstaller.h"

#include "Errors.h"
#include "Statement.h"
#include "ScriptRunner.h"
#include "ServerVersion.h"
#include "Transaction.h"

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

std::string normalised(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r')
            out.push_back(c);
    }
    const auto first = out.find_first_not_of(" \t\n");
    const auto last = out.find_last_not_of(" \t\n");
    return first == std::string::npos ? std::string() : out.substr(first, last - first + 1);
}

// A lock held by another instance installing at the same moment is waited
// for two seconds at most, never for ever.
const db::TransactionOptions kInstallOptions = db::TransactionOptions::boundedWait(2);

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

// Runs one short transaction of its own; rolled back when it fails.
template <typename Work>
auto inTransaction(db::Transaction& transaction, Work&& work)
{
    transaction.start(kInstallOptions);
    try {
        if constexpr (std::is_void_v<decltype(work())>) {
            work();
            if (transaction.active())
                transaction.commit();
        } else {
            auto result = work();
            if (transaction.active())
                transaction.commit();
            return result;
        }
    } catch (...) {
        transaction.rollbackQuietly();
        throw;
    }
}

// Instances starting together would all send CREATE OR ALTER at once, and
// the server resolves colliding creations slowly (about a second for each pair
// of them). So each announces itself, and only the lowest-numbered attachment
// among those announced installs; the others wait for its result. A collision
// that still happens rolls back and comes round again.
class InstallationTurn {
public:
    explicit InstallationTurn(db::Transaction& transaction) : transaction_(transaction) {}
    ~InstallationTurn()
    {
        if (!announced_)
            return;
        try {
            inTransaction(transaction_, [&] { firstValue(transaction_, kWithdraw); });
        } catch (...) {
            // A lost connection takes its session variables with it.
        }
    }

    bool mine()
    {
        if (!announced_) {
            inTransaction(transaction_, [&] { firstValue(transaction_, kAnnounce); });
            announced_ = true;
            std::this_thread::sleep_for(kAnnounceDelay);
        }
        // Each transaction reads a fresh snapshot of the monitoring tables.
        return inTransaction(transaction_, [&] { return firstValue(transaction_, kFirstInLine) == "TRUE"; });
    }

private:
    db::Transaction& transaction_;
    bool announced_ = false;
};

}  // namespace

std::string procedureSource(const std::string& createStatement)
{
    // The header ends at a line holding only AS.
    const std::string text = normalised(createStatement);
    size_t line = 0;
    while (line < text.size()) {
        const size_t end = text.find('\n', line);
        const size_t stop = end == std::string::npos ? text.size() : end;
        if (normalised(text.substr(line, stop - line)) == "AS")
            return normalised(text.substr(stop));
        line = stop + 1;
    }
    return {};
}

bool storedSourceIs(db::Transaction& transaction, const std::string& source)
{
    db::Statement stored(transaction, "SELECT CAST(RDB$PROCEDURE_SOURCE AS VARCHAR(32000)) FROM RDB$PROCEDURES "
                                      "WHERE RDB$PROCEDURE_NAME = 'PLG_DUPLIQUER_SEMAINE'");
    stored.execute();
    const bool found = stored.fetch();
    return found && normalised(stored.text(0)) == normalised(source);
}

void installDuplicationProcedure(db::Transaction& transaction, ScriptRunner& script)
{
    requireSupportedServer(transaction.connection());
    if (transaction.active())
        transaction.commit();
    const std::string source = script.statements().empty() ? std::string() : procedureSource(script.statements()[0]);
    const auto alreadyInstalled = [&] {
        return !source.empty() && inTransaction(transaction, [&] { return storedSourceIs(transaction, source); });
    };

    InstallationTurn turn(transaction);
    const auto deadline = Clock::now() + kInstallWindow;
    while (!alreadyInstalled()) {
        try {
            if (turn.mine() || Clock::now() >= deadline) {
                transaction.start(kInstallOptions);
                script.run(kInstallOptions);  // commits right after the definition
                if (transaction.active())
                    transaction.commit();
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
