/*
 * Converts colour numbers to and from QColor, mixes them, and derives their brightness, text
 * colours and text forms. The arithmetic works on plain RGB numbers: ColorToRGB resolves the input
 * first, so a system colour is looked up in the palette at the moment of the call and a stored
 * result does not follow later palette changes. StandardColorName is the exception and compares
 * the number as it stands.
 */
#include "Colors.h"

#include <QGuiApplication>
#include <QPaintDevice>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

TColor aiClFocus = cDefaultClFocus;
TColor aiDefaultFocusColor = cDefaultButtonFocusColor;
TColor aiDefaultDownColor = cDefaultButtonDownColor;

namespace {
int Red(TColor c) { return c & 0xFF; }
int Green(TColor c) { return (c >> 8) & 0xFF; }
int Blue(TColor c) { return (c >> 16) & 0xFF; }

struct TNamedColor {
    TColor Color;
    const char* Name;
};
const TNamedColor cNamedColors[] = {
    {clBlack, "clBlack"},     {clMaroon, "clMaroon"},   {clGreen, "clGreen"},       {clOlive, "clOlive"},
    {clNavy, "clNavy"},       {clPurple, "clPurple"},   {clTeal, "clTeal"},         {clGray, "clGray"},
    {clSilver, "clSilver"},   {clRed, "clRed"},         {clLime, "clLime"},         {clYellow, "clYellow"},
    {clBlue, "clBlue"},       {clFuchsia, "clFuchsia"}, {clAqua, "clAqua"},         {clWhite, "clWhite"},
    {clMoneyGreen, "clMoneyGreen"}, {clSkyBlue, "clSkyBlue"}, {clCream, "clCream"}, {clMedGray, "clMedGray"},
    {clWindow, "clWindow"},   {clWindowText, "clWindowText"}, {clBtnFace, "clBtnFace"}, {clBtnText, "clBtnText"},
    {clHighlight, "clHighlight"}, {clHighlightText, "clHighlightText"}, {clGrayText, "clGrayText"},
    {clInfoText, "clInfoText"}, {clInfoBk, "clInfoBk"},
};

// The role returned for an unlisted number is a placeholder, so the caller must test known before
// using it.
QPalette::ColorRole SystemRole(TColor color, bool* known)
{
    *known = true;
    switch (color) {
    case clWindow: return QPalette::Base;
    case clWindowText: return QPalette::Text;
    case clBtnFace: return QPalette::Button;
    case clBtnText: return QPalette::ButtonText;
    case clHighlight: return QPalette::Highlight;
    case clHighlightText: return QPalette::HighlightedText;
    case clGrayText: return QPalette::PlaceholderText;
    case clInfoText: return QPalette::ToolTipText;
    case clInfoBk: return QPalette::ToolTipBase;
    default: *known = false; return QPalette::Window;
    }
}
} // namespace

bool IsSystemColor(TColor color)
{
    return (quint32(color) & 0xFF000000u) == 0xFF000000u;
}

TColor ColorToRGB(TColor color)
{
    // A plain number loses its high byte here: 0x020000FF becomes 0x0000FF.
    if (!IsSystemColor(color))
        return color & 0xFFFFFF;
    bool known = false;
    const QPalette::ColorRole role = SystemRole(color, &known);
    if (!known)
        return clBlack;
    // With no application object, or just a core one as in command-line runs, there is no
    // application palette to ask, so a default-built QPalette stands in.
    const QPalette palette = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                                 ? QGuiApplication::palette()
                                 : QPalette();
    return QColorToColor(palette.color(QPalette::Active, role));
}

QColor ColorToQColor(TColor color)
{
    const TColor c = ColorToRGB(color);
    return QColor(Red(c), Green(c), Blue(c));
}

TColor QColorToColor(const QColor& color)
{
    const QColor rgb = color.toRgb();
    return RGBColor(rgb.red(), rgb.green(), rgb.blue());
}

TColor MixColors(TColor color1, TColor color2, double weight)
{
    // NaN would pass through std::clamp unchanged because its comparisons are false, so it becomes
    // an even mix first.
    const double w = std::clamp(std::isnan(weight) ? 0.5 : weight, 0.0, 1.0);
    const TColor a = ColorToRGB(color1);
    const TColor b = ColorToRGB(color2);
    // For MixColors(clRed, clWhite, 0.75) red stays 255, while green and blue are 0 * 0.75 + 255 *
    // 0.25 = 63.75, rounded to 64.
    auto mix = [w](int x, int y) { return int(std::lround(x * w + y * (1.0 - w))); };
    return RGBColor(mix(Red(a), Red(b)), mix(Green(a), Green(b)), mix(Blue(a), Blue(b)));
}

int ColorBrightness(TColor color)
{
    const TColor c = ColorToRGB(color);
    return int(std::lround(0.299 * Red(c) + 0.587 * Green(c) + 0.114 * Blue(c)));
}

TColor NearColor(TColor color, int threshold, double lightTint, double darkTint)
{
    // With NearColor(clYellow, 150, 0.5, 0.3) the brightness is 226, so half yellow and half black
    // gives 128, 128, 0, which is clOlive.
    if (ColorBrightness(color) >= threshold)
        return MixColors(color, clBlack, lightTint);
    return MixColors(color, clWhite, darkTint);
}

QString TColorToHex(TColor color)
{
    return QString::number(quint32(ColorToRGB(color)) & 0xFFFFFFu, 16).rightJustified(6, QChar('0')).toUpper();
}

QString StandardColorName(TColor color)
{
    // System colours must not be resolved before this search, or clBtnFace would lose its name to
    // whatever RGB value the palette holds.
    for (const TNamedColor& n : cNamedColors)
        if (n.Color == color)
            return QString::fromLatin1(n.Name);
    return {};
}

int BitsPerPixel(const QScreen* screen)
{
    if (!screen && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

int BitsPerPixel(const QPaintDevice* device)
{
    // The cast selects the screen overload; a bare nullptr would fit both overloads and not
    // compile.
    return device ? device->depth() : BitsPerPixel(static_cast<const QScreen*>(nullptr));
}
