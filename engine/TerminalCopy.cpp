/*
 * Runs one copy from command-line arguments, taking from the command the answers the window would
 * ask for. runTerminalCopy parses and checks the request, then hands it to a TerminalRun, whose
 * work is a chain of controller signals: started() asks for a preview, answer() prints the
 * question it leads to, and confirmCopy() sends the choice. A step that cannot go on calls end(),
 * which fixes the exit code and closes the session.
 */
#include "engine/TerminalCopy.h"

#include "engine/TerminalWork.h"
#include "engine/control/RequestCheck.h"
#include "engine/terminal/CopyCommand.h"
#include "engine/terminal/TerminalText.h"

namespace {

// One run, as the window makes it, its answers given beforehand.
class TerminalRun : public TerminalWork {
public:
    TerminalRun(const std::vector<std::string>& folders, const CopyCommand& command, std::ostream& out,
                const WorkLimits& limits)
        : TerminalWork(folders, out,
                       {QStringLiteral("Arrêt demandé : la copie s'arrête…"),
                        QStringLiteral("Arrêté : rien n'a été copié."),
                        QStringLiteral("Le serveur défait ce que la copie avait fait…")},
                       limits),
          command_(command)
    {
        // Having nothing to copy ends with 1, with or without --oui, since no run was made.
        QObject::connect(&controller_, &CopyController::nothingToCopy, &controller_,
                         [this](const duplication::CopyRequest& request) { end(1, RunTexts::nothingToCopy(request)); });
        QObject::connect(&controller_, &CopyController::previewReady, &controller_,
                         [this](const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                                const std::vector<Holiday>& holidays) { answer(request, preview, holidays); });
        QObject::connect(&controller_, &CopyController::copied, &controller_,
                         [this](const CopyResult& result) { end(0, RunTexts::created(result)); });
    }

private:
    void started(const StartUpFindings& found) override
    {
        if (found.localCentre.isEmpty())
            return end(1, QStringLiteral("Aucun centre local : la copie ne peut pas être faite."));
        // Kept for answer(), which runs later, from the previewReady signal, and needs it to word
        // the question.
        localCentre_ = found.localCentre.toStdString();
        controller_.previewCopy(command_.request);
    }

    void answer(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                const std::vector<Holiday>& holidays)
    {
        // Printed before the checks below, so a run they refuse still shows what it was about.
        const Question question =
            RunTexts::copyQuestion(request, preview, QDate::currentDate(), holidays, localCentre_);
        say(question.text);
        say(question.details);
        if (!question.more.isEmpty())
            say(question.more);
        // Tested before --oui: an answer given beforehand does not count here, and the run ends
        // with 1 even when confirmed.
        if (preview.localEntriesBefore)
            return end(1, QStringLiteral("Rien n'a été copié : relancez la commande pour la nouvelle question."));
        if (!command_.confirmed)
            return end(0, QStringLiteral("Rien n'a été envoyé : ajoutez --oui pour faire la copie."));
        using Kind = CopyCommand::Kind;
        // Only these two kinds are refused without the journal; the others go on to the next
        // check.
        if (preview.withoutTurns && (command_.kind == Kind::MissingOnly || command_.kind == Kind::Replace))
            return end(1, QStringLiteral("La base refuse le journal des copies : sans lui, les postes ne prennent "
                                         "pas leur tour, et --manquantes et --remplacer ne sont pas possibles. Rien "
                                         "n'a été copié."));
        // What stands there is the administrator's to decide, as the
        // window's question leaves it to the planner.
        if (command_.kind == Kind::Unsaid && (question.offerMissingOnly || question.offerReplace))
            return end(1, QStringLiteral("La destination contient déjà des entrées : choisissez --manquantes, --tout "
                                         "ou --remplacer. Rien n'a été copié."));
        // A command that names no kind gets here only if the question offered neither choice, and
        // it then falls through to CopyAll.
        CopyAnswer chosen;
        chosen.choice = command_.kind == Kind::MissingOnly ? CopyAnswer::Choice::CopyMissing
                        : command_.kind == Kind::Replace   ? CopyAnswer::Choice::Replace
                                                           : CopyAnswer::Choice::CopyAll;
        chosen.skipHolidays = command_.skipHolidays;
        // This does not end the run: the outcome arrives later as copied or failed, and end() is
        // called there.
        controller_.confirmCopy(chosen);
    }

    CopyCommand command_;
    std::string localCentre_;
};

}  // namespace

int runTerminalCopy(const std::vector<std::string>& settingsFolders, const std::vector<std::string>& arguments,
                    std::ostream& out, const WorkLimits& limits)
{
    const ParsedCopyCommand parsed = parseCopyCommand(arguments, QDate::currentDate());
    if (!parsed.command) {
        out << printable(parsed.refusal) << "\n";
        return 2;
    }
    // What the window refuses before sending anything is a bad command line.
    if (const CheckedRequest checked = checkRequest(parsed.command->request); !checked.request) {
        TerminalWork::say(out, checked.refusal.text);
        return 2;
    }
    // Built only once the request has passed its check: the constructor creates the controller,
    // and run() starts it.
    TerminalRun run(settingsFolders, *parsed.command, out, limits);
    return run.run();
}
