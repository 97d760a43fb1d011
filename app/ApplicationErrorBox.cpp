/*
 * Turns an error or a Failure into a box shown through Dialogs. The failure's display kind picks
 * the box; the default one is titled after the running program and its message is finished first.
 */
#include "app/ApplicationErrorBox.h"

#include "app/Dialogs.h"
#include "engine/model/Failure.h"

#include <QCoreApplication>
#include <QFileInfo>

QString applicationTitle(const QString& programPath)
{
    QString name = QFileInfo(programPath).fileName();
    // The first dot counts, not the last: "/opt/OUTIL.v2.bin" is cut to "OUTIL" and ends as
    // "Outil".
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (dot >= 0)
        name.truncate(dot);
    // The rule lowers only the characters after the first; the first stays
    // as the file name has it.
    if (!name.isEmpty())
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString withFullStop(const QString& message)
{
    // Letters and digits sort after ".", so "Erreur 5" gains a stop; a final ".", ")" or "!" does
    // not, and an empty message stays empty.
    if (!message.isEmpty() && message.back().unicode() > u'.')
        return message + QLatin1Char('.');
    return message;
}

void showApplicationError(Dialogs& dialogs, const QString& message, const QString& details)
{
    dialogs.applicationError(applicationTitle(QCoreApplication::applicationFilePath()), withFullStop(message), details);
}

void showFailure(Dialogs& dialogs, const Failure& failure)
{
    if (failure.display == Failure::Display::Information)
        dialogs.information(failure.text);
    else if (failure.display == Failure::Display::Error)
        dialogs.error(failure.text, failure.details);
    else
        showApplicationError(dialogs, failure.text, failure.details);
}
