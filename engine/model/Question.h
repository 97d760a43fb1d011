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
    // Under "Détails", shown on demand.
    QString more;
    bool warning = false;
    bool cancelByDefault = false;
    // The question before a copy: copies already there offer "Copier les
    // manquantes" and "Tout copier" in place of "OK"; holidays in the span
    // add the check box "Ne pas copier sur les jours fériés".
    bool offerMissingOnly = false;
    bool offerSkipHolidays = false;
    // Entries of the local centre at the destination offer "Remplacer", and
    // "OK", which adds the copies beside them, says so ("Copier à côté").
    bool offerReplace = false;
    bool addsBeside = false;
};

// The answer to the question before a copy.
struct CopyAnswer {
    enum class Choice { Cancel, CopyAll, CopyMissing, Replace };
    Choice choice = Choice::Cancel;
    bool skipHolidays = false;
};
