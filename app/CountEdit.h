#pragma once

#include <QAbstractSpinBox>

// A count field: a whole number kept within 1 … 52. Every change of the text
// is read back and cropped at once (60 shows 52, empty shows 1); changed()
// fires only when the value differs from the last one notified. Arrows, the
// Up and Down keys and the wheel step by one; there is no larger step.
class CountEdit : public QAbstractSpinBox {
    Q_OBJECT
    // Read by screen readers through the spin box's accessible value.
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY changed)
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)
public:
    static constexpr int kMinValue = 1;
    static constexpr int kMaxValue = 52;

    explicit CountEdit(QWidget* parent = nullptr);

    int value() const { return value_; }
    static int minimum() { return kMinValue; }
    static int maximum() { return kMaxValue; }
    void setValue(int value);

    void stepBy(int steps) override;

signals:
    void changed();

protected:
    StepEnabled stepEnabled() const override;
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    static int crop(int value);
    static int read(const QString& text);
    void onTextEdited(const QString& text);
    enum class Rewrite { KeepCaret, SelectIt };
    void apply(int value, Rewrite rewrite = Rewrite::KeepCaret);

    int value_ = kMinValue;
    int notifiedValue_ = kMinValue;
};
