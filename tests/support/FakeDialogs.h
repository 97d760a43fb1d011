#pragma once

#include "Dialogs.h"

#include <QStringList>
#include <functional>

// Answers the window's dialogs at once and remembers what they said, as
// "kind: text" lines.
class FakeDialogs : public Dialogs {
public:
    FakeDialogs() { setDialogs(this); }
    ~FakeDialogs() override { setDialogs(nullptr); }

    void error(const QString& text) override { shown << QStringLiteral("error: ") + text; }
    bool confirm(const QString& text) override
    {
        shown << QStringLiteral("confirm: ") + text;
        return confirmAnswer;
    }
    void information(const QString& text) override
    {
        shown << QStringLiteral("information: ") + text;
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

    QStringList shown;
    bool confirmAnswer = true;
    std::optional<QDate> pickedDate;
    std::function<void()> onInformation;
};
