#include "engine/TerminalCopy.h"

#include "engine/CopyController.h"
#include "engine/control/RequestCheck.h"
#include "engine/terminal/CopyCommand.h"
#include "engine/terminal/TerminalText.h"

#include "platform/EndRequests.h"
#include "platform/Terminal.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <chrono>

namespace {

// What a terminal says where the window has a box.
void say(std::ostream& out, const QString& text)
{
    // The window's texts may break a line as "\n\r": a terminal needs "\n".
    QString lines = text;
    lines.remove(QLatin1Char('\r'));
    out << printable(lines.toStdString(), true) << "\n" << std::flush;
}

// The exit code of work that did not end as asked: made after all (a lost
// commit found made), not known (never guessed), or not made.
int exitCodeOf(const Failure& failure)
{
    return failure.work == Failure::Work::Done ? 0 : failure.work == Failure::Work::Unknown ? 3 : 1;
}

// One run, as the window makes it, its answers given beforehand.
class TerminalRun {
public:
    TerminalRun(const std::vector<std::string>& folders, const CopyCommand& command, std::ostream& out)
        : controller_(toQStringList(folders)), command_(command), out_(out)
    {
        controller_.setOrigin(" (ligne de commande)");
        QObject::connect(&controller_, &CopyController::ready, &controller_, [this](const StartUpFindings& found) {
            if (!found.succeeded())
                return end(1, found.error);
            if (found.localCentre.isEmpty())
                return end(1, QStringLiteral("Aucun centre local : la copie ne peut pas être faite."));
            localCentre_ = found.localCentre.toStdString();
            controller_.previewCopy(command_.request);
        });
        QObject::connect(&controller_, &CopyController::connectionFailed, &controller_,
                         [this](const QString& message, const QString& details) {
                             end(1, details.isEmpty() ? message : message + QStringLiteral("\n") + details);
                         });
        QObject::connect(&controller_, &CopyController::nothingToCopy, &controller_,
                         [this](const duplication::CopyRequest& request) { end(1, RunTexts::nothingToCopy(request)); });
        QObject::connect(&controller_, &CopyController::previewReady, &controller_,
                         [this](const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                                const std::vector<Holiday>& holidays) { answer(request, preview, holidays); });
        QObject::connect(&controller_, &CopyController::waitingForTurn, &controller_, [this](bool waiting) {
            if (waiting)
                say(out_, QStringLiteral("Une copie est en cours sur un autre poste : attente de son tour…"));
        });
        QObject::connect(&controller_, &CopyController::copied, &controller_,
                         [this](const CopyResult& result) { end(0, RunTexts::created(result)); });
        QObject::connect(&controller_, &CopyController::failed, &controller_,
                         [this](const Failure& failure) { end(exitCodeOf(failure), failure.text, failure.details); });
        QObject::connect(&controller_, &CopyController::progressed, &controller_,
                         [this](const Progress& progress) { showProgress(progress); });
        QObject::connect(&controller_, &CopyController::serverUndoing, &controller_,
                         [this] { say(out_, QStringLiteral("Le serveur défait ce que la copie avait fait…")); });
        // Ctrl+C, SIGTERM: as "Arrêter" in the window; the outcome follows.
        platform::watchEndRequests([this] {
            QMetaObject::invokeMethod(
                &controller_, [this] { stopAsked(); }, Qt::QueuedConnection);
        });
        QObject::connect(&controller_, &CopyController::sessionClosed, &controller_, [] { QCoreApplication::quit(); });
    }

    ~TerminalRun()
    {
        platform::watchEndRequests([] {});
    }
    TerminalRun(const TerminalRun&) = delete;
    TerminalRun& operator=(const TerminalRun&) = delete;

    int run()
    {
        controller_.start();
        QCoreApplication::exec();
        return code_;
    }

private:
    static QStringList toQStringList(const std::vector<std::string>& folders)
    {
        QStringList list;
        for (const std::string& folder : folders)
            list << QString::fromStdString(folder);
        return list;
    }

