// The window's life and what it does with what the controller says: start-up
// and stop, the question before a copy, the outcomes of runs and undos.
#include "app/MainWindow.h"

#include "app/ApplicationErrorBox.h"
#include "app/BusyBox.h"
#include "app/HistoryChoice.h"
#include "engine/CopyController.h"
#include "app/Dialogs.h"
#include "engine/texts/RunTexts.h"
#include "engine/texts/SettingsTexts.h"
#include "app/WindowCentring.h"
#include "app/WindowTexts.h"
#include "app/WorkFocus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPushButton>

// Members are built in the order the header declares them, which the initialisers rely on: form_
// reads options_, as the options parameter has been moved from by then, and focus_ takes a button
// that form_ has created. Moving form_ below focus_ in the header would hand over a pointer not
// yet set.
MainWindow::MainWindow(CopyController& controller, Dialogs& dialogs, WindowOptions options, QWidget* parent)
    : QWidget(parent), controller_(controller), dialogs_(dialogs), options_(std::move(options)),
      busyBox_(new BusyBox(dialogs, *this, [this] { stopWork(); })),
      form_(*this, dialogs, options_.today, options_.screenDpi), focus_(*this, *form_.copyButton),
      centring_(new WindowCentring(*this))
{
    connectSignals();
    connectController();
    // The state is still Starting here, so this leaves the three buttons disabled until onReady().
    updateControls();
}

MainWindow::~MainWindow() = default;

// Whatever escapes a handler reaches the default error box.
void MainWindow::connectSignals()
{
    form_.followRules();
    // Turns a member function into a slot that calls it inside runGuarded(). The controller's
    // signals are connected without this wrapper.
    auto guarded = [this](void (MainWindow::*slot)()) {
        return [this, slot] { runGuarded(dialogs_, [&] { (this->*slot)(); }); };
    };
    connect(form_.undoButton, &QPushButton::clicked, this, guarded(&MainWindow::onUndoClicked));
    connect(form_.copyButton, &QPushButton::clicked, this, guarded(&MainWindow::onCopyClicked));
    connect(form_.historyButton, &QPushButton::clicked, this, guarded(&MainWindow::onHistoryClicked));
}

void MainWindow::connectController()
{
    connect(&controller_, &CopyController::ready, this, &MainWindow::onReady);
    connect(&controller_, &CopyController::connectionFailed, this, &MainWindow::onConnectionFailed);
    connect(&controller_, &CopyController::reconnected, this, &MainWindow::showFindings);
    connect(&controller_, &CopyController::previewReady, this, &MainWindow::onPreviewReady);
    // endWorkSaying() is silent for Quitting alone. The extra test here drops the message while
    // the window is closing too, whereas a copy or undo that completes during Closing is still
    // reported, since data has changed.
    connect(&controller_, &CopyController::nothingToCopy, this, [this](const duplication::CopyRequest& request) {
        endWorkSaying([&] {
            if (!ending())
                dialogs_.information(RunTexts::nothingToCopy(request));
        });
    });
    connect(&controller_, &CopyController::copied, this, [this](const CopyResult& result) {
        endWorkSaying([&] { dialogs_.information(WindowTexts::copyDone(), RunTexts::created(result)); });
    });
    connect(&controller_, &CopyController::undone, this, [this](const UndoResult& result) {
        endWorkSaying([&] { dialogs_.information(RunTexts::undone(result)); });
    });
    connect(&controller_, &CopyController::historyRead, this, &MainWindow::onHistoryRead);
    connect(&controller_, &CopyController::waitingForTurn, this, &MainWindow::onWaitingForTurn);
    connect(&controller_, &CopyController::serverUndoing, this, &MainWindow::onServerUndoing);
    connect(&controller_, &CopyController::outcomeBeingChecked, this, [this] {
        if (working())
            busyBox_->stopping(WindowTexts::outcomeBeingChecked(state_ == State::Undoing));
    });
    connect(&controller_, &CopyController::progressed, this, &MainWindow::onProgressed);
    connect(&controller_, &CopyController::failed, this,
            [this](const Failure& failure) { endWorkSaying([&] { showFailure(dialogs_, failure); }); });
    connect(&controller_, &CopyController::sessionClosed, this, &MainWindow::onSessionClosed);
}

void MainWindow::setState(State state)
{
    state_ = state;
    updateControls();
}

