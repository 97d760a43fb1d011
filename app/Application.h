#pragma once

#include "app/Dialogs.h"

#include <QApplication>

// Catches what escapes an event handler, shows it in the default error box and
// lets the program go on.
class Application : public QApplication {
public:
    Application(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;

    // The real dialogs, centred on the screen.
    Dialogs& dialogs() { return dialogs_; }

private:
    QtDialogs dialogs_;
};
