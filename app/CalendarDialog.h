#pragma once

#include <QDate>
#include <QDialog>
#include <QMargins>

class QCalendarWidget;

// The modal calendar of a date field: opens on the field's date, weeks from
// Monday, Saturday and Sunday in red.
class CalendarDialog : public QDialog {
    Q_OBJECT
public:
    explicit CalendarDialog(const QDate& current, QWidget* parent = nullptr);

    QDate selectedDate() const;
    QCalendarWidget* calendar() const { return calendar_; }

    // Just below the field, right-aligned with it; moved above it or to the
    // left when it would leave the screen's work area. The window manager's
    // frame (margins around the dialog, as around the field's own window)
    // counts: a frame placed above the field ends where the field begins.
    void placeBelow(const QWidget* field);
    static QPoint placement(const QRect& field, const QSize& dialog, const QMargins& frame, const QRect& workArea);

private:
    QCalendarWidget* calendar_;
};
