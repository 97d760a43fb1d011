#pragma once

#include "Dialogs.h"

#include <QList>
#include <QStringList>
#include <functional>

// Answers the window's dialogs at once and remembers what they said, as
// "kind: text" lines; the informative texts and questions are kept beside.
class FakeDialogs : public Dialogs {
public:
    void error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool confirm(const Question& question) override
    {
        shown << QStringLiteral("confirm: ") + question.text;
        questions << question;
        if (onConfirm)
            onConfirm();
        return answers.isEmpty() ? confirmAnswer : answers.takeFirst();
    }
    void information(const QString& text, const QString& detail) override
    {
        shown << QStringLiteral("information: ") + text;
        details << detail;
        if (onInformation)
            onInformation();
    }
    void applicationError(const QString& title, const QString& text) override
    {
        shown << QStringLiteral("application error [%1]: %2").arg(title, text);
    }
    std::optional<QDate> pickDate(QWidget*, const QDate& current) override
    {
        shown << QStringLiteral("calendar: ") + current.toString(Qt::ISODate);
        return pickedDate;
    }
    // The progress box is kept apart: whether it shows depends on how long the
    // work takes.
    void showProgress(const QString& text, std::function<void()> onStop) override
    {
        progress << text;
        progressVisible = true;
        stop = std::move(onStop);
        if (onProgress)
            onProgress();
    }
    void hideProgress() override { progressVisible = false; }

    QStringList shown;
    QList<Question> questions;
    QStringList details;  // of each information box, in order
    QStringList progress;
    bool progressVisible = false;
    std::function<void()> stop;

    bool confirmAnswer = true;
    QList<bool> answers;  // used first, one per question
    std::optional<QDate> pickedDate;
    std::function<void()> onConfirm;
    std::function<void()> onInformation;
    std::function<void()> onProgress;
};
