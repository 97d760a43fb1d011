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
    connect(calendar_, &QCalendarWidget::activated, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(calendar_);
    layout->addWidget(buttons);
}

QDate CalendarDialog::selectedDate() const
{
    return calendar_->selectedDate();
}

QPoint CalendarDialog::placement(const QRect& field, const QSize& dialog, const QRect& workArea)
{
    int x = field.right() + 1 - dialog.width();
    int y = field.bottom() + 1;
    if (y + dialog.height() > workArea.bottom() + 1)
        y = field.top() - dialog.height();
    if (x + dialog.width() > workArea.right() + 1)
        x = workArea.right() + 1 - dialog.width();
    x = std::max(x, workArea.left());
    y = std::max(y, workArea.top());
    return {x, y};
}

void CalendarDialog::placeBelow(const QWidget* field)
{
    adjustSize();
    const QRect fieldRect(field->mapToGlobal(QPoint(0, 0)), field->size());
    const QScreen* screen = field->screen() ? field->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1 << 16, 1 << 16);
    move(placement(fieldRect, size(), area));
}
