#pragma once

#include "duplication/CopyRun.h"
#include "db/Timestamp.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace duplication {

// A copy that would meet a live entry of its employee: the copy's hours and
// those of the first entry it meets, and that entry's centre.
struct DoubleBooking {
    std::int64_t employee = 0;
    db::Timestamp copyStart;
    db::Timestamp copyEnd;
    db::Timestamp entryStart;
    db::Timestamp entryEnd;
    std::optional<std::int64_t> entryCentre;
};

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
    // them, in the order of their start.
    std::int64_t overlaps = 0;
    std::vector<DoubleBooking> overlapsListed;
    // What stands in the copies' span: the live entries of the local centre
    // (replacing marks them deleted) and of other centres (never touched).
    DestinationEntries destination;
    // Set when this question is asked again because a run found the
    // destination changed since the question before it: what that one
    // counted of the local centre's entries there.
    std::optional<std::int64_t> localEntriesBefore = std::nullopt;
    // Set where the database refused the journal, and with it the turns:
    // what other workstations make meanwhile is then unknown to a run.
    bool withoutTurns = false;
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
