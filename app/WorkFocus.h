#pragma once

class QPushButton;
class QWidget;

// Where the keyboard focus goes around work the window starts: it waits on
// the window while the button that started the work is disabled (rather than
// moving on to the centre box and selecting its text), and comes back to
// that button, or to "GO", once the work is over.
class WorkFocus {
public:
    WorkFocus(QWidget& window, QPushButton& fallback) : window_(window), fallback_(fallback) {}

    // The work was started by this button.
    void startedBy(QPushButton* button) { startedBy_ = button; }
    // The work begins: the buttons are about to be disabled.
    void park(QPushButton* const (&buttons)[3]);
    // The work is over and the buttons are enabled again.
    void giveBack();

private:
    QWidget& window_;
    QPushButton& fallback_;
    QPushButton* startedBy_ = nullptr;
};
