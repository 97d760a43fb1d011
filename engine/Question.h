#pragma once

#include <QString>

// A question with "OK" and "Annuler": its text, an optional informative
// text below it, the warning icon instead of the question mark, and
// "Annuler" as the default button, so that Enter does not say yes.
struct Question {
    static Question plain(const QString& text)
    {
        Question question;
        question.text = text;
        return question;
    }

    QString text;
    QString details;
    bool warning = false;
    bool cancelByDefault = false;
};
