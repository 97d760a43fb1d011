/*
 * Places the window by its expected frame before it is shown, then watches its events to correct
 * the place at most once for each call of centre(). That call arms the check by clearing
 * frameChecked_; the event filter ends it, either with a correction or when the window is
 * activated with the margins assumed.
 */
#include "app/WindowCentring.h"

#include "app/ScreenPlacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

WindowCentring::WindowCentring(QWidget& window) : QObject(&window), window_(window)
{
    window_.installEventFilter(this);
}

void WindowCentring::centre()
{
    // The frame's size is the inner size plus the margins the platform gives
    // the native window, which only exists once created.
    window_.winId();
    QWindow* native = window_.windowHandle();
    moveToCentre(native ? native->frameMargins() : QMargins());
    frameChecked_ = false;
}

void WindowCentring::moveToCentre(const QMargins& frameMargins)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Noted for the event filter, which compares the real margins with these.
    assumedFrameMargins_ = frameMargins;
    // move() places the outer frame's corner, so the size must include the frame: 400 x 300 with
    // margins of 8, 30, 8 and 8 counts as 416 x 338.
    window_.move(
        centredFramePosition(screen->geometry(), screen->virtualGeometry(), window_.size().grownBy(frameMargins)));
}

bool WindowCentring::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (watched == &window_ && !frameChecked_ && window_.isVisible() &&
        (type == QEvent::Move || type == QEvent::Resize || type == QEvent::WindowActivate) && window_.windowHandle()) {
        const QMargins real = window_.windowHandle()->frameMargins();
        if (real != assumedFrameMargins_) {
            // Set before the move, because moving a visible window sends a Move event that comes
            // back through this filter.
            frameChecked_ = true;
            moveToCentre(real);
        } else if (type == QEvent::WindowActivate) {
            // Equal margins on a mere move or resize prove nothing, as the frame may still be to
            // come; activation ends the wait.
            frameChecked_ = true;
        }
    }
    return QObject::eventFilter(watched, event);
}
