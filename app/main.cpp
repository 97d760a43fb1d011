#include "app/Application.h"
#include "app/CommandLine.h"
#include "engine/CopyController.h"
#include "app/MainWindow.h"
#include "app/TerminationSignals.h"
#include "engine/settings/ToolConnection.h"
#include "platform/SystemNames.h"

#include <cstdlib>

int main(int argc, char** argv)
{
    const ProgramMode mode = programMode(argc, argv);
    if (mode != ProgramMode::Window)
        return runWithoutWindow(mode, argc, argv);
    blockTerminationSignals();
    // The window takes no options: the toolkit sees the program name only.
    int toolkitArgc = argc > 0 ? 1 : 0;
    char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    Application app(toolkitArgc, toolkitArgv);
    platform::readSystemNamesAsUtf8();
    {
        CopyController controller(settingsFolders());
        MainWindow window(controller, app.dialogs());
        QObject::connect(&window, &MainWindow::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
        const TerminationWatcher watcher(window);
        window.start();
        Application::exec();
        // Work stuck on a server that never answers is not waited for, nor
        // is a question to it.
        if (controller.callsPending())
            std::_Exit(0);
    }
    // Nor a call the controller's end left behind.
    if (CopyController::callsLeftBehind())
        std::_Exit(0);
    // Every orderly end, a failed connection and a termination signal
    // included, ends with 0.
    return 0;
}
