#pragma once

#include "duplication/Monitoring.h"
#include "engine/calls/CallThread.h"
#include "engine/settings/ConnectionSettings.h"

#include <functional>
#include <memory>

// The tool's attachment beside the work's ("duplication-semaine (suivi)"),
// on a thread of its own: it reads what the server's monitoring says of the
// work's attachment, each reading in a read-only transaction of its own so
// that it sees the monitoring afresh; cancels that attachment's statements
// (what "Arrêter" sends through the work's own link may never arrive); ends
// it. One call at a time, in order; the answers come back on the owner's
// thread. The connection is made at the first call, within answerSeconds.
class SideLink {
public:
    // scrambled: the settings, the password scrambled as the session keeps it.
    SideLink(ConnectionSettings scrambled, int answerSeconds);
    // A call still on its way is left behind (CallThread).
    ~SideLink();
    SideLink(const SideLink&) = delete;
    SideLink& operator=(const SideLink&) = delete;

    struct Answer {
        enum class Kind {
            Read,     // rows: the reading
            Refused,  // the server answered, but refused the connection or the reading
            Lost,     // no answer in time, or the link failed
        };
        Kind kind = Kind::Lost;
        long long attachment = 0;
        duplication::RowsWritten rows;
    };
    // cancelFirst: the attachment's running statements are cancelled first
    // (a refusal of that alone leaves the reading to say).
    void read(long long attachment, bool cancelFirst, std::function<void(const Answer&)> done);
    // Ends that attachment (only if the server works for none of its
    // statements, when onlyIfIdle); nothing is said of it.
    void end(long long attachment, bool onlyIfIdle);
    // Detaches, once the calls before are done.
    void close();
    // Cuts the link under the call on its way: it fails at once, or, if
    // nothing told its wait, once woken (wake()).
    void giveUp();
    void wake();
    // A call posted and not yet answered.
    bool busy() const { return thread_.busy(); }

private:
    struct State;
    std::shared_ptr<State> state_;
    CallThread thread_;
};
