/*
 * Readings and a half-second timer feed one decision. Each reading updates the count of idle
 * readings and the time of the last one; each tick sets these against how long the call has
 * waited. Both signals share the flag said_, which stays set until start() or keepWatching()
 * clears it.
 */
#include "engine/control/AnswerWatch.h"

AnswerWatch::AnswerWatch(std::function<std::optional<std::chrono::milliseconds>()> waitingFor, QObject* parent)
    : QObject(parent), waitingFor_(std::move(waitingFor))
{
    timer_.setInterval(500);
    connect(&timer_, &QTimer::timeout, this, &AnswerWatch::look);
}

void AnswerWatch::start()
{
    idleReadings_ = 0;
    said_ = false;
    lastReading_ = std::chrono::steady_clock::now();
    timer_.start();
}

void AnswerWatch::stop()
{
    timer_.stop();
}

void AnswerWatch::keepWatching()
{
    said_ = false;
    lastReading_ = std::chrono::steady_clock::now();
}

void AnswerWatch::readingArrived(bool attachmentBusy)
{
    lastReading_ = std::chrono::steady_clock::now();
    // Only a reading taken well after the call began says what became of it.
    const std::optional<std::chrono::milliseconds> waited = waitingFor_();
    // A busy reading, or one in the call's first second, restarts the count.
    if (waited && *waited >= std::chrono::seconds(1) && !attachmentBusy)
        ++idleReadings_;
    else
        idleReadings_ = 0;
}

void AnswerWatch::look()
{
    const std::optional<std::chrono::milliseconds> waited = waitingFor_();
    if (!waited) {
        idleReadings_ = 0;
        return;
    }
    if (said_)
        return;
    // Waited 3.2 s with two idle readings: answerLost. Waited 8.5 s, last reading 8.1 s ago:
    // serverSilent.
    if (*waited >= kIdleFor && idleReadings_ >= 2) {
        said_ = true;
        emit answerLost();
    } else if (*waited >= kSilentFor && std::chrono::steady_clock::now() - lastReading_ >= kSilentFor) {
        said_ = true;
        emit serverSilent();
    }
}
