/*
 * Turns a copy request and the preview's counts into the question shown before copying.
 * copyQuestion works from top to bottom: each finding adds a line and may set flags on the
 * question, such as the choices offered, whether it is a warning and whether cancelling is the
 * default. Long lists go to question.more instead of the lines. The order counts: choices are
 * offered first and withdrawn near the end when the workstations cannot take turns, and the lines
 * are joined last.
 */
#include "engine/texts/RunTexts.h"

#include "duplication/CopyPreview.h"

#include <QStringList>
#include <QTime>

// The question before a copy: what it will copy, and every warning.
namespace RunTexts {

namespace {

QDate toQDate(const db::CalendarDate& date)
{
    return QDate(date.year, date.month, date.day);
}

}  // namespace

Question copyQuestion(const duplication::CopyRequest& request, const duplication::CopyPreview& preview,
                      const QDate& today, const std::vector<Holiday>& holidays, const std::string& localCentre)
{
    // sourceEnd() and destinationEnd() are used as the first day after their span, so the last day
    // shown is one less: a span from 1 June with its end on 8 June reads as 1 to 7 June.
    const db::CalendarDate lastSourceDay = request.sourceEnd().plusDays(-1);
    const db::CalendarDate lastCopyDay = request.destinationEnd().plusDays(-1);
    QStringList lines;
    // Asked again: the run before found the destination changed under its
    // turn and made nothing.
    if (preview.localEntriesBefore)
        lines << QStringLiteral("La destination a changé depuis la question précédente, qui y comptait %1 du "
                                "centre %2 : une autre copie y a sans doute été faite entre-temps. Rien n'a été "
                                "copié ; voici ce qu'elle contient maintenant.")
                     .arg(entries(*preview.localEntriesBefore), QString::fromStdString(localCentre));
    // One arg() call with all the texts fills the places in a single pass, so a "%1" inside a
    // centre's name is not taken for a place to fill.
    lines << QStringLiteral("Centre %1 : %2 du %3 au %4.")
                 .arg(QString::fromStdString(request.centre), entries(preview.sourceEntries),
                      dayText(request.sourceStart), dayText(lastSourceDay));
    lines << QStringLiteral("%1 : %2 du %3 au %4.")
                 .arg(plural(request.copies, "copie", "copies"), entries(preview.sourceEntries * request.copies),
                      dayText(request.destinationStart), dayText(lastCopyDay));
    Question question = Question::plain(QStringLiteral("Copier le planning ?"));
    if (preview.localEntriesBefore) {
        // The earlier answer was given for another state of the destination, so pressing Enter
        // must not simply repeat it.
        question.warning = true;
        question.cancelByDefault = true;
    }
    // The source's own weeks among the copies' span: the copies land in
    // the weeks being copied.
    const bool overSource = request.centre == localCentre && request.sourceStart < request.destinationEnd() &&
                            request.destinationStart < request.sourceEnd();
    if (preview.destination.local > 0) {
        // Replacing is offered where it means something: what it would mark
        // deleted, where, and what it never touches. Enter adds nothing
        // beside entries already there.
        const duplication::DestinationEntries& there = preview.destination;
        // The days are added only when the preview has both of them, and a single date is written
        // when they are the same. The text brings its own comma, so an empty span leaves the
        // sentence whole.
        const QString span =
            there.firstLocal && there.lastLocal
                ? (*there.firstLocal == *there.lastLocal
                       ? QStringLiteral(", le %1").arg(dayText(*there.firstLocal))
                       : QStringLiteral(", du %1 au %2").arg(dayText(*there.firstLocal), dayText(*there.lastLocal)))
                : QString();
        const QString standing = QStringLiteral("La destination contient déjà %1 du centre %2%3")
                                     .arg(entries(there.local), QString::fromStdString(localCentre), span);
        // Without turns, replacing is not offered (said below).
        lines << (preview.withoutTurns
                      ? standing + QStringLiteral(".")
                      : standing + QStringLiteral(" : « Remplacer » %1 et fait les copies à %2 place.")
                                       .arg(there.local == 1 ? QStringLiteral("la marque supprimée")
                                                             : QStringLiteral("les marque supprimées"),
                                            there.local == 1 ? QStringLiteral("sa") : QStringLiteral("leur")));
        // Inside the test on local entries: where only other centres have entries, there is
        // nothing to replace and this line is not written.
        if (preview.destination.otherCentres > 0)
            lines << (preview.destination.otherCentres == 1
                          ? QStringLiteral("L'entrée d'un autre centre qui s'y trouve n'est jamais touchée.")
                          : QStringLiteral("Les %1 entrées d'autres centres qui s'y trouvent ne sont jamais touchées.")
                                .arg(number(preview.destination.otherCentres)));
        // Set without looking at withoutTurns, which is dealt with near the end. addsBeside and
        // cancelByDefault are not withdrawn there, since a plain copy would still add beside the
        // entries.
        question.offerReplace = true;
        question.addsBeside = true;
        question.cancelByDefault = true;
    }
    if (preview.existingCopies > 0) {
        // Counted among what the copies would make, not among what stands
        // at the destination.
        const std::int64_t toMake = preview.sourceEntries * request.copies;
        // With 5 entries copied twice, 10 are to be made: 3 existing give "3 des 10 entrées à
        // créer existent", 10 existing give "les 10 entrées à créer existent". A single entry to
        // make has its own wording, as it can only exist or not.
        const QString counted =
            preview.existingCopies < toMake
                ? QStringLiteral("%1 des %2 entrées à créer %3")
                      .arg(number(preview.existingCopies), number(toMake),
                           preview.existingCopies > 1 ? QStringLiteral("existent") : QStringLiteral("existe"))
            : toMake == 1 ? QStringLiteral("l'entrée à créer existe")
                          : QStringLiteral("les %1 entrées à créer existent").arg(number(toMake));
        lines << QStringLiteral("Attention : %1 déjà à la destination (copie déjà faite ?).").arg(counted);
        question.warning = true;
        question.cancelByDefault = true;
        question.offerMissingOnly = true;
    }
    if (preview.overlaps > 0) {
        lines << (preview.overlaps == 1
                      ? QStringLiteral("Attention : 1 copie chevauche une entrée existante du même employé.")
                      : QStringLiteral("Attention : %1 copies chevauchent une entrée existante du même employé.")
                            .arg(number(preview.overlaps)));
        // An overlap alone is a warning, but does not make cancelling the default.
        question.warning = true;
        QStringList listed;
        const auto time = [](const db::Timestamp& moment) {
            return QTime(moment.hour, moment.minute).toString(QStringLiteral("HH:mm"));
        };
        for (const duplication::DoubleBooking& booking : preview.overlapsListed) {
            QString line =
                QStringLiteral("Employé %1, le %2 : copie %3–%4, entrée existante %5–%6")
                    .arg(QString::number(booking.employee), dayText(booking.copyStart.date), time(booking.copyStart),
                         time(booking.copyEnd), time(booking.entryStart), time(booking.entryEnd));
            if (booking.entryCentre)
                line += QStringLiteral(" (centre %1)").arg(*booking.entryCentre);
            listed << line;
        }
        // The preview may list fewer overlaps than it counts; with 20 listed of 35, the heading
        // gives both numbers.
        const auto shown = static_cast<std::int64_t>(preview.overlapsListed.size());
        question.more = (shown < preview.overlaps
                             ? QStringLiteral("Les %1 premières des %2 copies qui chevauchent une entrée du même "
                                              "employé :\n")
                                   .arg(number(shown), number(preview.overlaps))
                             : QStringLiteral("Copies qui chevauchent une entrée du même employé :\n")) +
                        listed.join(QLatin1Char('\n'));
    }
    // The ends are exclusive and the comparisons strict: a source of 1 to 7 June and copies
    // starting on 8 June do not meet. Another centre's source does not count, as the copies go to
    // the local centre.
    if (overSource) {
        lines << QStringLiteral("Attention : la destination recouvre les semaines copiées.");
        question.warning = true;
    }
    // A destination that starts today is not in the past.
    if (toQDate(request.destinationStart) < today) {
        lines << QStringLiteral("Attention : la destination commence dans le passé.");
        question.warning = true;
    }
    if (!holidays.empty()) {
        // Two are named on the line; more are summed up there, every one
        // named under "Détails", so that the line never outgrows the box.
        constexpr std::size_t kNamed = 2;
        QStringList named;
        for (const Holiday& day : holidays)
            named << QStringLiteral("%1 (%2)").arg(dayText(day.date), day.name);
        // The first and last elements give the span, so holidays has to come in date order. Two
        // holidays are both named; three read "3 jours, du … au …".
        const QString list = holidays.size() <= kNamed
                                 ? named.join(QStringLiteral(", "))
                                 : QStringLiteral("%1 jours, du %2 au %3")
                                       .arg(number(static_cast<std::int64_t>(holidays.size())),
                                            dayText(holidays.front().date), dayText(holidays.back().date));
        const QString days = holidays.size() == 1 ? QStringLiteral("ce jour-là") : QStringLiteral("ces jours-là");
        // The verb agrees with the number of copies, the days with the number of holidays: 2
        // copies on 1 holiday give "2 copies tombent ce jour-là."
        const QString falling = preview.onHolidays == 0 ? QStringLiteral("aucune copie ne tombe %1.").arg(days)
                                : preview.onHolidays == 1
                                    ? QStringLiteral("1 copie tombe %1.").arg(days)
                                    : QStringLiteral("%1 copies tombent %2.").arg(number(preview.onHolidays), days);
        lines << QStringLiteral("Jours fériés : %1 — %2").arg(list, falling);
        question.offerSkipHolidays = preview.onHolidays > 0;
        // offerReplace has not been withdrawn yet at this point, so withoutTurns has to be tested
        // as well; otherwise the line would speak of a choice that is not offered.
        if (question.offerSkipHolidays && question.offerReplace && !preview.withoutTurns)
            lines << QStringLiteral("Avec « Ne pas copier sur les jours fériés », « Remplacer » marque aussi "
                                    "supprimées les entrées du centre %1 de ces jours-là, sans rien y copier.")
                         .arg(QString::fromStdString(localCentre));
        if (holidays.size() > kNamed) {
            const QString all = QStringLiteral("Jours fériés :\n") + named.join(QLatin1Char('\n'));
            // The holidays go before the overlaps already in question.more, with an empty line
            // between.
            question.more = question.more.isEmpty() ? all : all + QStringLiteral("\n\n") + question.more;
        }
    }
    // Without turns, a run cannot know what another workstation makes at the
    // same moment: the runs that depend on it are not offered.
    if (preview.withoutTurns && (question.offerMissingOnly || question.offerReplace)) {
        // Has to stay after the blocks that set these two flags, or a later one would offer the
        // choice again. The explanation is added only when there was a choice to withdraw.
        question.offerMissingOnly = false;
        question.offerReplace = false;
        lines << QStringLiteral("La base refuse le journal des copies : sans lui, les postes ne prennent pas leur "
                                "tour, et « Copier les manquantes » et « Remplacer » ne sont pas proposés.");
    }
    question.details = lines.join(QLatin1Char('\n'));
    return question;
}

}  // namespace RunTexts
