#pragma once

#include <QObject>
#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

// Whether the server still works on the call the work waits for, told by
// the readings of its monitoring (ProgressWatch): a call that has waited
// three seconds while two readings in a row find the server working for
// none of the attachment's statements, nothing of it moving, has lost its answer (held on the way,
// or the request never arrived); one that has waited eight seconds with no
// reading at all for as long meets a silent server (or readings held with
// the work's), asked then on a connection of its own. Each is said once per
// work.
class AnswerWatch : public QObject {
    Q_OBJECT
public:
    // waitingFor: how long the work's call has waited, none between calls.
    explicit AnswerWatch(std::function<std::optional<std::chrono::milliseconds>()> waitingFor,
                         QObject* parent = nullptr);

    void start();
    void stop();
    // A reading of the server's monitoring arrived.
    void readingArrived(bool attachmentBusy);
    // What was said is answered: the server works on; said again when due.
    void keepWatching();

    static constexpr std::chrono::seconds kIdleFor{3};
    static constexpr std::chrono::seconds kSilentFor{8};

signals:
    void answerLost();
    void serverSilent();

private:
    void look();

    std::function<std::optional<std::chrono::milliseconds>()> waitingFor_;
    QTimer timer_;
    int idleReadings_ = 0;
    std::chrono::steady_clock::time_point lastReading_;
    bool said_ = false;
};
