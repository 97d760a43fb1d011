/*
 * Undoes one recorded copy, chosen by its number, with the confirmation given on the command line.
 * runTerminalUndo reads the arguments and starts a TerminalUndoRun; once connected, started() asks
 * the controller for the history, and answer() looks for the number there, prints the question
 * and, if confirmed, sends the undo. The undone signal, or a failure handled by TerminalWork, then
 * ends the run.
 */
#include "engine/TerminalUndo.h"

#include "engine/TerminalWork.h"
#include "engine/terminal/TerminalText.h"

#include <optional>
#include <regex>

namespace {

// One undo, as the history makes it, its answer given beforehand.
class TerminalUndoRun : public TerminalWork {
public:
    TerminalUndoRun(const std::vector<std::string>& folders, std::int64_t journalId, bool confirmed, std::ostream& out)
        : TerminalWork(folders, out,
                       {QStringLiteral("Arrêt demandé : l'annulation s'arrête…"),
                        QStringLiteral("Arrêté : rien n'a été annulé."),
                        QStringLiteral("Le serveur défait ce que l'annulation avait fait…")}),
          journalId_(journalId), confirmed_(confirmed)
    {
        QObject::connect(&controller_, &CopyController::historyRead, &controller_,
                         [this](const History& history) { answer(history); });
        QObject::connect(&controller_, &CopyController::undone, &controller_,
                         [this](const UndoResult& result) { end(0, RunTexts::undone(result)); });
    }

private:
    void started(const StartUpFindings& found) override
    {
        // Without a history there is nothing to look the number up in, so the run ends here with
        // 1.
        if (!found.historyUnavailable.isEmpty())
            return end(1, found.historyUnavailable);
        controller_.readHistory();
    }

    // The history lists the local centre's last runs, as the window's.
    void answer(const History& history)
    {
        for (const duplication::JournalEntry& entry : history.entries) {
            if (entry.id != journalId_)
                continue;
            // Tested before the question is printed, so a copy that cannot be undone ends with 1
            // even without --oui.
            if (const QString why = RunTexts::whyNotUndoable(entry); !why.isEmpty())
                return end(1, QStringLiteral("La copie n° %1 ne peut pas être annulée. ").arg(journalId_) + why);
            const RunSummary run = RunSummary::fromJournal(entry);
            const Question question = RunTexts::undoQuestion(run);
            say(question.text);
            if (!question.details.isEmpty())
                say(question.details);
            if (!confirmed_)
                return end(0, QStringLiteral("Rien n'a été envoyé : ajoutez --oui pour l'annuler."));
            // The return after this call is needed: leaving the loop instead would reach the
            // end(1) below and report the number as not found.
            controller_.undoRun(run);
            return;
        }
        end(1, QStringLiteral("Aucune copie n° %1 parmi les dernières du centre local (voir --historique).")
                   .arg(journalId_));
    }

    std::int64_t journalId_;
    bool confirmed_;
};

}  // namespace

int runTerminalUndo(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out)
{
    std::optional<std::int64_t> journalId;
    bool confirmed = false;
    // One to 18 digits, no leading zero: the largest, 999999999999999999, fits in 64 bits, so
    // stoll cannot overflow; 0 and 007 are refused.
    static const std::regex number("[1-9][0-9]{0,17}");
    for (const std::string& argument : arguments) {
        // --oui may come before or after the number; a second number is refused, because journalId
        // is already set.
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
