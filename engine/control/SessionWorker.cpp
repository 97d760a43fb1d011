/*
 * Ties the session to its database thread: a notice raised during a job is handed to the owner's
 * thread, and noticed_ is looked at there, when the notice arrives.
 */
#include "engine/control/SessionWorker.h"

#include "engine/session/PlanningSession.h"

void beginJob(PlanningSession& session, std::uint64_t job)
{
    session.runningJob().begin(job);
}

SessionWorker::SessionWorker(const SessionLimits& limits)
    : session_(std::make_shared<PlanningSession>(limits)), thread_("database")
{
    session_->setNotifier([this, toOwner = thread_.toOwner()](SessionNotice notice) {
        toOwner([this, notice] {
            if (noticed_)
                noticed_(notice);
        });
    });
}

SessionWorker::~SessionWorker() = default;

RunningJob& SessionWorker::runningJob()
{
    return session_->runningJob();
}
