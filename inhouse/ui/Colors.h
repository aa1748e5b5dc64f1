#pragma once
// Colours as the programs store them: a 32-bit number with red in the low
// byte, then green, then blue (settings keep them as decimal numbers).
// A number with the high byte 0xFF names a system colour (window, button
// face, ...) that follows the current palette.
#include <QColor>
#include <QString>

class QPaintDevice;
class QScreen;

using TColor = qint32;

inline constexpr TColor RGBColor(int red, int green, int blue)
{
    return TColor(quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16));
}

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;

// System colours: resolved through the application palette (ColorToRGB).
inline constexpr TColor cSystemColorFlag = TColor(0xFF000000u);
inline constexpr TColor clWindow = cSystemColorFlag | 5;
inline constexpr TColor clWindowText = cSystemColorFlag | 8;
inline constexpr TColor clBtnFace = cSystemColorFlag | 15;
inline constexpr TColor clBtnText = cSystemColorFlag | 18;
inline constexpr TColor clHighlight = cSystemColorFlag | 13;
inline constexpr TColor clHighlightText = cSystemColorFlag | 14;
inline constexpr TColor clGrayText = cSystemColorFlag | 17;
inline constexpr TColor clInfoText = cSystemColorFlag | 23;
inline constexpr TColor clInfoBk = cSystemColorFlag | 24;

// Focus colours read by the in-house edits (aiClFocus) and buttons (focus and
// pressed). Programs may change them when their window is created.
extern TColor aiClFocus;
extern TColor aiDefaultFocusColor;
extern TColor aiDefaultDownColor;
inline constexpr TColor cDefaultClFocus = 0xE1FFFF;          // pale yellow
inline constexpr TColor cDefaultButtonFocusColor = clSkyBlue;
inline constexpr TColor cDefaultButtonDownColor = 0xE0B080;  // a deeper blue

bool IsSystemColor(TColor color);
// A plain RGB number: system colours resolved through the application palette.
TColor ColorToRGB(TColor color);
QColor ColorToQColor(TColor color);
TColor QColorToColor(const QColor& color);

// Each channel: Colour1 * Weight + Colour2 * (1 - Weight), rounded; Weight is
// clamped to 0..1, so MixColors(a, b, 0.75) is three quarters a.
TColor MixColors(TColor color1, TColor color2, double weight);
// Perceived brightness 0..255 (ITU-R BT.601 weights).
int ColorBrightness(TColor color);
// A text colour readable on the given background, in the background's hue:
// on a colour at least Threshold bright, LightTint of the colour mixed with
// black; on a darker colour, DarkTint of the colour mixed with white.
// NearColor(c, 150, 0.5, 0.3) is the form the settings dialog uses.
TColor NearColor(TColor color, int threshold, double lightTint, double darkTint);
// Six upper-case hexadecimal digits in the number's own order, blue first:
// TColorToHex(255) is "0000FF", so "$" + the text reads as the colour number.
QString TColorToHex(TColor color);
// The standard name of a colour ("clRed", "clBtnFace"), empty when it has none.
QString StandardColorName(TColor color);

// Colour depth in bits per pixel of a screen (the primary one when none is
// given) or of a paint device; 0 when neither exists.
int BitsPerPixel(const QScreen* screen = nullptr);
int BitsPerPixel(const QPaintDevice* device);
