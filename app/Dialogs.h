#pragma once

#include <QDate>
#include <QString>
#include <optional>

class QWidget;

// Every modal dialog the window asks for goes through here, so that tests can
// answer them directly instead of driving a real dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // "Erreur", error icon, OK.
    virtual void error(const QString& text) = 0;
    // "Confirmation", question icon, OK (default) and "Annuler". True for OK;
    // Escape and the close box give Cancel.
    virtual bool confirm(const QString& text) = 0;
    // "Information", information icon, OK.
    virtual void information(const QString& text) = 0;
    // The application's default error box, for errors no handler caught.
    virtual void applicationError(const QString& title, const QString& text) = 0;
    // The calendar of a date field; empty when cancelled.
    virtual std::optional<QDate> pickDate(QWidget* field, const QDate& current) = 0;
};

class QMessageBox;

enum class MessageKind { Error, Confirmation, Information };

// The message box of a kind, ready to run: its title, icon and buttons ("OK",
// and "Annuler" for a confirmation), OK the default, Escape giving Cancel.
QMessageBox* buildMessageBox(MessageKind kind, const QString& text, const QString& title = QString());

// Real modal dialogs, centred on the screen.
class QtDialogs : public Dialogs {
public:
    void error(const QString& text) override;
    bool confirm(const QString& text) override;
    void information(const QString& text) override;
    void applicationError(const QString& title, const QString& text) override;
    std::optional<QDate> pickDate(QWidget* field, const QDate& current) override;
};

// The dialogs in force: the real ones unless a test installed its own.
Dialogs& dialogs();
void setDialogs(Dialogs* replacement);
