#include "PreviewLayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>

int PreviewLineHeight(const QFont& font)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("Wq")).height();
}

TPreviewHeights PreviewHeights(int lineHeight, int marginTop, int marginBottom, int visibleLines)
{
    // In 64 bits and clamped to what a widget can be: the line count comes from a hand-editable file.
    auto clamp = [](qint64 pixels) { return int(std::clamp<qint64>(pixels, 0, QWIDGETSIZE_MAX)); };
    const qint64 base = qint64(marginTop) + marginBottom + lineHeight + 6;
    return {clamp(base), clamp(base + qint64(lineHeight) * (qint64(visibleLines) - 1))};
}
