/*
 * Follows a stop until the work ends, with three single-shot timers and repeated questions to the
 * server. begin starts the silence and deadline timers and asks at once; each answer then cuts the
 * link, reports the answer lost or plans the next question. The end of the work stops the timers
 * and changes the round, so that late answers are dropped.
 */
#include "engine/control/StopEscalation.h"

#include "engine/control/ServerProbe.h"

StopEscalation::StopEscalation(std::function<bool()> workRunning, std::function<long long()> attachment,
                               QObject* parent)
    : QObject(parent), workRunning_(std::move(workRunning)), attachment_(std::move(attachment))
{
    silence_.setSingleShot(true);
    silence_.setInterval(kSilenceMs);
    connect(&silence_, &QTimer::timeout, this, [this] {
        // A server still undoing answers a question of its own; closing cuts.
        if (workRunning_() && (closing_ || !serverAnswered_))
            cut();
    });
    deadline_.setSingleShot(true);
    deadline_.setInterval(kUndoingMs);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        if (workRunning_())
            cut();
    });
    nextQuestion_.setSingleShot(true);
    nextQuestion_.setInterval(kSilenceMs);
    connect(&nextQuestion_, &QTimer::timeout, this, &StopEscalation::ask);
}

void StopEscalation::begin()
{
    if (closing_) {
        watchForSilence();
        return;
    }
    // The running deadline marks a stop under way; returning here keeps a second press from
    // resetting the flags and the time limit.
    if (deadline_.isActive())
        return;
    serverAnswered_ = false;
    idleLooks_ = 0;
    asked_ = false;
    silence_.start();
    deadline_.start();
    ask();
}

void StopEscalation::watchForSilence()
{
    if (!silence_.isActive())
        silence_.start();
}

void StopEscalation::workEnded()
{
    // Committing belongs to the work that just ended, whereas closing_ stays set.
    committing_ = false;
    silence_.stop();
    deadline_.stop();
    nextQuestion_.stop();
    ++round_;
}

void StopEscalation::serverReplied()
{
    // Outside a stop a reading means nothing here, and serverAnswered_ lets serverUndoing be
    // emitted once per stop.
    if (deadline_.isActive() && !serverAnswered_ && !closing_ && !committing_) {
        serverAnswered_ = true;
        emit serverUndoing();
    }
}

void StopEscalation::ask()
{
    if (!workRunning_())
        return;
    // The first question also cancels the work server-side, unless it is
    // committing (a commit is never cut short from outside).
    const bool cancel = !asked_ && !committing_ && !closing_;
    // Set before the answer is known, so that later questions only look and do not cancel again.
    asked_ = true;
    const long long attachment = attachment_();
    ServerProbe::lookAt(probeSettings_, attachment, this, [this, round = round_, attachment](ServerProbe::Seen seen) {
        if (round != round_ || !workRunning_() || closing_)
            return;
        if (seen == ServerProbe::Seen::Silent) {
            cut();
            return;
        }
        // Idle once may be the moment its answer is on its way; twice, a
        // second apart, it is not coming.
        if (seen == ServerProbe::Seen::Idle && ++idleLooks_ >= 2) {
            deadline_.stop();
            nextQuestion_.stop();
            emit answerLost(attachment);
            return;
        }
        if (seen == ServerProbe::Seen::Idle) {
            QTimer::singleShot(1000, this, [this, round] {
                if (round == round_)
                    ask();
            });
            return;
        }
        // The two idle looks must follow each other: idle, busy, idle counts as one.
        idleLooks_ = 0;
        if (!serverAnswered_ && !committing_) {
            serverAnswered_ = true;
            emit serverUndoing();
        }
        // Also set during a commit, when nothing is said, so that the silence timer does not cut a
        // server that answers.
        serverAnswered_ = true;
        nextQuestion_.start();
    }, cancel);
}

void StopEscalation::cut()
{
    deadline_.stop();
    nextQuestion_.stop();
    emit cutLink();
}
