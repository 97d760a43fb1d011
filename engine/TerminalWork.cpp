/*
 * Drives a CopyController without a window: its signals become lines of text and, at the end, one
 * exit code. The constructor connects the signals, run() starts the controller and blocks in the
 * event loop, and started() hands over to the derived class once the connection is ready. An
 * ending goes through end(), which keeps the code and shuts the controller down; sessionClosed
 * then quits the loop, and run() returns the code.
 */
#include "engine/TerminalWork.h"

#include "engine/terminal/TerminalText.h"
#include "platform/EndRequests.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace {

QStringList toQStringList(const std::vector<std::string>& folders)
{
    QStringList list;
    for (const std::string& folder : folders)
        list << QString::fromStdString(folder);
    return list;
}

// The exit code of work that did not end as asked: made after all (a lost
// commit found made), not known (never guessed), or not made.
int exitCodeOf(const Failure& failure)
{
    return failure.work == Failure::Work::Done ? 0 : failure.work == Failure::Work::Unknown ? 3 : 1;
}

}  // namespace

// Only sets things up: started() is pure virtual here, so the controller must not start before
// run(), when the derived object is complete and has connected its own signals.
TerminalWork::TerminalWork(const std::vector<std::string>& settingsFolders, std::ostream& out, StopTexts stopTexts,
                           const WorkLimits& limits)
    : controller_(toQStringList(settingsFolders), limits), out_(out), stopTexts_(std::move(stopTexts))
{
    controller_.setOrigin(" (ligne de commande)");
    QObject::connect(&controller_, &CopyController::ready, &controller_, [this](const StartUpFindings& found) {
        if (!found.succeeded())
            return end(1, found.error);
        started(found);
    });
    QObject::connect(&controller_, &CopyController::connectionFailed, &controller_,
                     [this](const QString& message, const QString& details) {
                         end(1, details.isEmpty() ? message : message + QStringLiteral("\n") + details);
                     });
    QObject::connect(&controller_, &CopyController::waitingForTurn, &controller_, [this](bool waiting) {
        if (waiting)
            say(QStringLiteral("Une copie est en cours sur un autre poste : attente de son tour…"));
    });
    QObject::connect(&controller_, &CopyController::failed, &controller_,
                     [this](const Failure& failure) { end(exitCodeOf(failure), failure.text, failure.details); });
    QObject::connect(&controller_, &CopyController::progressed, &controller_,
                     [this](const Progress& progress) { showProgress(progress); });
    QObject::connect(&controller_, &CopyController::serverUndoing, &controller_,
                     [this] { say(stopTexts_.serverUndoing); });
    // Ctrl+C, SIGTERM: as "Arrêter" in the window; the outcome follows.
    platform::watchEndRequests([this] {
        // Queued, so stopAsked() runs from the controller's event loop and not inside the
        // watcher's callback.
        QMetaObject::invokeMethod(
            &controller_, [this] { stopAsked(); }, Qt::QueuedConnection);
    });
    QObject::connect(&controller_, &CopyController::sessionClosed, &controller_, [] { QCoreApplication::quit(); });
}

TerminalWork::~TerminalWork()
{
    // The handler set in the constructor captures this, so an empty one takes its place before the
    // object goes.
    platform::watchEndRequests([] {});
}

int TerminalWork::run()
{
    controller_.start();
    QCoreApplication::exec();
    // Still 1 if the loop quits without end() having been called.
    return code_;
}

void TerminalWork::say(std::ostream& out, const QString& text)
{
    // The window's texts may break a line as "\n\r": a terminal needs "\n".
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    out << printable(lines.toStdString(), true) << "\n" << std::flush;
}

void TerminalWork::end(int code, const QString& text, const QString& details)
{
    // The first ending wins: a signal that comes during the shutdown changes neither the text nor
    // the code.
    if (ended_)
        return;
    ended_ = true;
    endProgressLine();
    say(text);
    if (!details.isEmpty())
        say(details);
    code_ = code;
    controller_.shutDown();
}

void TerminalWork::stopAsked()
{
    if (ended_)
        return;
    // When idle, no outcome would follow, so the run ends here; otherwise end() is left to the
    // signal that brings the outcome.
    if (!controller_.busy())
        return end(1, stopTexts_.stoppedBefore);
    endProgressLine();
    say(stopTexts_.stopping);
    controller_.stop();
}

// On a terminal one line, redrawn in place; in a log, a line every few
// seconds at most.
void TerminalWork::showProgress(const Progress& progress)
{
    if (progress.toDo <= 0)
        return;
    const auto now = std::chrono::steady_clock::now();
    const bool terminal = platform::outputIsTerminal();
    if (!terminal && progress.done < progress.toDo && now - lastLine_ < std::chrono::seconds(5))
        return;
    lastLine_ = now;
    // Rounded down: 199 of 200 gives 19900 / 200 = 99, so 100 shows only once all is done.
    const long long percent = progress.done * 100 / progress.toDo;
    QStringList parts = RunTexts::progressText(QString(), progress.done, progress.toDo, progress.secondsLeft)
                            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    parts.prepend(QString::number(percent) + QStringLiteral("\u00A0%"));
    const std::string line = printable(parts.join(QStringLiteral(" — ")).toStdString());
    if (terminal) {
        // Goes back to the start and erases the line, so a shorter text leaves no remains of a
        // longer one.
        out_ << "\r\x1b[K" << line << std::flush;
        lineOpen_ = true;
    } else {
        out_ << line << "\n" << std::flush;
    }
}

void TerminalWork::endProgressLine()
{
    // Without this break, the next text would run on from the progress line left open on a
    // terminal.
    if (lineOpen_)
        out_ << "\n";
    lineOpen_ = false;
}
