// The window's life and what it does with what the controller says: start-up
// and stop, the question before a copy, the outcomes of runs and undos, the
// rules that tie the date fields together.
#include "MainWindow.h"

#include "ApplicationErrorBox.h"
#include "BusyBox.h"
#include "CopyController.h"
#include "CountEdit.h"
#include "DateEdit.h"
#include "Dialogs.h"
#include "OutcomeTexts.h"
#include "PeriodRules.h"
#include "PlanningSession.h"
#include "WindowCentring.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace {

// An invalid QDate gives 0, 0, 0.
db::CalendarDate toCalendarDate(const QDate& date)
{
    return {date.year(), date.month(), date.day()};
}

}  // namespace

// Members are built in the order the class declares them: form_ reads options_, so options_ must
// stay declared before it. The busy box gets stopWork() as the action of its stop button.
MainWindow::MainWindow(CopyController& controller, Dialogs& dialogs, WindowOptions options, QWidget* parent)
    : QWidget(parent), controller_(controller), dialogs_(dialogs), options_(std::move(options)),
      busyBox_(new BusyBox(dialogs, *this, [this] { stopWork(); })),
      form_(*this, dialogs, options_.today, options_.screenDpi), centring_(new WindowCentring(*this))
{
    connectSignals();
    connectController();
    updateControls();
}

MainWindow::~MainWindow() = default;

// Attached only once every control holds its initial value, so that no rule
// runs while the window is built. Whatever escapes a handler reaches the
// default error box.
void MainWindow::connectSignals()
{
    // Wraps a slot in a callback that runs it inside runGuarded(). The controller's signals,
    // connected in connectController(), do not pass through it.
    auto guarded = [this](void (MainWindow::*slot)()) { return [this, slot] { runGuarded(dialogs_, [&] { (this->*slot)(); }); }; };
    connect(form_.sourceStartEdit, &DateEdit::changed, this, guarded(&MainWindow::onSourceChanged));
    connect(form_.weekCountEdit, &CountEdit::changed, this, guarded(&MainWindow::onSourceChanged));
    // The copies' span depends on the weeks too.
    connect(form_.weekCountEdit, &CountEdit::changed, this, guarded(&MainWindow::updateDestinationEnd));
    connect(form_.destinationStartEdit, &DateEdit::changed, this, guarded(&MainWindow::onDestinationChanged));
    connect(form_.copyCountEdit, &CountEdit::changed, this, guarded(&MainWindow::onDestinationChanged));
    connect(form_.undoButton, &QPushButton::clicked, this, guarded(&MainWindow::onUndoClicked));
    connect(form_.copyButton, &QPushButton::clicked, this, guarded(&MainWindow::onCopyClicked));
    connect(form_.historyButton, &QPushButton::clicked, this, guarded(&MainWindow::onHistoryClicked));
}


void MainWindow::connectController()
{
    connect(&controller_, &CopyController::ready, this, &MainWindow::onReady);
    connect(&controller_, &CopyController::connectionFailed, this, &MainWindow::onConnectionFailed);
    // A reconnection only refreshes what was found and leaves the state alone, so work going on
    // keeps its state and its busy box.
    connect(&controller_, &CopyController::reconnected, this, &MainWindow::showFindings);
    connect(&controller_, &CopyController::previewReady, this, &MainWindow::onPreviewReady);
    connect(&controller_, &CopyController::nothingToCopy, this, &MainWindow::onNothingToCopy);
    connect(&controller_, &CopyController::copied, this, &MainWindow::onCopied);
    connect(&controller_, &CopyController::undone, this, &MainWindow::onUndone);
    connect(&controller_, &CopyController::historyRead, this, &MainWindow::onHistoryRead);
    connect(&controller_, &CopyController::waitingForTurn, this, &MainWindow::onWaitingForTurn);
    connect(&controller_, &CopyController::serverUndoing, this, &MainWindow::onServerUndoing);
    connect(&controller_, &CopyController::progressed, this, &MainWindow::onProgressed);
    connect(&controller_, &CopyController::failed, this, &MainWindow::onFailed);
    connect(&controller_, &CopyController::sessionClosed, this, &MainWindow::onSessionClosed);
}

void MainWindow::start()
{
    controller_.start();
}

void MainWindow::setState(State state)
{
    state_ = state;
    updateControls();
}

void MainWindow::updateControls()
{
    const bool ready = state_ == State::Ready;
    // Read again at each state change, so a run just copied or taken back shows on the undo button
    // as soon as endWork() returns to Ready.
    const auto& run = controller_.undoableRun();
    form_.copyButton->setEnabled(ready);
    form_.undoButton->setEnabled(ready && run.has_value());
    form_.historyButton->setEnabled(ready);
    form_.historyButton->setToolTip(historyUnavailable_);
    // The question names the run it takes back; so does the button.
    form_.undoButton->setToolTip(run ? OutcomeTexts::undoQuestion(*run).text : QString());
}

