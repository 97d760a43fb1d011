/*
 * Turns the controller's asynchronous signals into an ordered list of text lines that a test can
 * wait for by count and compare. Started builds a database, a settings folder pointing to it, a
 * controller and its recorder, then starts the controller and waits for the first line. Its copy
 * helper goes from request to result by watching that same list grow. OtherWorkstation attaches a
 * second controller to a database that already exists. Failures are not asserted here: they show
 * in `started` or in a returned false, which the test must check.
 */
#pragma once

// A controller without any window, started on a fresh sample database, and
// every signal it gives as one line each.
#include "engine/CopyController.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/SettingsFolder.h"
#include "tests/support/Waits.h"

#include <QStringList>
#include <QTest>

namespace testsupport {

// Every signal of the controller, as one line each.
struct Recorder {
    // The slots hold this recorder's address, so a copy of it would receive nothing.
    explicit Recorder(CopyController& controller)
    {
        // A clean start on centre 1 gives exactly "ready 1"; an error is appended, so comparing
        // with that text also rules out a failed start.
        QObject::connect(&controller, &CopyController::ready, [this](const StartUpFindings& found) {
            said << "ready " + found.localCentre + (found.succeeded() ? "" : " " + found.error);
        });
        QObject::connect(&controller, &CopyController::connectionFailed,
                         [this](const QString& message) { said << "connection failed: " + message; });
        QObject::connect(&controller, &CopyController::reconnected,
                         [this](const StartUpFindings& found) { said << "reconnected " + found.localCentre; });
        // A first preview of 4 entries gives "preview 4"; when a count of earlier local entries is
        // present, the line goes on with " again: ", so an exact comparison tells the two apart.
        QObject::connect(&controller, &CopyController::previewReady,
                         [this](const duplication::CopyRequest&, const duplication::CopyPreview& preview,
                                const std::vector<Holiday>&) {
                             said << QString("preview %1").arg(preview.sourceEntries) +
                                         (preview.localEntriesBefore ? QString(" again: %1 then %2")
                                                                           .arg(*preview.localEntriesBefore)
                                                                           .arg(preview.destination.local)
                                                                     : QString());
                         });
        QObject::connect(&controller, &CopyController::nothingToCopy,
                         [this](const duplication::CopyRequest&) { said << "nothing to copy"; });
        QObject::connect(&controller, &CopyController::copied,
                         [this](const CopyResult& result) { said << QString("copied %1").arg(result.created); });
        QObject::connect(&controller, &CopyController::undone, [this](const UndoResult& result) {
            said << QString("undone %1 kept %2").arg(result.deleted).arg(result.kept);
        });
        QObject::connect(&controller, &CopyController::failed,
                         [this](const Failure& failure) { said << "failed: " + failure.text; });
        QObject::connect(&controller, &CopyController::sessionClosed, [this] { said << "closed"; });
        QObject::connect(&controller, &CopyController::historyRead, [this](const History& read) {
            history = read;
            said << QString("history %1").arg(read.entries.size());
        });
        QObject::connect(&controller, &CopyController::waitingForTurn,
                         [this](bool waiting) { said << (waiting ? "waiting for the turn" : "turn taken"); });
        // Second slot on the same signal: Qt runs it after the one that adds the line.
        QObject::connect(&controller, &CopyController::copied, [this](const CopyResult& result) { made = result; });
        QObject::connect(&controller, &CopyController::serverUndoing, [this] { said << "server undoing"; });
        QObject::connect(&controller, &CopyController::outcomeBeingChecked,
                         [this] { said << "outcome being checked"; });
        // Adds no line to `said`, so progress reports cannot satisfy a wait that counts lines.
        QObject::connect(&controller, &CopyController::progressed,
                         [this](const Progress& progress) { progressions << progress; });
    }
    // Waits, the events going on, until `count` lines were said.
    bool waitFor(qsizetype count)
    {
        // `count` is the total since the recorder was made, not the number of new lines. More
        // lines than asked also end the wait, so last() may be a later one.
        return QTest::qWaitFor([&] { return said.size() >= count; }, testsupport::kAsLongAsItTakes);
    }
    QString last() const { return said.isEmpty() ? QString() : said.last(); }
    QStringList said;
    History history;  // the last one read
    CopyResult made;  // by the last run
    QList<Progress> progressions;
};

// A controller started on a fresh sample database.
struct Started {
    // connectPort: where the controller connects, when not the server's own
    // port; limits: what it waits out, when not the program's own.
    explicit Started(const char* name, const std::vector<std::string>& arrange = {}, int connectPort = 0,
                     const WorkLimits& limits = {})
        : db(name, {.sampleData = true}),
          folder(aliasOf(db.connectionString), connectPort ? connectPort : sandbox().port),
          controller({folder.folder()}, limits), recorder(controller)
    {
        // Committed one by one: Firebird lets later statements use a new table only after its
        // commit, and other connections see committed changes only.
        for (const std::string& sql : arrange) {
            db.exec(sql);
            db.commit();
        }
        prepareForPlanner(db.connectionString);
        controller.start();
        // The account is looked up only after a successful "ready 1".
        started = recorder.waitFor(1) && recorder.last() == "ready 1" && toolConnectedAsPlanner(db.connectionString);
    }
    // Copies the sample's week of 02/03/2026 of centre 1 to the given Monday.
    bool copyWeekTo(db::CalendarDate destination)
    {
        const qsizetype before = recorder.said.size();
        controller.previewCopy({"1", {2026, 3, 2}, 1, destination, 1});
        if (!recorder.waitFor(before + 1) || recorder.last() != "preview 4")
            return false;
        // Reached only after a first-time preview of 4 entries; otherwise nothing is confirmed.
        controller.confirmCopy();
        return recorder.waitFor(before + 2) && recorder.last() == "copied 4";
    }
    // Ends the tool's attachment as an administrator would.
    void dropToolAttachment()
    {
        // Firebird closes a connection whose row is deleted from this table. The method does not
        // wait for the controller to notice.
        DatabaseSession admin(db.connectionString);
        admin.exec(std::string("DELETE FROM MON$ATTACHMENTS WHERE ") + kToolAttachment);
        admin.commit();
    }
    Rows copiesByDay()
    {
        // Rows are picked by identifier range, both ends included. A day holding two values of
        // PLAN_SUPPRIME gives two rows, each with its own count.
        DatabaseSession reader(db.connectionString);
        return reader.rows("SELECT CAST(PLAN_DEBUT AS DATE), PLAN_SUPPRIME, COUNT(*) FROM PLANNING WHERE PLAN_ID "
                           "BETWEEN 100000501 AND 199999999 GROUP BY 1, 2 ORDER BY 1, 2");
    }

    // Declaration order is construction order: each member here needs an earlier one, and the
    // recorder is connected before start() is called.
    DatabaseFixture db;
    SettingsFolder folder;
    CopyController controller;
    Recorder recorder;
    bool started = false;
};

// Another workstation (or the program started again) on the same database.
struct OtherWorkstation {
    // Creates and prepares no database: the one named must already be ready for the controller.
    explicit OtherWorkstation(const std::string& connectionString)
        : folder(aliasOf(connectionString), portOf(connectionString)), controller({folder.folder()}),
          recorder(controller)
    {
        controller.start();
        started = recorder.waitFor(1) && recorder.last() == "ready 1";
    }
    SettingsFolder folder;
    CopyController controller;
    Recorder recorder;
    bool started = false;
};

}  // namespace testsupport
