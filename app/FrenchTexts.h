#pragma once

class QCoreApplication;
class QLocale;

// The toolkit's own texts in French (its translation, from the system's Qt
// translations), whatever the system's locale. False when the translation is
// not installed: the texts stay English.
bool installToolkitFrench(QCoreApplication& application);

// The locale of the calendar's month and day names.
QLocale frenchLocale();
