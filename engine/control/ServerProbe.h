#pragma once

#include "engine/settings/ConnectionSettings.h"

#include <QObject>
#include <functional>

// Asks the server, on a short connection of its own, whether it answers: a
// server busy undoing a large statement still takes new connections, a
// silent one does not within the time limit. Each question runs on a thread
// of its own, never waited for; the answer comes back on the receiver's
// thread, and not at all once the receiver is gone.
namespace ServerProbe {

// How long the server has to answer.
inline constexpr int kAnswerSeconds = 5;

// settings: its password scrambled, as the session keeps it.
void ask(const ConnectionSettings& settings, QObject* receiver, std::function<void(bool answered)> done);

// What the server says of an attachment: nothing in time, that it works for
// it (a statement running, its pages moving between two looks a moment
// apart, or a refusal of the question: it answers, but cannot be asked), or
// that it does not (idle twice with nothing moved, or gone).
// cancelFirst: the attachment's running statements are cancelled first,
// from that connection (what "Arrêter" sends through the work's own link
// may never arrive). databaseCounts: pages moving in the whole database
// between the two looks count as working for it too (an undo the
// monitoring does not show).
enum class Seen { Silent, Busy, Idle };
void lookAt(const ConnectionSettings& settings, long long attachment, QObject* receiver,
            std::function<void(Seen)> done, bool cancelFirst = false, bool databaseCounts = false);

// Ends that attachment, on a short connection of its own, if the server
// works for none of its statements; never waited for, nothing said.
void endIdleAttachment(const ConnectionSettings& settings, long long attachment);

// Questions not answered yet: the program does not wait for them at exit.
int inFlight();

}  // namespace ServerProbe
