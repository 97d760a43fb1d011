/*
 * Builds a modal month calendar and works out where it goes beside a date field. The caller reads
 * selectedDate once the dialog is accepted. placeBelow gathers the sizes and positions on the
 * screen and hands them to placement, which is arithmetic on rectangles alone and needs no window.
 */
#include "app/CalendarDialog.h"

#include "app/FrenchTexts.h"
#include "app/WindowTexts.h"

#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTextCharFormat>
#include <QVBoxLayout>

CalendarDialog::CalendarDialog(const QDate& current, QWidget* parent)
    : QDialog(parent), calendar_(new QCalendarWidget(this))
{
    setWindowTitle(WindowTexts::calendarTitle());
    setModal(true);
    // Month and day names in French, whatever the system's locale.
    calendar_->setLocale(frenchLocale());
    calendar_->setFirstDayOfWeek(Qt::Monday);
    calendar_->setGridVisible(true);
    // An invalid date opens the calendar on today.
    calendar_->setSelectedDate(current.isValid() ? current : QDate::currentDate());
    QTextCharFormat weekend;
    weekend.setForeground(QColor(255, 0, 0));
    calendar_->setWeekdayTextFormat(Qt::Saturday, weekend);
    calendar_->setWeekdayTextFormat(Qt::Sunday, weekend);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(WindowTexts::ok(), QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(WindowTexts::cancel(), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Double-clicking a day or pressing Enter on it accepts the dialog, as the OK button does.
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
}

QDate CalendarDialog::selectedDate() const
{
    return calendar_->selectedDate();
}

QPoint CalendarDialog::placement(const QRect& field, const QSize& dialog, const QMargins& frame, const QRect& workArea)
{
    // The position moved to is the frame's; the frame's size is the dialog's
    // and its margins.
    const QSize outer = dialog.grownBy(frame);
    // QRect::right() is the last pixel inside, hence the + 1. A field from x 100, 200 wide, has
    // right() 299; a frame 180 wide then starts at 120 and also ends at 299.
    int x = field.right() + 1 - outer.width();
    int y = field.bottom() + 1;
    // With a field top of 700, a height of 24 and a frame 300 high, y is 724 and the end 1024. In
    // a work area 768 high that is too low, so y becomes 400 and the frame ends just above the
    // field.
    if (y + outer.height() > workArea.bottom() + 1)
        y = field.top() - outer.height();
    if (x + outer.width() > workArea.right() + 1)
        x = workArea.right() + 1 - outer.width();
    // The left and top limits come last and so win: a dialog larger than the work area keeps its
    // top left corner in view.
    x = std::max(x, workArea.left());
    y = std::max(y, workArea.top());
    return {x, y};
}

void CalendarDialog::placeBelow(const QWidget* field)
{
    // The dialog's size is read below, before it is shown, so the layout has to settle it now.
    adjustSize();
    const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QScreen* screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a square of 65536 pixels stands in for the work area.
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    // Not shown yet, the dialog has no frame to measure: the window manager
    // gives it the one it gave the field's window.
    const QWidget* window = field->window();
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    // Each margin is the distance between the two rectangles: a window whose frame starts at y 100
    // and its content at y 130 gives a top margin of 30.
    const QMargins frame(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    move(placement(fieldRect, size(), frame, area));
}
