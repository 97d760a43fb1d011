/*
 * Centres a frame on its screen, then holds it to the desktop's left and top edges.
 */
#include "app/ScreenPlacement.h"

#include <algorithm>

QPoint centredFramePosition(const QRect& screen, const QRect& desktop, const QSize& frameSize)
{
    const int left = screen.x() + (screen.width() - frameSize.width()) / 2;
    const int top = screen.y() + (screen.height() - frameSize.height()) / 2;
    // A frame 1000 wide on a screen 800 wide at 0 gives -100, raised to 0 so that the title bar's
    // start stays in reach.
    return {std::max(left, desktop.left()), std::max(top, desktop.top())};
}
