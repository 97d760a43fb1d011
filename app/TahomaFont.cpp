#include "app/TahomaFont.h"

#include <QFile>
#include <QFontDatabase>

void ensureTahomaFont()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (QFontDatabase::families().contains(QStringLiteral("Tahoma")))
        return;
    // Only the regular face: the package's bold face renders lighter than the
    // regular one, while bold synthesised from the regular face looks right.
    const QString regular = QStringLiteral("/usr/share/wine/fonts/tahoma.ttf");
    if (QFile::exists(regular))
        QFontDatabase::addApplicationFont(regular);
}
