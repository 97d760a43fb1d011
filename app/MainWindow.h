#pragma once

#include "app/PlanningForm.h"
#include "app/WorkFocus.h"
#include "engine/CopyController.h"

#include <QDate>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class BusyBox;
class CopyController;
class Dialogs;
class WindowCentring;
class QPushButton;
struct CopyResult;
struct Failure;
struct Holiday;
struct StartUpFindings;
struct UndoResult;
struct History;
struct Progress;

namespace duplication {
struct CopyRequest;
struct CopyPreview;
}  // namespace duplication

// What the window takes from its surroundings.
struct WindowOptions {
    // Today's date, read whenever a rule needs it.
    std::function<QDate()> today = &QDate::currentDate;
    // The screen's resolution in dots per inch; 0: the primary screen's own.
    double screenDpi = 0;
};

// The tool's one window. The "Source" area picks a centre and a period of
// whole weeks, the "Destination" area where its first copy starts and how many
// copies follow; "GO" asks the controller what the copy will do, asks the
// user and has it copy; "Annuler la copie" takes the last copy back;
// "Historique…" lists the runs of the local centre, any of which can be
// taken back. The
// window holds widgets and their wiring only: the work and what is said of
// its outcomes come from the controller. Controls keep their historical object
// names (eSrcDebut, btnCopy, …) for automation and accessibility tools.
class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Every control's enabled state follows from this, in updateControls().
    enum class State {
        Starting,    // the controller connects; the window is not shown yet
        Unprepared,  // connected, but the preparation failed: GO stays disabled
        Ready,
        Preparing,  // the counts before the question run
        Asking,     // the question before a copy is on screen
        Copying,
        Undoing,
        ReadingHistory,
        Stopping,  // "Arrêter" was pressed: the work stops
        Closing,   // the user closed the window: the session closes first
        Quitting,  // ending on a termination signal: nothing more is said
        Closed,    // the session is closed
    };

    MainWindow(CopyController& controller, Dialogs& dialogs, WindowOptions options = {}, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Starts the controller; the window appears once it is ready, or never
    // when no connection could be made.
    void start() { controller_.start(); }
    State state() const { return state_; }
    // Layout scale: 1 at 96 dots per inch.
    double layoutScale() const { return form_.scale(); }

public slots:
    // Ends the program as the close box does, without asking anything: a
    // running copy is stopped, open dialogs are closed (a question answers
    // "Annuler"). Termination signals come here.
    void quitAsRequested();

signals:
    // The session is closed: the program may end.
    void finished();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void onCopyClicked();
    void onUndoClicked();
    void onHistoryClicked();

private:
    void connectSignals();

    // What the controller says.
    void connectController();
    void onReady(const StartUpFindings& found);
    void onConnectionFailed(const QString& message, const QString& details);
    void showFindings(const StartUpFindings& found);
    void onPreviewReady(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                        const std::vector<Holiday>& holidays);
    void onHistoryRead(const History& history);
    void onWaitingForTurn(bool waiting);
    void onServerUndoing();
    void onProgressed(const Progress& progress);
    void onSessionClosed();

    void setState(State state);
    void updateControls();
    bool ending() const;
    bool working() const;
    void beginWork(State state, const QString& progressText);
    void stopWork();
    // Back to waiting, unless the window is closing; the focus goes back to
    // the button that started the work.
    void endWork();
    // The work ended: the box goes, what it did is said (unless the program
    // quits), and the window waits again.
    void endWorkSaying(const std::function<void()>& say);

    CopyController& controller_;
    Dialogs& dialogs_;
    WindowOptions options_;
    State state_ = State::Starting;
    BusyBox* busyBox_ = nullptr;
    // Why the history cannot be shown; empty when it can.
    QString historyUnavailable_;
    PlanningForm form_;
    WorkFocus focus_;
    WindowCentring* centring_;
};
