#pragma once

#include <QString>

// A French text as a box shows it, in rich text: no-break spaces inside « »
// and before : ; ? ! so that no sign is left alone at a line's start, and
// what is meant to be copied kept whole on its line (a quoted path or
// command, a path) however the box wraps. Copied from the box, the text is
// the plain one, but for those spaces.
QString boxText(const QString& plain);

// The French spacing alone, on plain text.
QString withFrenchSpacing(QString text);
