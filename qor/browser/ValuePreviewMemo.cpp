/*
 * Keeps a value's own text beside the memo text on show, and fills copies from the former by the
 * selection's positions in the latter.
 */
#include "ValuePreviewMemo.h"

#include "GridPresentation.h"

#include <QMimeData>

void TValuePreviewMemo::ShowValue(const QString& valueText, const QString& memoText)
{
    FValueText = valueText;
    setPlainText(memoText);
}

QMimeData* TValuePreviewMemo::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    auto* data = new QMimeData;
    data->setText(PreviewStoredSelection(FValueText, cursor.selectionStart(), cursor.selectionEnd()));
    return data;
}
