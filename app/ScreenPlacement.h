#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a window's outer frame goes to be centred on a screen: half the space
// left by the frame on each side, never beyond the left or top edge of the
// whole desktop.
QPoint centredFramePosition(const QRect& screen, const QRect& desktop, const QSize& frameSize);
