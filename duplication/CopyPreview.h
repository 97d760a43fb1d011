#pragma once

#include "CopyRun.h"

#include <cstdint>
#include <string>
#include <vector>

namespace duplication {

// What a run will do, counted on the server.
struct CopyPreview {
    // The entries the procedure copies: live, of the chosen centre, starting
    // within the source weeks.
    std::int64_t sourceEntries = 0;
    // How many of the copies to be made already stand at the destination: a
    // live entry of the local centre with the same employee, activity, place,
    // start and end as the copy would have (NULLs alike).
    std::int64_t existingCopies = 0;
    // How many copies start on one of the holidays given.
    std::int64_t onHolidays = 0;
    // How many copies with an employee overlap a live entry of that employee
    // at any centre (those that already stand there aside), and up to 50 of
    // them: employee, the copy's start and end, the entry's start and end.
    std::int64_t overlaps = 0;
    std::vector<std::vector<std::string>> overlapsListed;
};

// holidays: ",YYYY-MM-DD,…," within the destination span; empty: none.
CopyPreview previewCopy(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                        const std::string& holidays = std::string());

// The two counts a run that leaves copies out needs in its own transaction,
// right before it inserts, to tell what it left out.
std::int64_t countSourceEntries(db::Transaction& transaction, const CopyRequest& request);
std::int64_t countCopiesOnHolidays(db::Transaction& transaction, const CopyRequest& request,
                                   const std::string& holidays);

}  // namespace duplication
