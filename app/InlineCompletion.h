#pragma once

class QComboBox;

// Completes the edit text of a combo box as the user types: when a typed
// character leaves the caret at the end and an item begins with the text
// (letter case ignored), the text becomes the first such item with the part
// beyond what was typed selected. Only the keystroke itself counts, never what
// was typed before; deleting never completes, so Backspace removes the
// selected part.
void enableInlineCompletion(QComboBox* box);
