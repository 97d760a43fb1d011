#pragma once

#include "engine/texts/RunTexts.h"

#include <QString>
#include <exception>
#include <utility>

class Dialogs;
struct Failure;

// The application's title: the program file's name without its folder, cut
// before its first ".", its first character as it is and every other in
// lower case.
QString applicationTitle(const QString& programPath);

// A message gets a full stop when its last character sorts after ".".
QString withFullStop(const QString& message);

// Shows the default error box for an error that no handler caught.
void showApplicationError(Dialogs& dialogs, const QString& message, const QString& details = QString());

// Shows what the user is told of work that did not go to its end, in the box
// of its kind.
void showFailure(Dialogs& dialogs, const Failure& failure);

// Runs a handler; whatever error escapes it goes to the default error box and
// the program goes on.
template <typename Handler>
void runGuarded(Dialogs& dialogs, Handler&& handler)
{
    try {
        std::forward<Handler>(handler)();
    } catch (const std::exception& error) {
        showApplicationError(dialogs, QString::fromUtf8(error.what()));
    } catch (...) {
        showApplicationError(dialogs, RunTexts::unknownError());
    }
}
