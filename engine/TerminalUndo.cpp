#include "engine/TerminalUndo.h"

#include "engine/CopyController.h"
#include "engine/terminal/TerminalText.h"
#include "platform/EndRequests.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <optional>
#include <regex>

namespace {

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

// One undo, as the history makes it, its answer given beforehand.
class TerminalUndoRun {
public:
    TerminalUndoRun(const std::vector<std::string>& folders, std::int64_t journalId, bool confirmed, std::ostream& out)
        : controller_(toQStringList(folders)), journalId_(journalId), confirmed_(confirmed), out_(out)
    {
        controller_.setOrigin(" (ligne de commande)");
        QObject::connect(&controller_, &CopyController::ready, &controller_, [this](const StartUpFindings& found) {
            if (!found.succeeded())
                return end(1, found.error);
            if (!found.historyUnavailable.isEmpty())
                return end(1, found.historyUnavailable);
            controller_.readHistory();
        });
        QObject::connect(&controller_, &CopyController::connectionFailed, &controller_,
                         [this](const QString& message, const QString& details) {
                             end(1, details.isEmpty() ? message : message + QStringLiteral("\n") + details);
                         });
        QObject::connect(&controller_, &CopyController::historyRead, &controller_,
                         [this](const History& history) { answer(history); });
        QObject::connect(&controller_, &CopyController::waitingForTurn, &controller_, [this](bool waiting) {
            if (waiting)
                say(out_, QStringLiteral("Une copie est en cours sur un autre poste : attente de son tour…"));
        });
        QObject::connect(&controller_, &CopyController::undone, &controller_,
                         [this](const UndoResult& result) { end(0, RunTexts::undone(result)); });
        QObject::connect(&controller_, &CopyController::failed, &controller_,
                         [this](const Failure& failure) { end(exitCodeOf(failure), failure.text, failure.details); });
        platform::watchEndRequests([this] {
            QMetaObject::invokeMethod(
                &controller_,
                [this] {
                    if (controller_.busy() && !ended_)
                        controller_.stop();
                    else
                        end(1, QStringLiteral("Arrêté : rien n'a été annulé."));
                },
                Qt::QueuedConnection);
        });
        QObject::connect(&controller_, &CopyController::sessionClosed, &controller_, [] { QCoreApplication::quit(); });
    }
    ~TerminalUndoRun()
    {
        platform::watchEndRequests([] {});
    }
    TerminalUndoRun(const TerminalUndoRun&) = delete;
    TerminalUndoRun& operator=(const TerminalUndoRun&) = delete;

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

    // The history lists the local centre's last runs, as the window's.
    void answer(const History& history)
    {
        for (const duplication::JournalEntry& entry : history.entries) {
            if (entry.id != journalId_)
                continue;
            if (const QString why = RunTexts::whyNotUndoable(entry); !why.isEmpty())
                return end(1, QStringLiteral("La copie n° %1 ne peut pas être annulée. ").arg(journalId_) + why);
            const RunSummary run = RunSummary::fromJournal(entry);
            const Question question = RunTexts::undoQuestion(run);
            say(out_, question.text);
            if (!question.details.isEmpty())
                say(out_, question.details);
            if (!confirmed_)
                return end(0, QStringLiteral("Rien n'a été envoyé : ajoutez --oui pour l'annuler."));
            controller_.undoRun(run);
            return;
        }
        end(1, QStringLiteral("Aucune copie n° %1 parmi les dernières du centre local (voir --historique).")
                   .arg(journalId_));
    }

    void end(int code, const QString& text, const QString& details = QString())
    {
        if (ended_)
            return;
        ended_ = true;
        say(out_, text);
        if (!details.isEmpty())
            say(out_, details);
        code_ = code;
        controller_.shutDown();
    }

    CopyController controller_;
    std::int64_t journalId_;
    bool confirmed_;
    std::ostream& out_;
    int code_ = 1;
    bool ended_ = false;
};

}  // namespace

int runTerminalUndo(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out)
{
    std::optional<std::int64_t> journalId;
    bool confirmed = false;
    static const std::regex number("[1-9][0-9]{0,17}");
    for (const std::string& argument : arguments) {
        if (argument == "--oui") {
            confirmed = true;
        } else if (!journalId && std::regex_match(argument, number)) {
            journalId = std::stoll(argument);
        } else {
            out << printable("« " + argument +
                             " » : --annuler attend le numéro d'une copie de --historique, puis "
                             "--oui pour l'annuler sans rien demander.")
                << "\n";
            return 2;
        }
    }
    if (!journalId) {
        out << "--annuler attend le numéro d'une copie de --historique.\n";
        return 2;
    }
    TerminalUndoRun run(settingsFolders, *journalId, confirmed, out);
    return run.run();
}
