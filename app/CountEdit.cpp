/*
 * A spin box that holds a small whole number and rewrites its text to match as the user types.
 * Typing, stepping, setValue and leaving the field all end in apply, the one place that stores the
 * value, corrects the text and emits changed. validate and keyPressEvent limit what can be typed
 * to digits and signs, and read makes a number within the limits of whatever text results.
 */
#include "app/CountEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWheelEvent>

CountEdit::CountEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    lineEdit()->setText(QString::number(value_));
    // textEdited fires for the user's edits only, so the setText in apply does not come back
    // through onTextEdited.
    connect(lineEdit(), &QLineEdit::textEdited, this, &CountEdit::onTextEdited);
}

int CountEdit::crop(int value)
{
    return std::clamp(value, kMinValue, kMaxValue);
}

int CountEdit::read(const QString& text)
{
    bool ok = false;
    // Empty text, a lone sign or a number too long for 64 bits fails to convert and gives the
    // minimum, whereas 60 converts and is cropped to 52.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return kMinValue;
    // Cropped before the cast: cut to 32 bits first, 4294967301 would typically become 5 and pass
    // for a valid count.
    return static_cast<int>(std::clamp<qlonglong>(v, kMinValue, kMaxValue));
}

void CountEdit::apply(int value, Rewrite rewrite)
{
    value_ = crop(value);
    const QString text = QString::number(value_);
    // The texts are compared, not the values: "05" is rewritten as "5" although the value is the
    // same, and changed() stays quiet.
    if (lineEdit()->text() != text) {
        const int pos = lineEdit()->cursorPosition();
        lineEdit()->setText(text);
        // A rewrite of what was just typed is selected, so that the next
        // digit replaces it: clearing then typing 5 gives 5, not 51.
        if (rewrite == Rewrite::SelectIt)
            lineEdit()->selectAll();
        else
            lineEdit()->setCursorPosition(std::min<int>(pos, static_cast<int>(text.size())));
    }
    update();
    if (value_ != notifiedValue_) {
        // Noted before the signal, so that a slot calling setValue compares with the current
        // value.
        notifiedValue_ = value_;
        emit changed();
    }
}

void CountEdit::setValue(int value)
{
    apply(value);
}

void CountEdit::onTextEdited(const QString& text)
{
    apply(read(text), Rewrite::SelectIt);
}

void CountEdit::stepBy(int steps)
{
    // apply crops the sum: 50 and 5 steps gives 52.
    apply(value_ + steps);
    selectAll();
}

QAbstractSpinBox::StepEnabled CountEdit::stepEnabled() const
{
    // At 52 only the down arrow works, at 1 only the up arrow.
    StepEnabled enabled = StepNone;
    if (value_ < kMaxValue)
        enabled |= StepUpEnabled;
    if (value_ > kMinValue)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State CountEdit::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    }
    // The range is not judged here. Refusing 60 or an empty text would block the keystroke, and
    // apply would never get to correct it.
    return QValidator::Acceptable;
}

void CountEdit::fixup(QString& input) const
{
    input = QString::number(read(input));
}

void CountEdit::keyPressEvent(QKeyEvent* event)
{
    // The spin box would step by ten on these; the field has no such step.
    if (event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown) {
        // Left unaccepted, so that a parent widget may use the key.
        event->ignore();
        return;
    }
    const QString text = event->text();
    // Keys without printable text, such as the arrows or Backspace, and Ctrl or Alt shortcuts skip
    // this test and go to the spin box.
    if (!text.isEmpty() && text.at(0).isPrint() && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QChar c = text.at(0);
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-')) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void CountEdit::wheelEvent(QWheelEvent* event)
{
    // Ctrl would make the spin box step by ten: the wheel steps by one whatever
    // the modifiers.
    QWheelEvent plain(event->position(), event->globalPosition(), event->pixelDelta(), event->angleDelta(),
                      event->buttons(), Qt::NoModifier, event->phase(), event->inverted(), event->source());
    QAbstractSpinBox::wheelEvent(&plain);
    // The spin box answered on the copy, so its answer is carried back to the real event.
    event->setAccepted(plain.isAccepted());
}

void CountEdit::focusOutEvent(QFocusEvent* event)
{
    // The text is read once more on leaving; when it already matches the value, nothing changes
    // and no signal fires.
    apply(read(lineEdit()->text()));
    QAbstractSpinBox::focusOutEvent(event);
}
