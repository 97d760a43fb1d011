/*
 * Holds the progress box back so that short work shows none. begin starts a single-shot timer, and
 * its timeout opens the box with the text and figures last stored. Until then changes are only
 * recorded; afterwards they also go to Dialogs. end finishes the work by stopping the timer and
 * hiding the box.
 */
#include "app/BusyBox.h"

#include "app/Dialogs.h"
#include "engine/model/Progress.h"
#include "engine/texts/RunTexts.h"

#include <QWidget>

namespace {

constexpr int kDelayMs = 500;

}  // namespace

BusyBox::BusyBox(Dialogs& dialogs, QWidget& window, std::function<void()> onStop)
    : QObject(&window), dialogs_(dialogs), window_(window), onStop_(std::move(onStop))
{
    delay_.setSingleShot(true);
    delay_.setInterval(kDelayMs);
    connect(&delay_, &QTimer::timeout, this, [this] {
        shown_ = true;
        dialogs_.showProgress(&window_, text_, onStop_);
        // Progress reported during the delay was only stored, so it is replayed here once the box
        // exists.
        if (toDo_ > 0)
            dialogs_.setProgress(progressText_, done_, toDo_);
    });
}

BusyBox::~BusyBox()
{
    // Covers an owner that goes without calling end; after end it changes nothing.
    end();
}

void BusyBox::begin(const QString& text)
{
    text_ = text;
    work_ = text;
    waitingForTurn_ = false;
    toDo_ = 0;
    // Calling begin again within the delay starts the half second afresh.
    if (!shown_)
        delay_.start();
}

void BusyBox::setWaitingForTurn(bool waiting)
{
    waitingForTurn_ = waiting;
    // work_ keeps the text given to begin, so that it can come back once the wait is over.
    setText(waiting ? RunTexts::waitingForTurn() : work_);
}

void BusyBox::showProgress(const Progress& progress)
{
    const QString work = waitingForTurn_ ? RunTexts::waitingForTurn() : work_;
    setProgress(RunTexts::progressText(work, progress.done, progress.toDo, progress.secondsLeft), progress.done,
                progress.toDo);
}

void BusyBox::setText(const QString& text)
{
    text_ = text;
    if (shown_)
        dialogs_.setProgressText(text);
}

void BusyBox::setProgress(const QString& text, std::int64_t done, std::int64_t toDo)
{
    progressText_ = text;
    done_ = done;
    toDo_ = toDo;
    if (!shown_)
        return;
    if (toDo > 0)
        dialogs_.setProgress(text, done, toDo);
    else
        dialogs_.setProgress(text_, 0, 0);
}

void BusyBox::stopping(const QString& text)
{
    toDo_ = 0;
    if (!shown_) {
        // A stop asked within the delay opens the box at once, and the timer must not open it a
        // second time.
        delay_.stop();
        shown_ = true;
        dialogs_.showProgress(&window_, text_, onStop_);
    }
    dialogs_.showStopping(text);
}

void BusyBox::end()
{
    delay_.stop();
    if (shown_) {
        // Cleared before the call, so that end entered again from hideProgress does not hide
        // twice.
        shown_ = false;
        dialogs_.hideProgress();
    }
}
