#pragma once

#include "engine/model/HistoryTable.h"

class HistoryStates;
#include "engine/model/Question.h"

#include <QDate>
#include <QPointer>
#include <QProgressDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

// Every dialog the window and its fields open goes through here, so that
// tests can answer them directly instead of driving a real dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // "Erreur", error icon, OK; `details` (the server's own message) under
    // "Détails", never in the main text.
    virtual void error(const QString& text, const QString& details = QString()) = 0;
    // "Confirmation", question icon, "OK" (default) and "Annuler". True for
    // OK; Escape and the close box give Cancel.
    virtual bool confirm(const Question& question) = 0;
    bool confirm(const QString& text) { return confirm(Question::plain(text)); }
    // The question before a copy, with its choices; by default a plain
    // confirmation (OK: copy all).
    virtual CopyAnswer askCopy(const Question& question)
    {
        return {confirm(question) ? CopyAnswer::Choice::CopyAll : CopyAnswer::Choice::Cancel, false};
    }
    // "Information", information icon, OK.
    virtual void information(const QString& text, const QString& details = QString()) = 0;
    // "Avertissement", warning icon, OK: something to fix that does not stop
    // the work (the settings' warnings).
    virtual void warning(const QString& text) = 0;
    // The application's default error box, for errors no handler caught.
    virtual void applicationError(const QString& title, const QString& text, const QString& details = QString()) = 0;
    // The calendar of a date field; empty when cancelled.
    virtual std::optional<QDate> pickDate(QWidget* field, const QDate& current) = 0;
    // A box over the window with a busy indicator and a button "Arrêter",
    // which calls onStop; it stays until hideProgress(). It leaves the window
    // free, so that a close request still reaches it.
    virtual void showProgress(QWidget* over, const QString& text, std::function<void()> onStop) = 0;
    // The box says something else of the work going on.
    virtual void setProgressText(const QString& text) = 0;
    // The box shows how far the work has got, done out of toDo, on a
    // progress bar, with its text; toDo 0 brings the busy indicator back.
    virtual void setProgress(const QString& text, std::int64_t done, std::int64_t toDo) = 0;
    // The box says the work is stopping; "Arrêter" is disabled.
    virtual void showStopping(const QString& text) = 0;
    virtual void hideProgress() = 0;
    // "Historique des copies": the runs, newest first; the row of the run
    // whose undo the user asked for ("Annuler cette copie"), none when the
    // dialog was closed.
    // states: where the state of the run shown is asked for, and comes.
    virtual std::optional<int> showHistory(const HistoryTable& table, HistoryStates* states = nullptr) = 0;
};

class QMessageBox;

enum class MessageKind { Error, Confirmation, Information, Warning };

// The message box of a kind, ready to run: its title, icon and buttons ("OK",
// and "Annuler" for a confirmation, left to right on every theme), OK the
// default, Escape giving Cancel.
QMessageBox* buildMessageBox(MessageKind kind, const QString& text, const QString& title = QString());
QMessageBox* buildQuestionBox(const Question& question);
// The question before a copy: "Copier les manquantes", "Tout copier" and
// "Annuler" when copies already stand there, the holidays' check box.
QMessageBox* buildCopyQuestionBox(const Question& question);

// Closes the modal dialogs open over the window, as Escape would: a question
// answers "Annuler".
void closeOpenDialogs(QWidget* window);

// Real modal dialogs, centred on the screen.
class QtDialogs : public Dialogs {
public:
    ~QtDialogs() override;
    void error(const QString& text, const QString& details) override;
    bool confirm(const Question& question) override;
    CopyAnswer askCopy(const Question& question) override;
    void information(const QString& text, const QString& details) override;
    void warning(const QString& text) override;
    void applicationError(const QString& title, const QString& text, const QString& details) override;
    std::optional<QDate> pickDate(QWidget* field, const QDate& current) override;
    void showProgress(QWidget* over, const QString& text, std::function<void()> onStop) override;
    void setProgressText(const QString& text) override;
    void setProgress(const QString& text, std::int64_t done, std::int64_t toDo) override;
    void showStopping(const QString& text) override;
    void hideProgress() override;
    std::optional<int> showHistory(const HistoryTable& table, HistoryStates* states = nullptr) override;

private:
    // The box belongs to the window it shows over, which may go first.
    QPointer<QProgressDialog> progress_;
};