// Asking is left out: a question is on screen then, and there is no work to stop.
bool MainWindow::working() const
{
    return state_ == State::Preparing || state_ == State::Copying || state_ == State::Undoing ||
           state_ == State::ReadingHistory || state_ == State::Stopping;
}

// A close or quit request can arrive while a dialog is open, so handlers test this again after a
// dialog returns, before they change the state or start work.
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
        dialogs_.error(QStringLiteral("Erreur : ") + found.error);
    // The error dialog may have been open when the program was told to quit; going on would show a
    // window that is ending and overwrite its state.
    if (ending())
        return;
    if (found.succeeded()) {
        // showFindings() put back the text shown before the items changed, so the first item is
        // now chosen explicitly, in the list and in the edit text.
        form_.centreCombo->setCurrentIndex(0);
        form_.centreCombo->setEditText(form_.centreCombo->itemText(0));
    }
    // A failed preparation still shows the window, but with the copy, undo and history buttons
    // disabled.
    setState(found.succeeded() ? State::Ready : State::Unprepared);
    centring_->centre();
    show();
    if (!found.settingsWarnings.isEmpty() && !ending())
        dialogs_.information(OutcomeTexts::settingsToFix(found.settingsWarnings));
}

void MainWindow::onConnectionFailed(const QString& message)
{
    // The window is never shown: the program ends once the session is closed.
    if (!ending())
        dialogs_.error(message);
    // Quitting must not fall back to Closing, because outcomes are still announced while Closing
    // and silenced while Quitting.
    if (state_ != State::Quitting)
        setState(State::Closing);
    controller_.shutDown();
}

// After a reconnection the centre the user chose stays: the items change, the
// text shown stays until an item is selected.
void MainWindow::showFindings(const StartUpFindings& found)
{
    // Stored before the test below, so the history button's tooltip is right even when no local
    // centre was found.
    historyUnavailable_ = found.historyUnavailable;
    updateControls();
    if (!found.localCentreFound)
        return;
    form_.showLocalCentre(found.localCentre);
    // Clearing the box and adding its first item both change the edit text, so it is saved first
    // and put back last.
    const QString shown = form_.centreCombo->currentText();
    form_.centreCombo->clear();
    form_.centreCombo->addItem(found.localCentre);
    form_.centreCombo->addItems(found.sourceCentres);
    form_.centreCombo->setEditText(shown);
}

void MainWindow::onSessionClosed()
{
    // Set before anyone hears finished(), so that a later close event is accepted instead of being
    // held back.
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
    // A close request is dropped while starting or already ending; quitAsRequested() can still end
    // the program during start-up.
    if (ending() || state_ == State::Starting)
        return;
    // Only a copy, its preparation or an undo is worth a question. Reading the history, or work
    // already stopping, closes at once.
    if ((state_ == State::Preparing || state_ == State::Copying || state_ == State::Undoing) &&
        !dialogs_.confirm(Question::plain(state_ == State::Undoing
                                              ? QStringLiteral("Une annulation est en cours. L'arrêter et fermer ?")
                                              : QStringLiteral("Une copie est en cours. L'arrêter et fermer ?"))))
        return;
    // A quit request may have come while the question was open; without this test Closing would
    // replace Quitting and the silence would be lost.
    if (ending())
        return;
    setState(State::Closing);
    controller_.shutDown();
}

void MainWindow::quitAsRequested()
{
    // A window already Closing goes on to Quitting, so shutDown() can be called a second time.
    if (state_ == State::Quitting || state_ == State::Closed)
        return;
    // Set before the dialogs close, so that the handlers waiting behind them find ending() true
    // and start nothing new.
    setState(State::Quitting);
    // Open dialogs close as with Escape; the handlers behind them go on.
    for (int i = 0; i < 8; ++i) {
        // Closing one dialog can uncover another beneath it, hence the loop; its limit keeps a
        // dialog that stays open from holding up the shutdown.
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        modal->close();
    }
    controller_.shutDown();
}

// Takes the values as the controls stand now. The centre is the text shown, which may have been
// typed and match no item.
duplication::CopyRequest MainWindow::copyRequest() const
{
    duplication::CopyRequest request;
    request.centre = form_.centreCombo->currentText().toStdString();
    request.sourceStart = toCalendarDate(form_.sourceStartEdit->date());
    request.weeks = form_.weekCountEdit->value();
    request.destinationStart = toCalendarDate(form_.destinationStartEdit->date());
    request.copies = form_.copyCountEdit->value();
    return request;
}

