#pragma once

#include "db/CalendarDate.h"
#include "duplication/CopyRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace db {
class Statement;
class Transaction;
}  // namespace db

namespace duplication {

// The five values of one copy run, as read from the window.
struct CopyRequest {
    std::string centre;  // a decimal number: the server converts it
    db::CalendarDate sourceStart;
    std::int32_t weeks = 1;
    db::CalendarDate destinationStart;
    std::int32_t copies = 1;

    // The period, in days: copy K is shifted K periods further than the
    // first, and the source weeks last one period.
    std::int32_t periodDays() const { return 7 * weeks; }
    // The source weeks end the day before this date.
    db::CalendarDate sourceEnd() const { return sourceStart.plusDays(periodDays()); }
    // Every copy starts on or after the destination start and before this date.
    db::CalendarDate destinationEnd() const
    {
        return destinationStart.plusDays(static_cast<long>(periodDays()) * copies);
    }
};

// What the statements of a run and of its question read: the request, the
// local centre, the holidays (",YYYY-MM-DD,…,"; empty: none) and the copies
// whose span is read at the destination (all of them unless said).
struct CopyParameters {
    CopyParameters(const CopyRequest& request_, std::string localCentre_ = {}, std::string holidays_ = {},
                   std::int32_t firstCopy_ = 0, std::int32_t lastCopy_ = -1)
        : request(request_), localCentre(std::move(localCentre_)), holidays(std::move(holidays_)),
          firstCopy(firstCopy_), lastCopy(lastCopy_)
    {
    }
    const CopyRequest& request;
    std::string localCentre;
    std::string holidays;
    std::int32_t firstCopy;
    std::int32_t lastCopy;  // -1: the last one
};

// Binds every parameter of the run's statements that this one has, from
// the same values: the period and the copies' shifts are worked out here
// and nowhere else.
void bindCopyParameters(db::Statement& statement, const CopyParameters& parameters);

// Declares the tool's context for the local centre in the transaction.
void activateContext(db::Transaction& transaction, const std::string& localCentre);

// Calls the duplication procedure with the request; does not commit.
void callDuplicationProcedure(db::Transaction& transaction, const CopyRequest& request);

// What a run may leave out: the copies that already stand at the
// destination (copiesAlreadyThere.sql), and those whose start falls on one
// of the holidays.
struct CopyChoices {
    bool missingOnly = false;
    // ",YYYY-MM-DD,YYYY-MM-DD," — the holidays whose copies are not made;
    // empty: none left out.
    std::string holidaysLeftOut;
    // In place of what stands at the destination: the live entries of the
    // local centre in the copies' span are marked deleted, in the run's
    // transaction (never with missingOnly).
    bool replace = false;
    // What the question counted of the local centre's live entries in the
    // copies' span: a run that finds otherwise under its turn makes nothing
    // (the tool's procedure; none: not looked at).
    std::optional<std::int64_t> localEntriesAsked = std::nullopt;

    // Whether copies are left out: the tool's own statement makes them.
    bool any() const { return missingOnly || !holidaysLeftOut.empty(); }
};

// Makes the copies that the procedure would, less those the choices leave
// out, in one statement written as the procedure's: a copy is never copied
// again, and the statement sees none of its own rows. Does not commit.
void copyWithChoices(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                     const CopyChoices& choices);

// What stands in the copies' span: the live entries of the local centre,
// and of the other centres.
struct DestinationEntries {
    std::int64_t local = 0;
    std::int64_t otherCentres = 0;
    // The days the local centre's first and last of them start.
    std::optional<db::CalendarDate> firstLocal = std::nullopt;
    std::optional<db::CalendarDate> lastLocal = std::nullopt;
};
DestinationEntries countDestinationEntries(db::Transaction& transaction, const CopyRequest& request,
                                           const std::string& localCentre);

// What a replacing run marks: the live entries of the local centre in the
// copies' span, its copies aside (when they are made first), marked deleted
// (PLAN_SUPPRIME = 1), and the ranges of their identifiers, read back in the
// run's transaction. Does not commit.
std::vector<IdRange> markDestinationReplaced(db::Transaction& transaction, const CopyRequest& request,
                                             const std::string& localCentre);

// The copies of the request already at the destination.
std::int64_t countCopiesAlreadyThere(db::Transaction& transaction, const CopyRequest& request,
                                     const std::string& localCentre);

}  // namespace duplication
