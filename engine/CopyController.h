#pragma once

#include "duplication/CopyPreview.h"
#include "engine/control/RunState.h"
#include "engine/control/StartUp.h"
#include "engine/model/Failure.h"
#include "engine/model/Holidays.h"
#include "engine/model/Progress.h"
#include "engine/model/Question.h"
#include "engine/model/RunSummary.h"
#include "engine/model/SessionResults.h"
#include "engine/model/WorkLimits.h"
#include "engine/texts/RunTexts.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class PlanningSession;
class QTimer;
class SessionWorker;
class WorkWatch;
template <typename T>
struct Outcome;
template <typename T>
struct OnLiveConnection;

// The tool's workflow, without any widget: the window calls the named
// operations and shows what the signals bring. Database work runs on the
// worker's thread, one job at a time; every signal comes on the controller's
// own thread. The controller coordinates; each job lives in a room of its
// own (control/, session/).
//
// Start: start() reads the settings, connects and prepares (startUp()):
// ready(), or connectionFailed() when no connection could be made.
//
// "GO": previewCopy() checks the request (checkRequest()) and counts on the
// server what the copy will do: previewReady(), or nothingToCopy() when the
// source weeks hold nothing. The window asks; confirmCopy() makes the copies
// and commits (finishRun(), makeCopies()), and says what became of them
// (verdictOf()): copied(). abandonCopy() forgets the run instead.
//
// "Annuler la copie": undo() marks deleted what the last run created and
// nobody changed since: undone(). "Historique…": readHistory() reads the
// journal of runs (historyRead()); undoRun() takes back one of its runs in
// the same way. A run and an undo wait while another workstation's holds the
// local centre's turn (waitingForTurn()); long work says how far it has got
// (progressed()). The question's run and the run an undo takes back are
// kept in one place (RunState).
//
// Any of these can end in failed(), saying what was and was not done. When
// the connection died since the last action, or is found gone before the
// work did anything, the work connects again once, prepares (reconnected())
// and goes on (onLiveConnection()). "Arrêter": stop() cancels the work
// running. Meanwhile WorkWatch watches it on the server: how far it has
// got, whether a stopped work is being undone, whether its calls get their
// answers; a commit whose answer never comes is settled within the limit,
// without a stop. shutDown() stops it, closes the session and says
// sessionClosed(), within the limits' closeWithin whatever the server does.
class CopyController : public QObject {
    Q_OBJECT
public:
    // settingsFolders: where oltrixq7.conf and oltrixq7.pwd are looked for, in
    // order; the first folder holding oltrixq7.conf provides both. When none
    // does, the defaults apply and the password is read from the first.
    // limits: what the work waits out (the program's own by default).
    explicit CopyController(QStringList settingsFolders, const WorkLimits& limits = {}, QObject* parent = nullptr);
    ~CopyController() override;

    // Where the runs come from, after the workstation's name in the journal
    // (" (ligne de commande)"); before start().
    void setOrigin(std::string origin) { origin_ = std::move(origin); }
    void start();
    void previewCopy(const duplication::CopyRequest& request);
    // choice: Cancel is abandonCopy().
    void confirmCopy(const CopyAnswer& answer = {CopyAnswer::Choice::CopyAll, false});
    void abandonCopy();
    void undo();
    void readHistory();
    // The state of one run of the history, read from the planning for the
    // run the history shows (runStateRead()).
    void readRunState(std::int64_t journalId);
    void undoRun(const RunSummary& run);
    void stop();
    void shutDown();

    bool busy() const { return jobs_ > 0; }
    // Work, a question or a reading still on its way to the server: the
    // program does not wait for them at exit.
    bool callsPending() const;
    // Once every controller is gone: calls of theirs still on their way.
    static bool callsLeftBehind();
    // True once the session is said closed; work may still be stuck on a
    // server that never answers, which the program does not wait for.
    bool closed() const { return closed_; }
    // The run that undo() would take back; empty when there is none.
    const std::optional<RunSummary>& undoableRun() const { return runs_.undoable(); }

signals:
    void ready(const StartUpFindings& found);
    // No connection was made: the settings are invalid, or connecting failed.
    // details: the server's own text, under "Détails".
    void connectionFailed(const QString& message, const QString& details);
    void reconnected(const StartUpFindings& found);
    // holidays: those within the destination span, by the calendar the
    // settings name.
    void previewReady(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const std::vector<Holiday>& holidays);
    void nothingToCopy(const duplication::CopyRequest& request);
    void copied(const CopyResult& result);
    void undone(const UndoResult& result);
    void historyRead(const History& history);
    // How many of that run's entries still stand as it made them; none when
    // it could not be read.
    void runStateRead(std::int64_t journalId, std::optional<std::int64_t> stillAsMade);
    // Another workstation's run or undo holds the local centre's turn: this
    // one waits (true), or it got the turn (false).
    void waitingForTurn(bool waiting);
    // After "Arrêter": the server answers, busy undoing what the work did;
    // the tool waits for it (two minutes at most) instead of cutting the link.
    void serverUndoing();
    // The link no longer answers for the work (its answer lost, or the
    // server silent): the link is cut, and what became of the work is found
    // out on a new connection; its outcome follows.
    void outcomeBeingChecked();
    // How far a copy or an undo has got: entries made (or marked deleted) and
    // entries to make (or mark), read on a second attachment of the tool's
    // own; full once the work is over. toDo 0: no reading can be made.
    void progressed(const Progress& progress);
    void failed(const Failure& failure);
    void busyChanged(bool busy);
    void sessionClosed();

private:
    template <typename Result>
    void run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done);
    void closeSession();
    void undoWith(std::function<UndoResult(PlanningSession&)> work, std::int64_t journalId);
    // Takes in what a reconnection found; false when it could not prepare.
    bool takeReconnection(const std::optional<Preparation>& found);
    void report(const Failure& failure);
    // The result of work on a live connection, once a failure was reported or
    // a reconnection taken in; empty when there is nothing more to do.
    template <typename T>
    std::optional<T> landed(const Outcome<OnLiveConnection<T>>& outcome, const RunTexts::WorkTexts& texts,
                            const std::string& centre);

    // The question asked again after a run found the destination changed:
    // what the question before it counted there.
    std::optional<std::int64_t> askedAgainAfter_;
    QStringList settingsFolders_;
    std::string origin_;
    WorkLimits limits_;
    // The worker goes after the watch, which reaches its running job.
    std::unique_ptr<SessionWorker> worker_;
    std::unique_ptr<WorkWatch> watch_;
    std::string localCentre_;
    RunState runs_;
    HolidayCalendar holidayCalendar_ = HolidayCalendar::Metropole;
    int jobs_ = 0;
    std::uint64_t lastJob_ = 0;
    bool closing_ = false;
    bool closeStarted_ = false;
    bool closed_ = false;
    QTimer* closeDeadline_;
};
