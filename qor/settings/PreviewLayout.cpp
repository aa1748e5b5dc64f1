#include "PreviewLayout.h"

#include <QFont>
#include <QFontMetrics>

int PreviewLineHeight(const QFont& font)
{
    return QFontMetrics(font).size(Qt::TextSingleLine, QStringLiteral("Wq")).height();
}

TPreviewHeights PreviewHeights(int lineHeight, int marginTop, int marginBottom, int visibleLines)
{
    const int base = marginTop + marginBottom + lineHeight + 6;
    return {base, base + lineHeight * (visibleLines - 1)};
}
