#pragma once

#include "CopyPreview.h"
#include "OutcomeTexts.h"
#include "PlanningSession.h"
#include "ProgressEstimate.h"
#include "Holidays.h"
#include "Question.h"
#include "RunSummary.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QTimer>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class RunMonitor;
class SessionWorker;
template <typename T>
struct Outcome;

// What start-up, or a reconnection, found: the local centre and the other
// centres offered as sources, as far as it got.
struct StartUpFindings {
    bool localCentreFound = false;  // the lookup ran; the centre may be empty text
    QString localCentre;
    QStringList sourceCentres;
    // Why the history of copies cannot be shown; empty when it can.
    QString historyUnavailable;
    // What the settings files should have fixed, though a copy can run.
    QStringList settingsWarnings;
    QString error;  // the reason the steps stopped; empty when all succeeded

    bool succeeded() const { return error.isEmpty(); }
};

// What the user is told when work did not go to its end: first what became
// of the data, then what the user can do about it; the server's own message
// goes under "Détails".
struct Failure {
    enum class Display { Information, Error, ApplicationError };
    Display display = Display::Error;
    QString text;
    // Said even while the program closes: it tells what became of the data.
    bool aboutTheData = false;
    QString details;
};



// The tool's workflow, without any widget: the window calls the named
// operations and shows what the signals bring. Database work runs on the
// worker's thread, one job at a time; every signal comes on the controller's
// own thread.
//
// Start: start() reads the settings, connects and prepares (installs the
// procedure, finds the local centre and the source centres): ready(), or
// connectionFailed() when no connection could be made.
//
// "GO": previewCopy() counts on the server, in the run's transaction, what
// the copy will do: previewReady(), or nothingToCopy() when the source weeks
// hold nothing. The window asks; confirmCopy() declares the tool's context,
// calls the procedure, counts the rows it created and commits: copied().
// abandonCopy() rolls the run back instead.
//
// "Annuler la copie": undo() marks deleted what the last run created and
// nobody changed since: undone(). "Historique…": readHistory() reads the
// journal of runs (historyRead()); undoRun() takes back one of its runs in
// the same way. A run and an undo wait while another workstation's holds the
// local centre's turn (waitingForTurn()).
//
// Any of these can end in failed(), saying what was and was not done. When
// the connection died since the last action, or is found gone before the
// work did anything, the work connects again once, prepares (reconnected())
// and goes on. When the connection goes during a run's commit, a new
// connection finds out whether the copy was made. stop() cancels the work
// running; a server that answers on a connection of its own is left to undo
// it (two minutes at most), one that does not within five seconds has the
// link cut. shutDown() stops it, closes the session and says
// sessionClosed(), within ten seconds whatever the server does.
class CopyController : public QObject {
    Q_OBJECT
public:
    // settingsFolders: where oltrixq7.conf and oltrixq7.pwd are looked for, in
    // order; the first folder holding oltrixq7.conf provides both. When none
    // does, the defaults apply and the password is read from the first.
    explicit CopyController(QStringList settingsFolders, QObject* parent = nullptr);
    // How many runs the history shows at most.
    static constexpr int kHistoryLength = 100;
    ~CopyController() override;

    void start();
    void previewCopy(const duplication::CopyRequest& request);
    // choice: Cancel is abandonCopy().
    void confirmCopy(const CopyAnswer& answer = {CopyAnswer::Choice::CopyAll, false});
    void abandonCopy();
    void undo();
    void readHistory();
    void undoRun(const RunSummary& run);
    void stop();
    void shutDown();

    bool busy() const { return jobs_ > 0; }
    // Work, a question or a reading still on its way to the server: the
    // program does not wait for them at exit.
    bool callsPending() const;
    // True once the session is said closed; work may still be stuck on a
    // server that never answers, which the program does not wait for.
    bool closed() const { return closed_; }
    // The run that undo() would take back; empty when there is none. A failed
    // or stopped run never takes the place of the one before.
    const std::optional<RunSummary>& undoableRun() const { return undoable_; }

signals:
    void ready(const StartUpFindings& found);
    // No connection was made: the settings are invalid, or connecting failed.
    void connectionFailed(const QString& message);
    void reconnected(const StartUpFindings& found);
    // holidays: those within the destination span, by the calendar the
    // settings name.
    void previewReady(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const std::vector<Holiday>& holidays);
    void nothingToCopy(const duplication::CopyRequest& request);
    void copied(const CopyResult& result);
    void undone(const UndoResult& result);
    void historyRead(const History& history);
    // Another workstation's run or undo holds the local centre's turn: this
    // one waits (true), or it got the turn (false).
    void waitingForTurn(bool waiting);
    // After "Arrêter": the server answers, busy undoing what the work did;
    // the tool waits for it (two minutes at most) instead of cutting the link.
    void serverUndoing();
    // How far a copy or an undo has got: entries made (or marked deleted) and
    // entries to make (or mark), read on a second attachment of the tool's
    // own; full once the work is over. toDo 0: no reading can be made.
    void progressed(const Progress& progress);
    void failed(const Failure& failure);
    void busyChanged(bool busy);
    void sessionClosed();

public:
    // Work done on a live connection, and what a reconnection found when one
    // was needed; no result when that reconnection could not prepare.
    template <typename T>
    struct OnLiveConnection {
        std::optional<Preparation> reconnected;
        std::optional<T> result;
    };

private:
    template <typename Result>
    void run(std::function<Result(PlanningSession&)> job, std::function<void(const Outcome<Result>&)> done);
    void closeSession();
    // After "Arrêter": asks the server, on a connection of its own, whether
    // it still answers; cuts the link when it does not.
    void probeServer();
    void cutLink();
    // Shows the progress of the work just started, toDo rows in all, by the
    // rows inserted (a copy) or updated (an undo) so far.
    void watchProgress(std::int64_t toDo, bool updates);
    void onProgressRead(std::int64_t inserted, std::int64_t updated);
    void undoWith(std::function<UndoResult(PlanningSession&)> work, std::int64_t journalId);
    // Takes in what a reconnection found; false when it could not prepare.
    bool takeReconnection(const std::optional<Preparation>& found);
    void report(const Failure& failure);
    // The result of work on a live connection, once a failure was reported or
    // a reconnection taken in; empty when there is nothing more to do.
    template <typename T>
    std::optional<T> landed(const Outcome<OnLiveConnection<T>>& outcome, const OutcomeTexts::WorkTexts& texts,
                            const std::string& centre);

    QStringList settingsFolders_;
    SessionWorker* worker_;
    std::string localCentre_;
    std::optional<RunSummary> undoable_;
    std::optional<duplication::CopyRequest> previewed_;
    std::optional<duplication::CopyPreview> preview_;
    std::vector<Holiday> holidays_;
    HolidayCalendar holidayCalendar_ = HolidayCalendar::Metropole;
    int jobs_ = 0;
    std::uint64_t lastJob_ = 0;
    bool closing_ = false;
    bool closeStarted_ = false;
    bool closed_ = false;
    QTimer stallTimer_;
    // After "Arrêter", while the server answers: the longest wait, and the
    // pause between two questions.
    QTimer stopDeadline_;
    QTimer nextProbe_;
    bool serverAnswered_ = false;
    // Answers meant for a work already over are ignored.
    std::uint64_t stopRound_ = 0;
    // Where the server is, its password scrambled, for the questions.
    ConnectionSettings probeSettings_;
    RunMonitor* monitor_;
    std::optional<ProgressEstimate> estimate_;
    bool watchingUpdates_ = false;
    QTimer closeDeadline_;
};
