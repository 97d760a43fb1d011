/*
 * Rethrows a stored error to sort it by type, then pairs the text for that kind of work with a
 * display level and a flag.
 */
#include "Failures.h"

#include "Errors.h"
#include "PlanningSession.h"

namespace {

QString withMessage(const QString& text, const char* message)
{
    return text + QLatin1Char('\n') + QString::fromUtf8(message);
}

}  // namespace

Failure describeFailure(std::exception_ptr error, const OutcomeTexts::WorkTexts& texts)
{
    using Display = Failure::Display;
    // The pointer must hold an exception: rethrowing a null one is undefined.
    try {
        // Handlers are tried in order, so the session's own types, all runtime errors, must
        // precede std::exception.
        std::rethrow_exception(error);
    } catch (const StoppedByUser&) {
        return {Display::Information, texts.stopped, false};
    } catch (const ServerNotAnswering&) {
        return {Display::Error, texts.notAnswering, true};
    } catch (const CommitOutcomeUnknown& lost) {
        return {Display::Error, withMessage(texts.commitUnknown, lost.what()), true};
    } catch (const ConnectionFoundGone& gone) {
        return {Display::Error, withMessage(texts.nothingDone, gone.what()), true};
    } catch (const db::ServerError& failure) {
        // A link lost during a run's commit arrives as CommitOutcomeUnknown instead, so "nothing
        // done" can be said here.
        if (failure.connectionLost())
            return {Display::Error, withMessage(texts.nothingDone, failure.what()), true};
        // With an empty text, a concurrent change falls through to the plain server message, flag
        // false.
        if (failure.concurrentChange() && !texts.concurrentChange.isEmpty())
            return {Display::Error, withMessage(texts.concurrentChange, failure.what()), true};
        return {Display::ApplicationError, QString::fromUtf8(failure.what()), false};
    } catch (const std::exception& failure) {
        return {Display::ApplicationError, QString::fromUtf8(failure.what()), false};
    } catch (...) {
        return {Display::ApplicationError, QStringLiteral("Erreur inconnue"), false};
    }
}
