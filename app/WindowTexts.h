/*
 * Builds each text in an inline function that returns a QString by value, so there is no shared
 * state and no order of calls. Most texts are fixed; a few take a value or choose between two
 * sentences. Names for screen readers are put together from a prefix and a field's name, as
 * PlanningForm::setUpAccessibility() does.
 */
#pragma once

#include <QString>

// The French texts of the window and its dialogs: the form's labels and the
// names screen readers give its controls, the buttons and titles of the
// boxes, and what the window says of the work it starts. What is said of
// runs and of a site's settings comes from the engine (RunTexts,
// SettingsTexts).
namespace WindowTexts {

// The form.
inline QString windowTitle()
{
    return QStringLiteral("Duplication de semaine de planning");
}
inline QString source()
{
    return QStringLiteral("Source");
}
inline QString destination()
{
    return QStringLiteral("Destination");
}
inline QString centre()
{
    return QStringLiteral("Centre");
}
inline QString startDate()
{
    return QStringLiteral("Date de début");
}
inline QString endDate()
{
    return QStringLiteral("Date de fin");
}
inline QString weekCount()
{
    return QStringLiteral("Nb de semaines");
}
inline QString copyCount()
{
    return QStringLiteral("Nb de copies");
}
inline QString copyButton()
{
    return QStringLiteral("GO");
}
inline QString undoButton()
{
    return QStringLiteral("Annuler la copie");
}
inline QString historyButton()
{
    return QStringLiteral("Historique…");
}
// What screen readers call the fields.
inline QString sourceCentreName()
{
    return QStringLiteral("Centre source");
}
inline QString localCentreName(const QString& centre)
{
    return QStringLiteral("Centre local : %1").arg(centre);
}
// Expects one of the lower-case names below, not a form label: sourceField(startDateName()) gives
// "Source : date de début".
inline QString sourceField(const QString& what)
{
    return QStringLiteral("Source : ") + what;
}
inline QString destinationField(const QString& what)
{
    return QStringLiteral("Destination : ") + what;
}
// In lower case because it follows a prefix; startDate() is the label, with its capital.
inline QString startDateName()
{
    return QStringLiteral("date de début");
}
inline QString endDateName()
{
    return QStringLiteral("date de fin");
}
// In full, where the label weekCount() abbreviates to "Nb".
inline QString weekCountName()
{
    return QStringLiteral("nombre de semaines");
}
inline QString copyCountName()
{
    return QStringLiteral("nombre de copies");
}
// The date fields.
inline QString calendar()
{
    return QStringLiteral("Calendrier");
}
// Names a key, so it has to change together with the shortcut the date field answers to.
inline QString calendarTip()
{
    return QStringLiteral("Calendrier (Alt+Bas)");
}
inline QString calendarTitle()
{
    return QStringLiteral("Select a Date");
}
// The typed text is shown as it was entered: "31/02" gives "'31/02' n'est pas une date correcte".
inline QString notADate(const QString& typed)
{
    return QStringLiteral("'%1' n'est pas une date correcte").arg(typed);
}

// The boxes.
inline QString errorTitle()
{
    return QStringLiteral("Erreur");
}
inline QString confirmationTitle()
{
    return QStringLiteral("Confirmation");
}
inline QString informationTitle()
{
    return QStringLiteral("Information");
}
inline QString progressName()
{
    return QStringLiteral("Avancement");
}
inline QString warningTitle()
{
    return QStringLiteral("Avertissement");
}
inline QString ok()
{
    return QStringLiteral("OK");
}
// "Annuler" alone is for leaving a box; undoing a run uses the same verb with its object, as in
// undoButton(), so the two must stay distinct.
inline QString cancel()
{
    return QStringLiteral("Annuler");
}
inline QString stop()
{
    return QStringLiteral("Arrêter");
}
inline QString close()
{
    return QStringLiteral("Fermer");
}
inline QString copyMissing()
{
    return QStringLiteral("Copier les manquantes");
}
inline QString copyAll()
{
    return QStringLiteral("Tout copier");
}
inline QString copyBeside()
{
    return QStringLiteral("Copier à côté");
}
inline QString replace()
{
    return QStringLiteral("Remplacer");
}
// Worded as a negative: saying yes to it leaves the holidays out.
inline QString skipHolidays()
{
    return QStringLiteral("Ne pas copier sur les jours fériés");
}

// The work the window starts.
inline QString preparingCopy()
{
    return QStringLiteral("Préparation de la copie…");
}
inline QString stopping()
{
    return QStringLiteral("Arrêt en cours…");
}
// Opens with the same words as stopping(), then adds that the server is rolling the work back.
inline QString serverUndoing()
{
    return QStringLiteral("Arrêt en cours : le serveur défait ce qui a été fait…");
}
inline QString copyDone()
{
    return QStringLiteral("Copie terminée");
}
// Says neither that the work succeeded nor that it failed, since a connection lost during a commit
// leaves both possible (CommitOutcomeUnknown). Two whole sentences are kept because the article
// differs, "l'annulation" but "la copie".
inline QString outcomeBeingChecked(bool undo)
{
    return undo ? QStringLiteral("Le serveur ne répond plus pour l'annulation : ce qu'elle a fait est vérifié…")
                : QStringLiteral("Le serveur ne répond plus pour la copie : ce qu'elle a fait est vérifié…");
}
// One yes answers both halves: the copy is stopped and the window closed.
inline QString stopAndCloseCopy()
{
    return QStringLiteral("Une copie est en cours. L'arrêter et fermer ?");
}
inline QString stopAndCloseUndo()
{
    return QStringLiteral("Une annulation est en cours. L'arrêter et fermer ?");
}

// The history of copies.
inline QString historyTitle()
{
    return QStringLiteral("Historique des copies");
}
inline QString historyEmpty()
{
    return QStringLiteral("Aucune copie n'a encore été faite.");
}
// Promises an order, so the list under it must be filled with the newest run first.
inline QString historyCaption()
{
    return QStringLiteral("Copies faites vers ce centre, les plus récentes d'abord :");
}
inline QString historyListName()
{
    return QStringLiteral("Copies faites");
}
// "Cette" points to one run of the list, where undoButton() says "la copie".
inline QString undoThisRun()
{
    return QStringLiteral("Annuler cette copie");
}

}  // namespace WindowTexts