void MainWindow::updateControls()
{
    // The undoable run is read from the controller at each call, so a state change is also what
    // brings the undo button up to date: after a first copy, the return to Ready enables it.
    form_.enableButtons(state_ == State::Ready, controller_.undoableRun(), historyUnavailable_);
}

bool MainWindow::working() const
{
    // Asking is not counted as work: nothing runs while the question is open, so stopWork()
    // ignores a stop then.
    return state_ == State::Preparing || state_ == State::Copying || state_ == State::Undoing ||
           state_ == State::ReadingHistory || state_ == State::Stopping;
}

bool MainWindow::ending() const
{
    return state_ == State::Closing || state_ == State::Quitting || state_ == State::Closed;
}

void MainWindow::onReady(const StartUpFindings& found)
{
    if (ending())
        return;
    showFindings(found);
    // The preparation's error shows before the window does.
    if (!found.succeeded())
        dialogs_.error(RunTexts::error(found.error));
    // Tested again because events are still handled while a dialog is open: a quit request may
    // have changed the state since the test above. The same holds after the other dialogs in this
    // class.
    if (ending())
        return;
    // The list has to be filled by showFindings() first, since this picks its first item.
    if (found.succeeded())
        form_.chooseLocalCentre();
    setState(found.succeeded() ? State::Ready : State::Unprepared);
    centring_->centre();
    show();
    if (!found.settingsWarnings.isEmpty() && !ending())
        dialogs_.warning(SettingsTexts::settingsToFix(found.settingsWarnings));
}

void MainWindow::onConnectionFailed(const QString& message, const QString& details)
{
    // The window is never shown: the program ends once the session is closed.
    if (!ending())
        dialogs_.error(message, details);
    // Quitting must not be replaced by Closing, or endWorkSaying() would start to show messages
    // again.
    if (state_ != State::Quitting)
        setState(State::Closing);
    // If a quit request closed the error box, quitAsRequested() has already called shutDown(), and
    // this is a second call.
    controller_.shutDown();
}

void MainWindow::showFindings(const StartUpFindings& found)
{
    // Runs at start-up and after each reconnection. An empty text clears an earlier reason, so the
    // history button works again. The state is not touched, and when no local centre was found the
    // centres already listed stay.
    historyUnavailable_ = found.historyUnavailable;
    updateControls();
    if (found.localCentreFound)
        form_.showCentres(found.localCentre, found.sourceCentres);
}

void MainWindow::onSessionClosed()
{
    // Closed comes first: from here on closeEvent() accepts a close instead of ignoring it.
    setState(State::Closed);
    hide();
    emit finished();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (state_ == State::Closed) {
        event->accept();
        return;
    }
    // The window goes once the session is closed.
    event->ignore();
    if (ending() || state_ == State::Starting)
        return;
    // Only a preview, a copy or an undo is worth a question; reading the history, or work already
    // stopping, is given up without one. If the work ends while the question is open, a yes still
    // closes the window from Ready.
    if ((state_ == State::Preparing || state_ == State::Copying || state_ == State::Undoing) &&
        !dialogs_.confirm(Question::plain(state_ == State::Undoing ? WindowTexts::stopAndCloseUndo()
                                                                   : WindowTexts::stopAndCloseCopy())))
        return;
    if (ending())
        return;
    setState(State::Closing);
    controller_.shutDown();
}

void MainWindow::quitAsRequested()
{
    // Closing is let through on purpose: a quit that arrives during an ordinary close turns it
    // into a silent one.
    if (state_ == State::Quitting || state_ == State::Closed)
        return;
    // Set before the dialogs are closed, so that the handlers they return to find ending() true
    // and start nothing new.
    setState(State::Quitting);
    // Open dialogs close as with Escape; the handlers behind them go on.
    closeOpenDialogs(this);
    controller_.shutDown();
}

void MainWindow::beginWork(State state, const QString& progressText)
{
    // Parked before setState() disables the three buttons, because Qt moves the focus off a widget
    // that becomes disabled. endWork() gives it back.
    focus_.park({form_.copyButton, form_.undoButton, form_.historyButton});
    setState(state);
    busyBox_->begin(progressText);
}

void MainWindow::stopWork()
{
    // A second press while stopping does nothing. The state stays Stopping until the controller
    // reports how the work ended.
    if (!working() || state_ == State::Stopping)
        return;
    setState(State::Stopping);
    busyBox_->stopping(WindowTexts::stopping());
    controller_.stop();
}

