#include "StopEscalation.h"

#include "ServerProbe.h"

StopEscalation::StopEscalation(std::function<bool()> workRunning, QObject* parent)
    : QObject(parent), workRunning_(std::move(workRunning))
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
    if (deadline_.isActive())
        return;
    serverAnswered_ = false;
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
    committing_ = false;
    silence_.stop();
    deadline_.stop();
    nextQuestion_.stop();
    ++round_;
}

void StopEscalation::serverReplied()
{
    if (deadline_.isActive() && !serverAnswered_ && !closing_ && !committing_) {
        serverAnswered_ = true;
        emit serverUndoing();
    }
}

void StopEscalation::ask()
{
    if (!workRunning_())
        return;
    ServerProbe::ask(probeSettings_, this, [this, round = round_](bool answered) {
        if (round != round_ || !workRunning_() || closing_)
            return;
        if (!answered) {
            cut();
            return;
        }
        if (!serverAnswered_ && !committing_) {
            serverAnswered_ = true;
            emit serverUndoing();
        }
        serverAnswered_ = true;
        nextQuestion_.start();
    });
}

void StopEscalation::cut()
{
    deadline_.stop();
    nextQuestion_.stop();
    emit cutLink();
}
