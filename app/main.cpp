#include "Application.h"
#include "MainWindow.h"
#include "TerminationSignals.h"

int main(int argc, char** argv)
{
    blockTerminationSignals();
    // The tool reads no command line: the toolkit sees the program name only.
    int toolkitArgc = argc > 0 ? 1 : 0;
    char* toolkitArgv[] = {argc > 0 ? argv[0] : nullptr, nullptr};
    Application app(toolkitArgc, toolkitArgv);
    MainWindow window;
    const TerminationWatcher watcher(&window);
    window.show();
    if (!window.closedAtStartUp())
        Application::exec();
    // Every orderly end, a failed connection and a termination signal
    // included, ends with 0.
    return 0;
}