    void answer(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                const std::vector<Holiday>& holidays)
    {
        const Question question =
            RunTexts::copyQuestion(request, preview, QDate::currentDate(), holidays, localCentre_);
        say(out_, question.text);
        say(out_, question.details);
        if (!question.more.isEmpty())
            say(out_, question.more);
        if (preview.localEntriesBefore)
            return end(1, QStringLiteral("Rien n'a été copié : relancez la commande pour la nouvelle question."));
        if (!command_.confirmed)
            return end(0, QStringLiteral("Rien n'a été envoyé : ajoutez --oui pour faire la copie."));
        using Kind = CopyCommand::Kind;
        const bool withoutTurns = preview.withoutTurns && command_.kind != Kind::All;
        if (withoutTurns && (command_.kind == Kind::MissingOnly || command_.kind == Kind::Replace))
            return end(1, QStringLiteral("La base refuse le journal des copies : sans lui, les postes ne prennent "
                                         "pas leur tour, et --manquantes et --remplacer ne sont pas possibles. Rien "
                                         "n'a été copié."));
        // What stands there is the administrator's to decide, as the
        // window's question leaves it to the planner.
        if (command_.kind == Kind::Unsaid && (question.offerMissingOnly || question.offerReplace))
            return end(1, QStringLiteral("La destination contient déjà des entrées : choisissez --manquantes, --tout "
                                         "ou --remplacer. Rien n'a été copié."));
        CopyAnswer chosen;
        chosen.choice = command_.kind == Kind::MissingOnly ? CopyAnswer::Choice::CopyMissing
                        : command_.kind == Kind::Replace   ? CopyAnswer::Choice::Replace
                                                           : CopyAnswer::Choice::CopyAll;
        chosen.skipHolidays = command_.skipHolidays;
        controller_.confirmCopy(chosen);
    }

    void stopAsked()
    {
        if (ended_)
            return;
        if (!controller_.busy())
            return end(1, QStringLiteral("Arrêté : rien n'a été copié."));
        endProgressLine();
        say(out_, QStringLiteral("Arrêt demandé : la copie s'arrête…"));
        controller_.stop();
    }

    // On a terminal one line, redrawn in place; in a log, a line every few
    // seconds at most.
    void showProgress(const Progress& progress)
    {
        if (progress.toDo <= 0)
            return;
        const auto now = std::chrono::steady_clock::now();
        const bool terminal = platform::outputIsTerminal();
        if (!terminal && progress.done < progress.toDo && now - lastLine_ < std::chrono::seconds(5))
            return;
        lastLine_ = now;
        const long long percent = progress.done * 100 / progress.toDo;
        QStringList parts = RunTexts::progressText(QString(), progress.done, progress.toDo, progress.secondsLeft)
                                .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        parts.prepend(QString::number(percent) + QStringLiteral("\u00A0%"));
        const std::string line = printable(parts.join(QStringLiteral(" — ")).toStdString());
        if (terminal) {
            out_ << "\r\x1b[K" << line << std::flush;
            lineOpen_ = true;
        } else {
            out_ << line << "\n" << std::flush;
        }
    }

    void endProgressLine()
    {
        if (lineOpen_)
            out_ << "\n";
        lineOpen_ = false;
    }

    void end(int code, const QString& text, const QString& details = QString())
    {
        if (ended_)
            return;
        ended_ = true;
        endProgressLine();
        say(out_, text);
        if (!details.isEmpty())
            say(out_, details);
        code_ = code;
        controller_.shutDown();
    }

    CopyController controller_;
    CopyCommand command_;
    std::ostream& out_;
    std::string localCentre_;
    int code_ = 1;
    bool ended_ = false;
    bool lineOpen_ = false;
    std::chrono::steady_clock::time_point lastLine_{};
};

}  // namespace

int runTerminalCopy(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out)
{
    const ParsedCopyCommand parsed = parseCopyCommand(arguments, QDate::currentDate());
    if (!parsed.command) {
        out << printable(parsed.refusal) << "\n";
        return 2;
    }
    // What the window refuses before sending anything is a bad command line.
    if (const CheckedRequest checked = checkRequest(parsed.command->request); !checked.request) {
        say(out, checked.refusal.text);
        return 2;
    }
    TerminalRun run(settingsFolders, *parsed.command, out);
    return run.run();
}
