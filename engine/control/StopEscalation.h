#pragma once

#include "engine/settings/ConnectionSettings.h"

#include <QObject>
#include <QTimer>
#include <cstdint>
#include <functional>

// What "Arrêter" does once the running statement is cancelled: the server is
// asked, on a short connection of its own (ServerProbe), about the work's
// attachment. One that works for it is left to undo the work (two minutes
// at most), asked again every five seconds, and said to be undoing; one
// that works for it no longer never got the cancel (the work's link is
// stalled): its answer is lost; one silent for five seconds has the link
// cut, and the work fails at once. While the program closes, a server
// silent for five seconds has the link cut too.
class StopEscalation : public QObject {
    Q_OBJECT
public:
    // workRunning: whether work is still on its way to the server;
    // attachment: the server's number of the work's attachment.
    StopEscalation(std::function<bool()> workRunning, std::function<long long()> attachment,
                   QObject* parent = nullptr);

    // Where the server is, its password scrambled, for the questions.
    void setProbeSettings(const ConnectionSettings& settings) { probeSettings_ = settings; }
    void setClosing() { closing_ = true; }
    // The work's commit is on its way: a server that answers is no longer
    // said to undo what the work did (it may have made it).
    void setCommitting() { committing_ = true; }

    // "Arrêter" was pressed; a second press changes nothing.
    void begin();
    // The link is cut unless the work ends within five seconds.
    void watchForSilence();
    // The work ended: whatever was under way is over.
    void workEnded();
    // The server was heard from otherwise (a reading of the progress).
    void serverReplied();
    // After "Arrêter", until the work ends.
    bool underWay() const { return deadline_.isActive(); }

    static constexpr int kSilenceMs = 5000;
    static constexpr int kUndoingMs = 120000;

signals:
    // The server answers, busy undoing what the work did.
    void serverUndoing();
    // The link must be cut: the work fails at once, and the server rolls it
    // back when it notices.
    void cutLink();
    // The server works for the work's attachment no longer: its answer is
    // lost on the way.
    void answerLost(long long attachment);

private:
    void ask();
    void cut();

    std::function<bool()> workRunning_;
    std::function<long long()> attachment_;
    ConnectionSettings probeSettings_;
    bool closing_ = false;
    bool committing_ = false;
    bool serverAnswered_ = false;
    int idleLooks_ = 0;
    bool asked_ = false;
    QTimer silence_;
    QTimer deadline_;
    QTimer nextQuestion_;
    // Answers meant for a stop already over are ignored.
    std::uint64_t round_ = 0;
};
