#pragma once

#include "Connection.h"
#include "DatabaseFixture.h"
#include "FakeDialogs.h"
#include "MainWindow.h"
#include "Password.h"
#include "PlanningSession.h"
#include "Sandbox.h"
#include "Transaction.h"
#include "WindowFixture.h"

#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <fstream>
#include <memory>

namespace testsupport {

// A program folder holding the configuration and password files.
struct ProgramDir {
    explicit ProgramDir(const std::string& alias, int port = sandbox().port,
                        const std::string& password = sandbox().password)
    {
        write(alias, port, password);
    }
    void write(const std::string& alias, int port, const std::string& password)
    {
        std::ofstream(path("oltrixq7.conf")) << "[Serveur0]\r\nIpServeur=" << sandbox().host
                                             << "\r\nPortDonnee=" << port << "\r\nAlias=" << alias << "\r\n";
        std::ofstream(path("oltrixq7.pwd")) << db::passwordFileLine(password) << "\r\n";
    }
    std::string path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

inline std::string aliasOf(const std::string& connectionString)
{
    return connectionString.substr(connectionString.find(':') + 1);
}

inline int portOf(const std::string& connectionString)
{
    const auto slash = connectionString.find('/');
    return std::stoi(connectionString.substr(slash + 1, connectionString.find(':') - slash - 1));
}

inline QStringList items(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

inline const db::Connection& connectionOf(const MainWindow& w)
{
    return w.session().connection();
}

inline const db::Transaction& transactionOf(const MainWindow& w)
{
    return w.session().transaction();
}

// Transactions the window's own attachment holds open, seen from another
// connection, as an administrator would see them.
inline std::string openTransactions(const MainWindow& w, const std::string& connectionString,
                                    const std::string& password = sandbox().password)
{
    if (connectionOf(w).attachmentId() == 0)
        return "not connected";
    DatabaseSession reader(connectionString, password);
    return reader.value("SELECT COUNT(*) FROM MON$TRANSACTIONS WHERE MON$ATTACHMENT_ID = " +
                        std::to_string(connectionOf(w).attachmentId()));
}

// A window started on a fresh sample database, its dialogs answered by the
// seam. The arranging session is committed and holds no transaction.
struct StartedWindow {
    explicit StartedWindow(const std::string& name, const std::vector<std::string>& arrange = {},
                           bool confirm = true, DatabaseOptions options = {.sampleData = true})
        : StartedWindow(sandbox(), name, arrange, confirm, options)
    {
    }
    StartedWindow(const Sandbox& server, const std::string& name, const std::vector<std::string>& arrange = {},
                  bool confirm = true, DatabaseOptions options = {.sampleData = true})
        : db(server, name, options)
    {
        dialogs.confirmAnswer = confirm;
        for (const std::string& sql : arrange) {
            db.exec(sql);
            db.commit();
        }
        program = std::make_unique<ProgramDir>(aliasOf(db.connectionString), portOf(db.connectionString),
                                               server.password);
        window = std::make_unique<MainWindow>(program->dir.path());
        controls = std::make_unique<WindowControls>(*window);
        window->show();
    }

    FakeDialogs dialogs;
    DatabaseFixture db;
    std::unique_ptr<ProgramDir> program;
    std::unique_ptr<MainWindow> window;
    std::unique_ptr<WindowControls> controls;
};

}  // namespace testsupport
