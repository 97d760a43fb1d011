#include "app/WorkFocus.h"

#include <QApplication>
#include <QPushButton>

void WorkFocus::park(QPushButton* const (&buttons)[3])
{
    QWidget* focus = window_.focusWidget();
    for (QPushButton* button : buttons) {
        if (focus && focus == button)
            window_.setFocus(Qt::OtherFocusReason);
    }
}

void WorkFocus::giveBack()
{
    QPushButton* back = startedBy_ && startedBy_->isEnabled() ? startedBy_ : &fallback_;
    if (!back->isEnabled())
        return;
    // The busy box took the activation when it showed and does not give it
    // back when it hides; the window asks for it again, its button first.
    back->setFocus(Qt::OtherFocusReason);
    if (window_.isVisible() && QApplication::activeWindow() != &window_)
        window_.activateWindow();
}
