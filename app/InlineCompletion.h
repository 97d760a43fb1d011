#pragma once

class QComboBox;

// Completes the edit text of a combo box as the user types: when an item
// begins with the text typed so far (letter case ignored), the text becomes
// that item with the part beyond what was typed selected. Deleting never
// completes, so Backspace removes the selected part.
void enableInlineCompletion(QComboBox* box);
