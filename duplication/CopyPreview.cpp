#include "duplication/CopyPreview.h"

#include "db/Statement.h"
#include "duplication/Statements.h"

#include <algorithm>

namespace duplication {

namespace {

constexpr std::size_t kListed = 50;

// Up to 50 of the double-booked copies, in the order of their start: the
// copies of the first period first, then of more and more periods until 50
// are found or every copy is looked at. Copy K starts within the K-th
// period, so the list is the one a single statement over all copies would
// give, at the cost of reading the first periods only.
void listDoubleBookings(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                        CopyPreview& preview)
{
    db::Statement listed(transaction, statements::listDoubleBookings());
    std::int32_t first = 0;
    for (std::int32_t periods = 1; first < request.copies && preview.overlapsListed.size() < kListed; periods *= 2) {
        const std::int32_t last = std::min(request.copies - 1, first + periods - 1);
        bindCopyParameters(listed, {request, localCentre, {}, first, last});
        listed.execute();
        while (preview.overlapsListed.size() < kListed && listed.fetch()) {
            DoubleBooking booking;
            booking.employee = listed.integerOrZero("EMP");
            booking.copyStart = listed.timestamp("CDEBUT").value_or(db::Timestamp{});
            booking.copyEnd = listed.timestamp("CFIN").value_or(db::Timestamp{});
            booking.entryStart = listed.timestamp("EDEBUT").value_or(db::Timestamp{});
            booking.entryEnd = listed.timestamp("EFIN").value_or(db::Timestamp{});
            booking.entryCentre = listed.integer("ECENTRE");
            preview.overlapsListed.push_back(booking);
        }
        listed.closeResult();
        first = last + 1;
    }
}

}  // namespace

std::int64_t countCopiesOnHolidays(db::Transaction& transaction, const CopyRequest& request,
                                   const std::string& holidays)
{
    db::Statement onHolidays(transaction, statements::countCopiesOnHolidays());
    bindCopyParameters(onHolidays, {request, {}, holidays});
    return onHolidays.firstInteger().value_or(0);
}

std::int64_t countSourceEntries(db::Transaction& transaction, const CopyRequest& request)
{
    db::Statement source(transaction, statements::countSourceEntries());
    bindCopyParameters(source, {request});
    return source.firstInteger().value_or(0);
}

CopyPreview previewCopy(db::Transaction& transaction, const CopyRequest& request, const std::string& localCentre,
                        const std::string& holidays)
{
    CopyPreview preview;
    if (request.copies <= 0) {
        preview.sourceEntries = countSourceEntries(transaction, request);
        return preview;
    }
    // Every count in one reading of the source weeks and one of the
    // destination (countQuestion.sql).
    db::Statement counts(transaction,
                         request.copies >= 3 ? statements::countQuestion() : statements::countQuestionFewCopies());
    bindCopyParameters(counts, {request, localCentre, holidays});
    counts.execute();
    if (counts.fetch()) {
        preview.sourceEntries = counts.integerOrZero("SOURCE_ENTRIES");
        preview.onHolidays = counts.integerOrZero("ON_HOLIDAYS");
        preview.existingCopies = counts.integerOrZero("THERE");
        preview.overlaps = counts.integerOrZero("THERE_OR_MEETING") - preview.existingCopies;
        preview.destination.local = counts.integerOrZero("LOCAL_ENTRIES");
        preview.destination.otherCentres = counts.integerOrZero("OTHER_ENTRIES");
        if (const std::optional<db::Timestamp> first = counts.timestamp("FIRST_LOCAL"))
            preview.destination.firstLocal = first->date;
        if (const std::optional<db::Timestamp> last = counts.timestamp("LAST_LOCAL"))
            preview.destination.lastLocal = last->date;
    }
    counts.closeResult();
    // Nothing to copy: nothing is said of the destination either.
    if (preview.sourceEntries == 0)
        return CopyPreview{};
    if (preview.overlaps > 0)
        listDoubleBookings(transaction, request, localCentre, preview);
    return preview;
}

}  // namespace duplication