void MainWindow::endWorkSaying(const std::function<void()>& say)
{
    // The box goes before the message so that the two are never up together. The state is still
    // that of the work while the message shows, so the buttons stay disabled until it is
    // dismissed. endWork() then calls end() once more, which has to be harmless.
    busyBox_->end();
    if (state_ != State::Quitting)
        say();
    endWork();
}

void MainWindow::endWork()
{
    busyBox_->end();
    if (ending())
        return;
    // Ready comes before giveBack(), as a disabled button cannot take the focus.
    setState(State::Ready);
    focus_.giveBack();
}

void MainWindow::onCopyClicked()
{
    if (state_ != State::Ready)
        return;
    // Names the button that endWork() returns the focus to. It is noted once for the whole chain:
    // preview, question and copy.
    focus_.startedBy(form_.copyButton);
    beginWork(State::Preparing, WindowTexts::preparingCopy());
    controller_.previewCopy(form_.request());
}

void MainWindow::onPreviewReady(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                                const std::vector<Holiday>& holidays)
{
    busyBox_->end();
    if (ending())
        return;
    // Keeps the buttons disabled while the question is open, though no work is running.
    setState(State::Asking);
    const CopyAnswer answer =
        dialogs_.askCopy(RunTexts::copyQuestion(request, preview, options_.today(), holidays, form_.localCentre()));
    if (ending())
        return;
    if (answer.choice == CopyAnswer::Choice::Cancel) {
        // The controller has a prepared copy waiting for confirmCopy() or this call; one of them
        // must follow unless the window is ending.
        controller_.abandonCopy();
        endWork();
        return;
    }
    beginWork(State::Copying, RunTexts::copyTexts().progress);
    controller_.confirmCopy(answer);
}

void MainWindow::onUndoClicked()
{
    const auto& run = controller_.undoableRun();
    if (state_ != State::Ready || !run)
        return;
    // The state remains Ready while this question is open, unlike the question before a copy, so
    // it is tested again: a close or quit meanwhile must not start an undo.
    if (!dialogs_.confirm(RunTexts::undoQuestion(*run)) || state_ != State::Ready)
        return;
    focus_.startedBy(form_.undoButton);
    beginWork(State::Undoing, RunTexts::undoTexts().progress);
    controller_.undo();
}

void MainWindow::onHistoryClicked()
{
    if (state_ != State::Ready)
        return;
    focus_.startedBy(form_.historyButton);
    // A reason already known is shown at once, without going to the controller.
    if (!historyUnavailable_.isEmpty()) {
        dialogs_.information(historyUnavailable_);
        return;
    }
    beginWork(State::ReadingHistory, RunTexts::historyTexts().progress);
    controller_.readHistory();
}

void MainWindow::onHistoryRead(const History& history)
{
    busyBox_->end();
    if (ending())
        return;
    if (!history.journal.available()) {
        // Kept before endWork(), whose state change puts the reason on the button's tooltip; the
        // next click then answers from it.
        historyUnavailable_ = RunTexts::historyUnavailable(history.journal);
        dialogs_.information(historyUnavailable_);
        endWork();
        return;
    }
    setState(State::Asking);
    // The callback lets the chooser learn that the window is ending while its own dialogs are
    // open. No value means that no run was picked, and the window just waits again.
    const std::optional<RunSummary> run = chooseRunToUndo(dialogs_, history, controller_, [this] { return ending(); });
    if (ending())
        return;
    if (!run) {
        endWork();
        return;
    }
    beginWork(State::Undoing, RunTexts::undoTexts().progress);
    controller_.undoRun(*run);
}

void MainWindow::onWaitingForTurn(bool waiting)
{
    // A late report must not replace the stopping text once the user has asked to stop.
    if (state_ == State::Copying || state_ == State::Undoing)
        busyBox_->setWaitingForTurn(waiting);
}

void MainWindow::onProgressed(const Progress& progress)
{
    // While the counts before the question run, and while stopping, the box
    // keeps its busy indicator.
    if (state_ == State::Copying || state_ == State::Undoing)
        busyBox_->showProgress(progress);
}

void MainWindow::onServerUndoing()
{
    if (state_ == State::Stopping)
        busyBox_->stopping(WindowTexts::serverUndoing());
}