void MainWindow::beginWork(State state, const QString& progressText)
{
    // The button is about to be disabled: the focus waits on the window
    // rather than moving on to the centre box and selecting its text.
    if (QWidget* focus = focusWidget();
        focus == form_.copyButton || focus == form_.undoButton || focus == form_.historyButton)
        setFocus(Qt::OtherFocusReason);
    setState(state);
    // Kept so that onWaitingForTurn() can put this text back once the wait is over. The flag is
    // cleared because a wait from earlier work says nothing about this one.
    workText_ = progressText;
    waitingForTurn_ = false;
    busyBox_->begin(progressText);
}

// A second press does nothing. The state stays Stopping until the controller reports an outcome,
// whose handler calls endWork().
void MainWindow::stopWork()
{
    if (!working() || state_ == State::Stopping)
        return;
    setState(State::Stopping);
    busyBox_->stopping(QStringLiteral("Arrêt en cours…"));
    controller_.stop();
}

void MainWindow::endWork()
{
    // Outcome handlers have already ended the box before showing their message, so end() is often
    // called twice for the same work.
    busyBox_->end();
    if (ending())
        return;
    setState(State::Ready);
    // The starting button may now be disabled: after an undo that leaves no run to take back, the
    // undo button is, and the focus goes to the copy button.
    QPushButton* back = startedBy_ && startedBy_->isEnabled() ? startedBy_ : form_.copyButton;
    if (!back->isEnabled())
        return;
    // The busy box took the activation when it showed and does not give it
    // back when it hides; the window asks for it again, its button first.
    back->setFocus(Qt::OtherFocusReason);
    if (isVisible() && QApplication::activeWindow() != this)
        activateWindow();
}

void MainWindow::onCopyClicked()
{
    if (state_ != State::Ready)
        return;
    startedBy_ = form_.copyButton;
    beginWork(State::Preparing, QStringLiteral("Préparation de la copie…"));
    // The answer comes later as a signal: onPreviewReady(), onNothingToCopy() or onFailed(). The
    // state is set first so that a second click finds it no longer Ready.
    controller_.previewCopy(copyRequest());
}

// Second step of a copy: the busy box gives way to the question, then the state goes from Asking
// to Copying, or back to Ready on Cancel. The question is built from the request handed back, not
// from the fields, which updateControls() leaves enabled.
void MainWindow::onPreviewReady(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                                const std::vector<Holiday>& holidays)
{
    busyBox_->end();
    if (ending())
        return;
    setState(State::Asking);
    const CopyAnswer answer = dialogs_.askCopy(OutcomeTexts::copyQuestion(request, preview, options_.today(), holidays));
    // Whoever began the ending has already called shutDown(), so the controller is told nothing
    // more, not even that the copy is abandoned.
    if (ending())
        return;
    if (answer.choice == CopyAnswer::Choice::Cancel) {
        // The controller is waiting with a prepared copy and has to hear that it will not be
        // confirmed.
        controller_.abandonCopy();
        endWork();
        return;
    }
    beginWork(State::Copying, OutcomeTexts::copyTexts().progress);
    controller_.confirmCopy(answer);
}

void MainWindow::onNothingToCopy(const duplication::CopyRequest& request)
{
    busyBox_->end();
    if (!ending())
        dialogs_.information(OutcomeTexts::nothingToCopy(request));
    endWork();
}

void MainWindow::onCopied(const CopyResult& result)
{
    busyBox_->end();
    // Tests Quitting rather than ending(): a copy that finished although the user asked to stop or
    // close is still announced.
    if (state_ != State::Quitting)
        dialogs_.information(QStringLiteral("Copie terminée"), OutcomeTexts::created(result));
    endWork();
}

void MainWindow::onUndoClicked()
{
    const auto& run = controller_.undoableRun();
    if (state_ != State::Ready || !run)
        return;
    // The state stays Ready during this question, so it is tested again afterwards: a quit request
    // closes the dialog and must not be followed by an undo.
    if (!dialogs_.confirm(OutcomeTexts::undoQuestion(*run)) || state_ != State::Ready)
        return;
    startedBy_ = form_.undoButton;
    beginWork(State::Undoing, OutcomeTexts::undoTexts().progress);
    controller_.undo();
}

void MainWindow::onHistoryClicked()
{
    if (state_ != State::Ready)
        return;
    startedBy_ = form_.historyButton;
    // A reason already known is shown at once, without asking the controller.
    if (!historyUnavailable_.isEmpty()) {
        dialogs_.information(historyUnavailable_);
        return;
    }
    beginWork(State::ReadingHistory, OutcomeTexts::historyTexts().progress);
    controller_.readHistory();
}

