/*
 * Sorts a captured exception by rethrowing it and letting the catch clauses pick its type.
 * describeFailure() builds the whole message for the user, and asks causeOf() for a further line
 * when a server error has no fuller text of its own. The two other functions each look for a
 * single exception type and answer no, or nothing, for the rest.
 */
#include "engine/control/Failures.h"

#include "db/Errors.h"
#include "engine/session/SessionErrors.h"

#include <ibase.h>

namespace {

// The French line for a refusal the user can do something about; empty for
// the others.
QString causeOf(const db::ServerError& error, const std::string& centre)
{
    // A failed conversion, a truncation or an arithmetic error is put down to the centre typed.
    if (error.has(isc_convert_error) || error.has(isc_string_truncation) || error.has(isc_arith_except))
        return RunTexts::notACentre(QString::fromStdString(centre));
    if (error.concurrentChange())
        return RunTexts::entriesChangedElsewhere();
    if (error.has(isc_read_only_database))
        return RunTexts::readOnlyDatabase();
    return {};
}

}  // namespace

// The error must not be null, as rethrowing a null pointer is undefined. Clauses are tried in
// order: one for a type derived from std::exception would never be reached below that clause.
Failure describeFailure(const std::exception_ptr& error, const RunTexts::WorkTexts& texts, const std::string& centre)
{
    using Display = Failure::Display;
    try {
        std::rethrow_exception(error);
    } catch (const StoppedByUser&) {
        return {Display::Information, texts.stopped, false, {}};
    } catch (const TurnNotFree& notFree) {
        return {Display::Error, texts.turnNotFree.arg(notFree.seconds), true, {}};
    } catch (const AlreadyUndone& undone) {
        return {Display::Information, RunTexts::alreadyUndone(undone.entry), true, {}};
    } catch (const RunRecordDisagrees& disagrees) {
        return {Display::Error, RunTexts::recordDisagrees(disagrees.entry, static_cast<int>(disagrees.why)), true, {}};
    } catch (const MadeBeforeRestore& restored) {
        return {Display::Error, RunTexts::madeBeforeRestore(restored.entry), true, {}};
    } catch (const ServerNotAnswering&) {
        return {Display::Error, texts.notAnswering, true, {}};
    } catch (const CommitOutcomeUnknown& lost) {
        // The one case that sets Work::Unknown; the others leave that field at its default.
        return {Display::Error, texts.commitUnknown, true, QString::fromUtf8(lost.what()), Failure::Work::Unknown};
    } catch (const ConnectionFoundGone& gone) {
        return {Display::Error, texts.nothingDone, true, QString::fromUtf8(gone.what())};
    } catch (const db::ServerError& failure) {
        if (failure.connectionLost())
            return {Display::Error, texts.nothingDone, true, QString::fromUtf8(failure.what())};
        // Work with no text of its own for this goes on to causeOf(), which adds the general line
        // below texts.failed.
        if (failure.concurrentChange() && !texts.concurrentChange.isEmpty())
            return {Display::Error, texts.concurrentChange, true, QString::fromUtf8(failure.what())};
        const QString cause = causeOf(failure, centre);
        return {Display::ApplicationError, cause.isEmpty() ? texts.failed : texts.failed + QLatin1Char('\n') + cause,
                false, QString::fromUtf8(failure.what())};
    } catch (const std::exception& failure) {
        return {Display::ApplicationError, texts.failed, false, QString::fromUtf8(failure.what())};
    } catch (...) {
        return {Display::ApplicationError, texts.failed, false, RunTexts::unknownError()};
    }
}

bool isAlreadyUndone(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AlreadyUndone&) {
        return true;
    } catch (...) {
        return false;
    }
}

std::optional<std::int64_t> changedSinceQuestion(const std::exception_ptr& error)
{
    // Null means that nothing failed here, and must not reach the rethrow.
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const DestinationChanged& changed) {
        return changed.asked;
    } catch (...) {
        return std::nullopt;
    }
}
