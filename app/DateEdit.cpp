/*
 * A masked line edit with a calendar button, read and written as a date. The text is the only
 * store: date() parses it at each call and falls back to today, and setDate writes it. eventFilter
 * sees the line edit's keys and focus changes before the line edit does. When the focus leaves for
 * good, checkOnExit tidies the text, or brings the focus back and shows an error.
 */
#include "app/DateEdit.h"

#include "app/ApplicationErrorBox.h"
#include "app/Dialogs.h"
#include "app/WindowTexts.h"

#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

DateEdit::DateEdit(Dialogs& dialogs, std::function<QDate()> today, QWidget* parent)
    : QWidget(parent), dialogs_(dialogs), today_(std::move(today)), format_(DateFormat::fromLocale(QLocale())),
      edit_(new QLineEdit(this)), button_(new QToolButton(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(edit_);
    layout->addWidget(button_);

    edit_->setInputMask(format_.inputMask);
    // Set before textChanged is connected, so the starting date emits no changed().
    edit_->setText(format_.format(today_()));
    edit_->installEventFilter(this);
    setFocusProxy(edit_);
    setFocusPolicy(Qt::StrongFocus);

    button_->setText(QStringLiteral("…"));
    button_->setFixedWidth(17);
    button_->setFocusPolicy(Qt::NoFocus);
    button_->setAccessibleName(WindowTexts::calendar());
    button_->setToolTip(WindowTexts::calendarTip());

    connect(edit_, &QLineEdit::textChanged, this, [this] {
        if (!silent_)
            emit changed();
    });
    // An error from the calendar is shown here and does not pass through the toolkit's signal
    // code.
    connect(button_, &QToolButton::clicked, this, [this] { runGuarded(dialogs_, [this] { openCalendar(); }); });
}

QString DateEdit::text() const
{
    // displayText keeps the mask's separators and blanks, where QLineEdit::text() would drop the
    // blanks.
    return edit_->displayText();
}

QDate DateEdit::date() const
{
    const QDate date = format_.parse(edit_->displayText(), today_());
    return date.isValid() ? date : today_();
}

void DateEdit::setDate(const QDate& date)
{
    const QString text = format_.format(date.isValid() ? date : today_());
    // Writing the same text again would still move the cursor and lose the selection.
    if (text == edit_->displayText())
        return;
    edit_->setText(text);
}

void DateEdit::stepDays(int days)
{
    // From 31/12/2024, one day more gives 01/01/2025. A blank or unreadable text counts from
    // today.
    setDate(date().addDays(days));
    edit_->selectAll();
}

void DateEdit::openCalendar()
{
    if (!isEnabled())
        return;
    // Without a picked date the field keeps its text.
    if (const auto picked = dialogs_.pickDate(this, date()))
        setDate(*picked);
}

void DateEdit::checkOnExit()
{
    const QString text = edit_->displayText();
    if (format_.isBlank(text)) {
        // A blank field reads as today: show it, and let the rules follow as
        // after any change, so that what the window shows is what a run uses.
        setDate(today_());
        return;
    }
    const QDate date = format_.parse(text, today_());
    if (date.isValid()) {
        // Only the way the date is written may change here, not the date itself, so changed() is
        // held back during the rewrite.
        silent_ = true;
        edit_->setText(format_.format(date));
        silent_ = false;
        return;
    }
    // Keep the focus here and say why.
    checking_ = true;
    // Moving the focus and opening the box can make the field lose focus again; checking_ keeps
    // eventFilter from starting a second check, and so a second box, meanwhile.
    edit_->setFocus(Qt::OtherFocusReason);
    showApplicationError(dialogs_, WindowTexts::notADate(text));
    // The box may have taken the focus, so it is asked for again after closing.
    edit_->setFocus(Qt::OtherFocusReason);
    checking_ = false;
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edit_) {
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            const bool keypad = key->modifiers() & Qt::KeypadModifier;
            // Returning true here and below ends the event, so the line edit never sees the key.
            if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
                runGuarded(dialogs_, [this] { openCalendar(); });
                return true;
            }
            // The keypad signs step by a day. They carry the same text as the main ones, so they
            // must be tested before the line below that swallows "+" and "-".
            if (keypad && key->key() == Qt::Key_Plus) {
                stepDays(1);
                return true;
            }
            if (keypad && key->key() == Qt::Key_Minus) {
                stepDays(-1);
                return true;
            }
            // T, with or without Shift, means today; Ctrl and Alt combinations go on to the line
            // edit.
            if (key->key() == Qt::Key_T && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                setDate(today_());
                edit_->selectAll();
                return true;
            }
            if (key->text() == QStringLiteral("+") || key->text() == QStringLiteral("-"))
                return true;
        } else if (event->type() == QEvent::FocusOut && !checking_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A popup or the window losing activation is not leaving the field.
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                checkOnExit();
        }
    }
    // Whatever was not handled goes on to the line edit, FocusOut included, even after checkOnExit
    // has run.
    return QWidget::eventFilter(watched, event);
}