void MainWindow::onHistoryRead(const History& history)
{
    busyBox_->end();
    if (ending())
        return;
    if (!history.journal.available()) {
        // Remembered for later clicks and for the tooltip, which endWork() refreshes; the next
        // showFindings() replaces it.
        historyUnavailable_ = OutcomeTexts::historyUnavailable(history.journal);
        dialogs_.information(historyUnavailable_);
        endWork();
        return;
    }
    // Asking lasts through both dialogs, the list and the confirmation, so no button becomes
    // enabled between them.
    setState(State::Asking);
    const std::optional<int> chosen = dialogs_.showHistory(OutcomeTexts::historyTable(history));
    if (ending())
        return;
    // The row is used directly as an index into entries, row 2 being entries[2], so historyTable()
    // has to keep their order. No row, or one out of range, counts as closing the list.
    if (!chosen || *chosen < 0 || static_cast<std::size_t>(*chosen) >= history.entries.size()) {
        endWork();
        return;
    }
    const RunSummary run = RunSummary::fromJournal(history.entries[static_cast<std::size_t>(*chosen)]);
    if (!dialogs_.confirm(OutcomeTexts::undoQuestion(run)) || ending()) {
        if (!ending())
            endWork();
        return;
    }
    // startedBy_ still names the history button, so the focus returns there after this undo.
    beginWork(State::Undoing, OutcomeTexts::undoTexts().progress);
    controller_.undoRun(run);
}

void MainWindow::onWaitingForTurn(bool waiting)
{
    // Recorded in whatever state it arrives, but shown only while copying or undoing, so that the
    // text about stopping is not overwritten.
    waitingForTurn_ = waiting;
    if (state_ == State::Copying || state_ == State::Undoing)
        busyBox_->setText(waiting ? OutcomeTexts::waitingForTurn() : workText_);
}

void MainWindow::onProgressed(const Progress& progress)
{
    // While the counts before the question run, and while stopping, the box
    // keeps its busy indicator.
    if (state_ != State::Copying && state_ != State::Undoing)
        return;
    // Progress may arrive during a wait; the waiting text then stays in front of the counts
    // instead of the normal one.
    const QString work = waitingForTurn_ ? OutcomeTexts::waitingForTurn() : workText_;
    busyBox_->setProgress(OutcomeTexts::progressText(work, progress.done, progress.toDo, progress.secondsLeft),
                          progress.done, progress.toDo);
}

void MainWindow::onServerUndoing()
{
    // Matters only after a stop request: it tells the user why stopping takes time. In other
    // states the box keeps its text.
    if (state_ == State::Stopping)
        busyBox_->stopping(QStringLiteral("Arrêt en cours : le serveur défait ce qui a été fait…"));
}

void MainWindow::onUndone(const UndoResult& result)
{
    busyBox_->end();
    if (state_ != State::Quitting)
        dialogs_.information(OutcomeTexts::undone(result));
    endWork();
}

// Ends any work that failed. A display that is neither Information nor Error falls through to the
// application's error box. While Quitting nothing is shown, but the busy box still goes.
void MainWindow::onFailed(const Failure& failure)
{
    busyBox_->end();
    if (state_ != State::Quitting) {
        if (failure.display == Failure::Display::Information)
            dialogs_.information(failure.text);
        else if (failure.display == Failure::Display::Error)
            dialogs_.error(failure.text, failure.details);
        else
            showApplicationError(dialogs_, failure.text, failure.details);
    }
    endWork();
}

// Runs when the source start or the week count changes. It also proposes a new destination start,
// replacing one the user had picked.
void MainWindow::onSourceChanged()
{
    const QDate today = options_.today();
    form_.sourceEndEdit->setDate(PeriodRules::periodEnd(form_.sourceStartEdit->date(), form_.weekCountEdit->value()));
    // From today to the proposal: each change of the field runs the
    // destination rule, so that its end and label follow the last one.
    form_.destinationStartEdit->setDate(today);
    form_.destinationStartEdit->setDate(PeriodRules::proposedDestinationStart(form_.sourceStartEdit->date(), today));
}

// The red label is only a hint: a source starting on a Monday with a destination on a Tuesday
// turns it red, yet the copy button stays enabled.
void MainWindow::onDestinationChanged()
{
    const bool sameWeekday = PeriodRules::sameWeekday(form_.sourceStartEdit->date(), form_.destinationStartEdit->date());
    QPalette palette = form_.destinationStartLabel->palette();
    palette.setColor(QPalette::WindowText, sameWeekday ? QColor(0, 0, 0) : QColor(255, 0, 0));
    form_.destinationStartLabel->setPalette(palette);
    updateDestinationEnd();
}

// The last day of the last copy, the day the question names.
void MainWindow::updateDestinationEnd()
{
    // Three fields feed this date, so a change in each must lead here: the week count directly,
    // the destination start and the number of copies through onDestinationChanged().
    form_.destinationEndEdit->setDate(PeriodRules::destinationEnd(
        form_.destinationStartEdit->date(), form_.weekCountEdit->value(), form_.copyCountEdit->value()));
}
