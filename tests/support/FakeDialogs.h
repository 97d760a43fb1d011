#pragma once

#include "app/Dialogs.h"
#include "app/HistoryChoice.h"
#include "tests/support/Waits.h"

#include <QList>
#include <QStringList>
#include <QTest>
#include <functional>

// Answers the window's dialogs at once and remembers what they said, as
// "kind: text" lines; the informative texts and questions are kept beside.
class FakeDialogs : public Dialogs {
public:
    void error(const QString& text, const QString& detail) override
    {
        shown << QStringLiteral("error: ") + text;
        errorDetails << detail;
    }
    bool confirm(const Question& question) override
    {
        shown << QStringLiteral("confirm: ") + question.text;
        questions << question;
        if (onConfirm)
            onConfirm();
        return answers.isEmpty() ? confirmAnswer : answers.takeFirst();
    }
    CopyAnswer askCopy(const Question& question) override
    {
        if (!copyAnswer)
            return Dialogs::askCopy(question);
        shown << QStringLiteral("confirm: ") + question.text;
        questions << question;
        return *copyAnswer;
    }
    void information(const QString& text, const QString& detail) override
    {
        shown << QStringLiteral("information: ") + text;
        details << detail;
        if (onInformation)
            onInformation();
    }
    void warning(const QString& text) override { shown << QStringLiteral("warning: ") + text; }
    void applicationError(const QString& title, const QString& text, const QString& detail) override
    {
        shown << QStringLiteral("application error [%1]: %2").arg(title, text);
        errorDetails << detail;
    }
    std::optional<QDate> pickDate(QWidget*, const QDate& current) override
    {
        shown << QStringLiteral("calendar: ") + current.toString(Qt::ISODate);
        return pickedDate;
    }
    // The progress box is kept apart: whether it shows depends on how long the
    // work takes.
    void showProgress(QWidget* over, const QString& text, std::function<void()> onStop) override
    {
        if (realProgress)
            realProgress->showProgress(over, text, onStop);
        progress << text;
        progressVisible = true;
        stop = std::move(onStop);
        if (onProgress)
            onProgress();
    }
    void setProgressText(const QString& text) override
    {
        if (realProgress)
            realProgress->setProgressText(text);
        progress << text;
    }
    void setProgress(const QString& text, std::int64_t done, std::int64_t toDo) override
    {
        if (realProgress)
            realProgress->setProgress(text, done, toDo);
        counted << std::pair{done, toDo};
        countedText = text;
    }
    // As the real dialog does, the state of the run shown (the one to be
    // picked, or the first) is read before its undo may be asked for; the
    // table kept is the one the user then sees.
    std::optional<int> showHistory(const HistoryTable& table, HistoryStates* states) override
    {
        shown << QStringLiteral("history: %1 runs").arg(table.rows.size());
        HistoryTable seen = table;
        const int row = historyChoice.value_or(0);
        if (states && row >= 0 && row < seen.rows.size() && seen.stateToRead.value(row)) {
            bool arrived = false;
            const QMetaObject::Connection connection =
                QObject::connect(states, &HistoryStates::known, [&](int known, const QString& state, bool undoable) {
                    if (known != row)
                        return;
                    arrived = true;
                    if (!state.isEmpty())
                        seen.rows[known][seen.stateColumn] = state;
                    seen.undoable[known] = undoable;
                });
            states->ask(row);
            stateArrived = QTest::qWaitFor([&] { return arrived; }, testsupport::kAsLongAsItTakes);
            QObject::disconnect(connection);
        }
        histories << seen;
        return historyChoice;
    }
    void showStopping(const QString& text) override
    {
        if (realProgress)
            realProgress->showStopping(text);
        progress << text;
    }
    void hideProgress() override
    {
        if (realProgress)
            realProgress->hideProgress();
        progressVisible = false;
    }

    QStringList shown;
    QList<Question> questions;
    QStringList details;       // of each information box, in order
    QStringList errorDetails;  // under "Détails" of each error box, in order
    QStringList progress;
    bool progressVisible = false;
    std::function<void()> stop;

    bool confirmAnswer = true;
    QList<bool> answers;                   // used first, one per question
    std::optional<CopyAnswer> copyAnswer;  // the question before a copy, when set
    std::optional<QDate> pickedDate;
    QList<HistoryTable> histories;
    QList<std::pair<std::int64_t, std::int64_t>> counted;  // each progress shown: done, to do
    QString countedText;
    std::optional<int> historyChoice;  // the row whose undo is asked for
    bool stateArrived = false;         // the state of that run, read while the history showed
    std::function<void()> onConfirm;
    std::function<void()> onInformation;
    std::function<void()> onProgress;
    // When set, the busy box is a real one, shown over the window.
    Dialogs* realProgress = nullptr;
};
