#pragma once

#include <QFont>

// The form's fonts at the screen's resolution, and the layout's scale that
// follows them: the form was drawn with Tahoma of 11 pixels (titles 13, bold)
// at 96 dots per inch; on another screen the fonts follow the resolution and
// the layout follows the font's line height.
struct FormLook {
    QFont font;
    QFont titleFont;
    double scale = 1.0;
};

// screenDpi: 0 for the primary screen's own resolution.
FormLook formLookFor(double screenDpi);
