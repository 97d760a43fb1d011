#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <functional>

class Dialogs;

// The box that says work is going on, with "Arrêter": it appears only when
// the work lasts longer than half a second, and goes when the work ends.
class BusyBox : public QObject {
    Q_OBJECT
public:
    BusyBox(Dialogs& dialogs, std::function<void()> onStop, QObject* parent = nullptr);
    ~BusyBox() override;

    void begin(const QString& text);
    void end();

private:
    Dialogs& dialogs_;
    std::function<void()> onStop_;
    QTimer delay_;
    QString text_;
    bool shown_ = false;
};
