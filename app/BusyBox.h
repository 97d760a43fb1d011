#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <cstdint>
#include <functional>

class Dialogs;
class QWidget;
struct Progress;

// The box that says work is going on, with "Arrêter": it appears only when
// the work lasts longer than half a second, and goes when the work ends.
class BusyBox : public QObject {
    Q_OBJECT
public:
    // The box shows over the window.
    BusyBox(Dialogs& dialogs, QWidget& window, std::function<void()> onStop);
    ~BusyBox() override;

    // text: what the work is ("Copie en cours…").
    void begin(const QString& text);
    // The work waits for another workstation's turn (true), or got it.
    void setWaitingForTurn(bool waiting);
    // How far it has got, with what the work is; toDo 0 brings the busy
    // indicator back.
    void showProgress(const Progress& progress);
    // The work is stopping: the box says so, "Arrêter" disabled.
    void stopping(const QString& text);
    void end();

private:
    // A progress bar with its text; toDo 0 brings the busy indicator and the
    // text back.
    void setProgress(const QString& text, std::int64_t done, std::int64_t toDo);
    // The work goes on but the box says something else of it.
    void setText(const QString& text);

    Dialogs& dialogs_;
    QWidget& window_;
    std::function<void()> onStop_;
    QTimer delay_;
    QString text_;
    QString work_;
    bool waitingForTurn_ = false;
    QString progressText_;
    std::int64_t done_ = 0;
    std::int64_t toDo_ = 0;
    bool shown_ = false;
};
