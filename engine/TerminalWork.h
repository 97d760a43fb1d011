#pragma once

#include "engine/CopyController.h"

#include <QString>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

// What a terminal's run and a terminal's undo share: a controller of their
// own, started as the window starts one, what they say where the window has
// a box, the progress line, the stop asked by Ctrl+C or SIGTERM, and the
// exit code. The work itself begins in started(), once connected and
// prepared; the QCoreApplication's loop runs until the session is closed.
class TerminalWork {
public:
    // The texts of the work: said when a stop is asked during it, when it
    // is asked before anything was sent, and when the server undoes it.
    struct StopTexts {
        QString stopping;
        QString stoppedBefore;
        QString serverUndoing;
    };
    // limits: the program's own unless a test makes them short.
    TerminalWork(const std::vector<std::string>& settingsFolders, std::ostream& out, StopTexts stopTexts,
                 const WorkLimits& limits = {});
    virtual ~TerminalWork();
    TerminalWork(const TerminalWork&) = delete;
    TerminalWork& operator=(const TerminalWork&) = delete;

    // The exit code: 0 done (or only asked), 1 not done, 3 not known.
    int run();

    // A line of the window's texts, as a terminal shows it.
    static void say(std::ostream& out, const QString& text);

protected:
    virtual void started(const StartUpFindings& found) = 0;
    void say(const QString& text) { say(out_, text); }
    // Ends with that code, said; the session closes.
    void end(int code, const QString& text, const QString& details = QString());

    CopyController controller_;

private:
    void stopAsked();
    void showProgress(const Progress& progress);
    void endProgressLine();

    std::ostream& out_;
    StopTexts stopTexts_;
    int code_ = 1;
    bool ended_ = false;
    bool lineOpen_ = false;
    std::chrono::steady_clock::time_point lastLine_{};
};
