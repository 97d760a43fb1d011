#pragma once

class QWidget;

// A top-level QWidget reads to a screen reader as a mere "filler"; the tool's
// window reads as a window (a frame, named by its title), as a QMainWindow
// does, so that a screen reader announces it when it comes to the front.
void readAsWindow(QWidget& window);
