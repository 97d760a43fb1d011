/*
 * Sets the form's fonts from the resolution, then measures the enlarged font to get the layout's
 * scale, so that the scale follows the font's real line height and not the dpi ratio.
 */
#include "app/FormLook.h"

#include "app/TahomaFont.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace {

constexpr int kFontPixels = 11;
constexpr int kTitlePixels = 13;
constexpr int kDesignLineHeight = 13;

}  // namespace

FormLook formLookFor(double screenDpi)
{
    ensureTahomaFont();
    FormLook look;
    look.font = QFont(QStringLiteral("Tahoma"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screenDpi > 0 ? screenDpi : screen ? screen->logicalDotsPerInch() : 96.0;
    const bool otherResolution = dpi > 0 && qAbs(dpi - 96.0) > 0.5;
    // At 120 dpi, 11 × 120 / 96 = 13.75 gives 14 pixels; within half a dot of 96 the design size
    // stands.
    look.font.setPixelSize(otherResolution ? qRound(kFontPixels * dpi / 96.0) : kFontPixels);
    if (otherResolution)
        look.scale = QFontMetrics(look.font).height() / static_cast<double>(kDesignLineHeight);
    look.titleFont = look.font;
    look.titleFont.setPixelSize(otherResolution ? qRound(kTitlePixels * dpi / 96.0) : kTitlePixels);
    look.titleFont.setBold(true);
    return look;
}
