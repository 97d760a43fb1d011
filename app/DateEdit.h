#pragma once

#include "engine/model/DateFormat.h"

#include <QDate>
#include <QWidget>
#include <functional>

class Dialogs;

class QLineEdit;
class QToolButton;

// A date field: masked text in the locale's short date order, a button that
// opens the calendar, keypad +/- and T for day steps and today. Text that does
// not read as a date reads as today; leaving the field with such text is
// refused with an error.
class DateEdit : public QWidget {
    Q_OBJECT
public:
    // today: the date that a blank or unreadable text stands for.
    DateEdit(Dialogs& dialogs, std::function<QDate()> today, QWidget* parent = nullptr);

    QDate date() const;
    // An invalid date shows today. Fires changed() once when the text changes.
    void setDate(const QDate& date);
    QString text() const;

    QLineEdit* lineEdit() const { return edit_; }
    QToolButton* button() const { return button_; }
    const DateFormat& dateFormat() const { return format_; }

    void openCalendar();

signals:
    // OnChange: every change of the shown text.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stepDays(int days);
    void checkOnExit();

    Dialogs& dialogs_;
    std::function<QDate()> today_;
    DateFormat format_;
    QLineEdit* edit_;
    QToolButton* button_;
    bool silent_ = false;
    bool checking_ = false;
};
