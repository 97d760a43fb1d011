/*
 * Keeps a spin box's number and its text in step. Typing, stepping, setValue() and loss of focus
 * all end in apply(), which clamps the value, rewrites the text if it differs and signals a new
 * value once.
 */
#include "SpinEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

TJvSpinEdit::TJvSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    lineEdit()->setText(QString::number(value_));
    connect(lineEdit(), &QLineEdit::textEdited, this, &TJvSpinEdit::textEdited);
}

int TJvSpinEdit::crop(int value)
{
    return std::clamp(value, kMinValue, kMaxValue);
}

int TJvSpinEdit::read(const QString& text)
{
    bool ok = false;
    // Parsed as 64 bits so that 9999999999 clamps to kMaxValue instead of failing. Empty text, a
    // lone sign or digits beyond 64 bits do fail, and give kMinValue.
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok)
        return kMinValue;
    return static_cast<int>(std::clamp<qlonglong>(v, kMinValue, kMaxValue));
}

void TJvSpinEdit::apply(int value)
{
    value_ = crop(value);
    const QString text = QString::number(value_);
    if (lineEdit()->text() != text) {
        // setText() moves the cursor to the end, so its place is restored within the new length.
        // It does not emit textEdited, so apply() is not re-entered.
        const int pos = lineEdit()->cursorPosition();
        lineEdit()->setText(text);
        lineEdit()->setCursorPosition(std::min<int>(pos, static_cast<int>(text.size())));
    }
    update();
    // Typing 05 over 5 corrects the text without a signal.
    if (value_ != notified_) {
        notified_ = value_;
        emit changed();
    }
}

void TJvSpinEdit::setValue(int value)
{
    apply(value);
}

void TJvSpinEdit::textEdited(const QString& text)
{
    apply(read(text));
}

void TJvSpinEdit::stepBy(int steps)
{
    apply(value_ + steps);
    // Selected so that the next digit typed replaces the number.
    selectAll();
}

QAbstractSpinBox::StepEnabled TJvSpinEdit::stepEnabled() const
{
    StepEnabled enabled = StepNone;
    if (value_ < kMaxValue)
        enabled |= StepUpEnabled;
    if (value_ > kMinValue)
        enabled |= StepDownEnabled;
    return enabled;
}

QValidator::State TJvSpinEdit::validate(QString& input, int&) const
{
    for (const QChar c : input) {
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QValidator::Invalid;
    }
    return QValidator::Acceptable;
}

void TJvSpinEdit::fixup(QString& input) const
{
    input = QString::number(read(input));
}

void TJvSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const QString text = event->text();
    // Backspace and the like are not printable, and Ctrl or Alt shortcuts are let through to the
    // base class.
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

void TJvSpinEdit::focusOutEvent(QFocusEvent* event)
{
    apply(read(lineEdit()->text()));
    QAbstractSpinBox::focusOutEvent(event);
}
