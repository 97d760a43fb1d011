/*
 * Sets the version and the toolkit's French texts at start, then sends events through runGuarded,
 * so that notify returns false when a handler throws.
 */
#include "app/Application.h"

#include "app/ApplicationErrorBox.h"
#include "app/FrenchTexts.h"

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    setApplicationVersion(QStringLiteral("1.0.0.8"));
    installToolkitFrench(*this);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    runGuarded(dialogs_, [&] { handled = QApplication::notify(receiver, event); });
    return handled;
}
