#include "Application.h"
#include "MainWindow.h"

int main(int argc, char** argv)
{
    Application app(argc, argv);
    TfrmMain frmMain;
    frmMain.show();
    if (!frmMain.closedAtStartup())
        Application::exec();
    // Every orderly end, a failed connection included, ends with 0.
    return 0;
}
