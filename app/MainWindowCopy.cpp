// "GO" and "Annuler la copie": what a run will do, the run, the undo, each
// step on the session's thread, and what the user is told of each outcome.
#include "MainWindow.h"

#include "ApplicationErrorBox.h"
#include "CopyMessages.h"
#include "CopyRun.h"
#include "CountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "FbError.h"
#include "PlanningSession.h"
#include "SessionWorker.h"
#include "Today.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

// What the user is told of one kind of work.
struct WorkTexts {
    // Handed to beginWork(), which keeps it in progressText_ while progressDelay_ runs.
    QString progress;
    // Told when StoppedByUser comes back, unless the window is closing or the user asked to quit.
    QString stopped;
    // Told when the connection was lost at a point where nothing can have been kept; the server's
    // message follows on the next line.
    QString nothingDone;
    // Told when the connection went during the commit, so that neither success nor failure can be
    // claimed. It is displayed even while the window closes.
    QString commitUnknown;
    QString concurrentChange;  // empty: the server's message alone
};

namespace {

// The fields go in the order year, month, day: 4 March 2024 becomes {2024, 3, 4}.
db::CalendarDate toCalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

// What the first step of a run brings back.
struct CopyStart {
    // Empty when no reconnection took place. A value may still hold a preparation that failed, so
    // preparedAgain() has to be asked before preview is used.
    std::optional<Preparation> reconnected;
    duplication::CopyPreview preview;
};

struct UndoDone {
    std::optional<Preparation> reconnected;
    UndoResult result;
};

// A reconnection that could not prepare stops the action there.
bool preparedAgain(const std::optional<Preparation>& reconnected)
{
    // With no reconnection there is nothing that can have failed, so the empty case counts as
    // prepared.
    return !reconnected || reconnected->succeeded();
}

// Built on the first call and kept for the life of the program, so the returned reference stays
// valid in callbacks that run much later.
const WorkTexts& copyTexts()
{
    static const WorkTexts texts{
        QStringLiteral("Copie en cours…"),
        QStringLiteral("Copie arrêtée : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été copié."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation de la copie : elle a pu être "
                       "faite ou non. Vérifiez le planning avant de copier à nouveau."),
        QString()};
    return texts;
}

const WorkTexts& undoTexts()
{
    static const WorkTexts texts{
        QStringLiteral("Annulation de la copie en cours…"),
        QStringLiteral("Annulation arrêtée : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue : rien n'a été supprimé."),
        QStringLiteral("La connexion au serveur a été perdue pendant la validation : les entrées ont pu être "
                       "supprimées ou non. Vérifiez le planning avant de recommencer."),
        QStringLiteral("La copie n'a pas été annulée : des entrées sont modifiées en ce moment sur un autre poste. "
                       "Réessayez plus tard.")};
    return texts;
}

}  // namespace

// Reads the controls into plain values. It belongs on the window's thread; the steps given to the
// worker receive the finished request and touch no widget.
duplication::CopyRequest MainWindow::copyRequest() const
{
    duplication::CopyRequest request;
    request.centre = centreCombo_->currentText().toStdString();
    request.sourceStart = toCalendarDate(sourceStartEdit_->date());
    request.weeks = weekCountEdit_->value();
    request.destinationStart = toCalendarDate(destinationStartEdit_->date());
    request.copies = copyCountEdit_->value();
    return request;
}

// Both buttons stay disabled until settle(), not merely until endWork(), so no second action can
// start while a question is open between two steps.
void MainWindow::beginWork(const QString& progressText)
{
    copyButton_->setEnabled(false);
    undoButton_->setEnabled(false);
    progressText_ = progressText;
    progressDelay_.start();
}

void MainWindow::endWork()
{
    // Stopping the timer first keeps progress from appearing after the work has ended. Work
    // shorter than the delay leaves progressShown_ false, and there is then nothing to hide.
    progressDelay_.stop();
    if (progressShown_) {
        progressShown_ = false;
        dialogs().hideProgress();
    }
}

