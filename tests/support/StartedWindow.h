#pragma once

#include "engine/CopyController.h"
#include "tests/support/DatabaseFixture.h"
#include "tests/support/FakeDialogs.h"
#include "app/MainWindow.h"
#include "tests/support/Planner.h"
#include "tests/support/Sandbox.h"
#include "tests/support/SettingsFolder.h"
#include "tests/support/WindowFixture.h"
#include "tests/support/Waits.h"

#include <QComboBox>
#include <QTest>
#include <memory>

namespace testsupport {

inline QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// Transactions the tool's own attachment holds open, seen from another
// connection, as an administrator would see them; "not connected" without
// one.
inline std::string openTransactions(const std::string& connectionString,
                                    const std::string& password = sandbox().password)
{
    DatabaseSession reader(connectionString, password);
    const std::string tool = std::string("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE ") + kToolAttachment;
    if (reader.value(tool) == "0")
        return "not connected";
    return reader.value("SELECT COUNT(*) FROM MON$TRANSACTIONS T JOIN MON$ATTACHMENTS A ON A.MON$ATTACHMENT_ID = "
                        "T.MON$ATTACHMENT_ID WHERE A." +
                        std::string(kToolAttachment));
}

// A window with its controller, dialogs answered by the seam, started on the
// settings of a folder; today is the date given, or the clock's.
struct WindowUnderTest {
    explicit WindowUnderTest(const QString& settingsFolder, const QDate& today = QDate(), double screenDpi = 0,
                             const WorkLimits& limits = {})
        : controller({settingsFolder}, limits),
          window(controller, dialogs,
                 {today.isValid() ? std::function<QDate()>([today] { return today; })
                                  : std::function<QDate()>(&QDate::currentDate),
                  screenDpi}),
          controls(window)
    {
    }
    // Starts, and waits until the window shows or the program would end.
    bool start()
    {
        window.start();
        return QTest::qWaitFor([&] { return window.state() != MainWindow::State::Starting && !controller.busy(); },
                               testsupport::kAsLongAsItTakes);
    }

    FakeDialogs dialogs;
    CopyController controller;
    MainWindow window;
    WindowControls controls;
};

// A window started on a fresh sample database. The arranging session is
// committed and holds no transaction.
struct StartedWindow {
    // connectPort: where the tool connects, when not the server's own port
    // (a proxy's); limits: what it waits out, when not the program's own.
    StartedWindow(const std::string& name, const std::vector<std::string>& arrange = {}, const QDate& today = QDate(),
                  const Sandbox& server = sandbox(), int connectPort = 0,
                  DatabaseOptions options = {.sampleData = true}, const WorkLimits& limits = {})
        : db(server, name, options), folder(aliasOf(db.connectionString),
                                            connectPort ? connectPort : portOf(db.connectionString), server.password),
          tool(folder.folder(), today, 0, limits)
    {
        for (const std::string& sql : arrange) {
            db.exec(sql);
            db.commit();
        }
        const bool planner = &server == &sandbox();
        if (planner)
            prepareForPlanner(db.connectionString);
        started = tool.start() && (!planner || toolConnectedAsPlanner(db.connectionString));
    }
    bool idle(int milliseconds = kAsLongAsItTakes) { return waitUntilIdle(window, controller, milliseconds); }
    // Closes as the close box does, and waits until the session is closed.
    bool close()
    {
        window.close();
        return QTest::qWaitFor([&] { return window.state() == MainWindow::State::Closed; },
                               testsupport::kAsLongAsItTakes);
    }

    DatabaseFixture db;
    SettingsFolder folder;
    WindowUnderTest tool;
    FakeDialogs& dialogs = tool.dialogs;
    MainWindow& window = tool.window;
    const WindowControls& controls = tool.controls;
    CopyController& controller = tool.controller;
    bool started = false;
};

}  // namespace testsupport
