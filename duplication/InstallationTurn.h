#pragma once

#include "db/Transaction.h"

#include <functional>
#include <type_traits>

namespace duplication {

// A lock held by another instance installing at the same moment is waited
// for two seconds at most, never for ever.
inline db::TransactionOptions installationOptions()
{
    return db::TransactionOptions::boundedWait(2);
}

// Runs one short transaction of its own with the installation's options;
// committed when the work succeeds, rolled back when it fails.
template <typename Work>
auto inInstallationTransaction(db::Transaction& transaction, Work&& work)
{
    db::TransactionScope scope(transaction, installationOptions());
    if constexpr (std::is_void_v<decltype(work())>) {
        work();
        if (transaction.active())
            scope.commit();
    } else {
        auto result = work();
        if (transaction.active())
            scope.commit();
        return result;
    }
}

// Makes the tool's objects be in place, with instances starting together
// taking turns: nothing is sent when inPlace() says they are; otherwise the
// attachment first in line runs install() (its own transactions, committed)
// while the others wait for its result. A collision that still happens rolls
// back and comes round again, within about eight seconds; after that the
// attachment installs in any case. install() must leave no transaction
// running. True when this attachment ran install().
bool installTakingTurns(db::Transaction& transaction, const std::function<bool()>& inPlace,
                        const std::function<void()>& install);

}  // namespace duplication