// Back to waiting: the buttons follow the session, and a close that waited for
// the work goes on.
void MainWindow::settle()
{
    // Both states are read afresh, because the work just ended may have changed them: a
    // reconnection can alter prepared_, and a copy or an undo can alter canUndo(). The close is
    // queued so that it runs after the current callback has returned.
    copyButton_->setEnabled(prepared_);
    undoButton_->setEnabled(worker_->session().canUndo());
    if (closeWhenIdle_)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// A copy takes two trips to the session with a question in between: beginCopy() brings the
// preview, then finishCopy() or abandonCopy() ends what was begun. A failure in the first trip
// goes straight to settle(); the other ways out pass through one of those two functions, which
// settle in their turn.
void MainWindow::onCopyClicked()
{
    if (working())
        return;
    // Captured by value, so the copy, the question and the messages all speak of the same request,
    // whatever the fields hold by then.
    const duplication::CopyRequest request = copyRequest();
    const std::string localCentre = localCentreLabel_->text().toStdString();
    beginWork(copyTexts().progress);
    worker_->run<CopyStart>(
        [request, localCentre](PlanningSession& session) {
            CopyStart start;
            start.reconnected = session.reconnectIfLost();
            if (!preparedAgain(start.reconnected))
                return start;
            // After a reconnection the centre comes from the new preparation, since the label is
            // not refreshed until the callback runs. start is captured by reference, so the second
            // beginCopy() below sees a reconnection made after the first one failed.
            const auto centre = [&] { return start.reconnected ? start.reconnected->localCentre : localCentre; };
            try {
                start.preview = session.beginCopy(request, centre());
            } catch (const db::FbError& error) {
                // One reconnection at most per click: if the session had already reconnected
                // above, a second loss is passed on. An error thrown by the retry also leaves this
                // function, as a handler is not covered by its own try.
                if (!error.connectionLost() || start.reconnected)
                    throw;
                // Found gone at the first exchange, before anything was done
                // (the server restarted since): connect again once.
                start.reconnected = session.reconnectIfLost();
                if (!preparedAgain(start.reconnected))
                    return start;
                start.preview = session.beginCopy(request, centre());
            }
            return start;
        },
        [this, request](const Outcome<CopyStart>& outcome) {
            endWork();
            CopyStart start;
            try {
                // get() throws again here what the session's step threw, which brings the failure
                // to the window's side.
                start = outcome.get();
            } catch (...) {
                showFailure(std::current_exception(), copyTexts());
                settle();
                return;
            }
            // Applied even when the preparation failed, and before the test below, so the window
            // reflects the new state in both cases.
            if (start.reconnected)
                applyPreparation(*start.reconnected, CentreChoice::Keep);
            // A window waiting to close asks no question. abandonCopy() ends in settle(), where
            // the postponed close resumes.
            if (!preparedAgain(start.reconnected) || closeWhenIdle_) {
                abandonCopy();
                return;
            }
            if (start.preview.sourceEntries == 0) {
                dialogs().information(CopyMessages::nothingToCopy(request));
                abandonCopy();
                return;
            }
            if (!dialogs().confirm(CopyMessages::copyQuestion(request, start.preview, today()))) {
                abandonCopy();
                return;
            }
            finishCopy();
        });
}

// Runs once the user has agreed, and relies on the beginCopy() that succeeded just before; the
// session holds what is needed, so no request is passed.
void MainWindow::finishCopy()
{
    // Started anew because endWork() stopped the delay before the question: the time spent reading
    // it does not count as work.
    beginWork(copyTexts().progress);
    worker_->run<std::int64_t>([](PlanningSession& session) { return session.finishCopy(); },
                               [this](const Outcome<std::int64_t>& outcome) {
                                   endWork();
                                   try {
                                       const std::int64_t created = outcome.get();
                                       if (!quitRequested_)
                                           dialogs().information(QStringLiteral("Copie terminée"),
                                                                 CopyMessages::created(created));
                                   } catch (...) {
                                       showFailure(std::current_exception(), copyTexts());
                                   }
                                   settle();
                               });
}

// Has no beginWork(): the buttons are still disabled from onCopyClicked() and no progress is
// wanted. The bool merely gives run() a result type; the outcome is not read, so the window
// settles in either case.
void MainWindow::abandonCopy()
{
    worker_->run<bool>(
        [](PlanningSession& session) {
            session.abandonCopy();
            return true;
        },
        [this](const Outcome<bool>&) { settle(); });
}

void MainWindow::onUndoClicked()
{
    if (working() || !worker_->session().canUndo())
        return;
    // Asked before any work, unlike the copy, because the number of entries is already known to
    // the session.
    if (!dialogs().confirm(CopyMessages::undoQuestion(worker_->session().lastCopyCreated())))
        return;
    beginWork(undoTexts().progress);
    worker_->run<UndoDone>(
        [](PlanningSession& session) {
            UndoDone done;
            done.reconnected = session.reconnectIfLost();
            // If the preparation failed, result keeps its default value, and the callback applies
            // the same test before telling the user about it.
            if (preparedAgain(done.reconnected))
                done.result = session.undoLastCopy();
            return done;
        },
        [this](const Outcome<UndoDone>& outcome) {
            endWork();
            try {
                const UndoDone& done = outcome.get();
                if (done.reconnected)
                    applyPreparation(*done.reconnected, CentreChoice::Keep);
                if (preparedAgain(done.reconnected) && !quitRequested_)
                    dialogs().information(CopyMessages::undone(done.result));
            } catch (...) {
                showFailure(std::current_exception(), undoTexts());
            }
            settle();
        });
}

// Failures say what became of the work. Those the tool has no words for reach
// the default error box with the server's message.
void MainWindow::showFailure(std::exception_ptr error, const WorkTexts& texts)
{
    // While closing, plain stops and unexpected errors are kept quiet. A lost connection, an
    // uncertain commit and a concurrent change with its own text are still told, as they say what
    // became of the planning.
    const bool silent = quitRequested_ || closeWhenIdle_;
    try {
        // Thrown again so that the type picks the message; std::exception stands last because it
        // would catch the more specific types derived from it.
        std::rethrow_exception(error);
    } catch (const StoppedByUser&) {
        if (!silent)
            dialogs().information(texts.stopped);
    } catch (const CommitOutcomeUnknown& lost) {
        dialogs().error(texts.commitUnknown + QLatin1Char('\n') + QString::fromUtf8(lost.what()));
    } catch (const db::FbError& failure) {
        // A concurrent change during an undo gets the undo's own sentence plus the server's
        // message. During a copy that text is empty, so the same error falls through to the
        // default error box.
        if (failure.connectionLost())
            dialogs().error(texts.nothingDone + QLatin1Char('\n') + QString::fromUtf8(failure.what()));
        else if (failure.concurrentChange() && !texts.concurrentChange.isEmpty())
            dialogs().error(texts.concurrentChange + QLatin1Char('\n') + QString::fromUtf8(failure.what()));
        else if (!silent)
            showApplicationError(failure);
    } catch (const std::exception& failure) {
        if (!silent)
            showApplicationError(failure);
    }
}
