/*
 * Carries a text's own line breaks past an editor that knows only one kind. Of splits a text into
 * a copy with LF breaks and an ordered list of the breaks it replaced; the copy goes through
 * SetEditorText and EditorText, and Restore puts the list back into what comes out.
 */
#include "TextLineBreaks.h"

#include <QPlainTextEdit>
#include <QTextDocument>

TLineBreaks TLineBreaks::Of(const QString& text)
{
    // The same breaks the editor splits paragraphs at: CR LF, CR, LF and the
    // paragraph separator.
    TLineBreaks result;
    result.FNormalized.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        // The pair is tested before a lone CR, or CR LF would count as two breaks and shift all
        // later ones.
        if (c == u'\r' && i + 1 < n && text.at(i + 1) == u'\n') {
            result.FBreaks << QStringLiteral("\r\n");
            result.FNormalized += u'\n';
            ++i;
        } else if (c == u'\r' || c == u'\n' || c == QChar::ParagraphSeparator) {
            result.FBreaks << QString(c);
            result.FNormalized += u'\n';
        } else {
            result.FNormalized += c;
        }
    }
    return result;
}

QString TLineBreaks::DefaultBreak() const
{
    if (FBreaks.isEmpty())
        return QStringLiteral("\r\n");
    for (const QString& b : FBreaks)
        if (b != u"\n")
            return QStringLiteral("\r\n");
    return QStringLiteral("\n");
}

QString TLineBreaks::Restore(const QString& edited) const
{
    QString result;
    result.reserve(edited.size() + FBreaks.size());
    const QString fallback = DefaultBreak();
    int line = 0;
    for (const QChar c : edited) {
        if (c == u'\n') {
            // Breaks go by position, not by content: with CR LF, LF remembered, "a\nb\nc\nd" gets
            // CR LF, LF and then the fallback CR LF.
            result += line < FBreaks.size() ? FBreaks.at(line) : fallback;
            ++line;
        } else {
            result += c;
        }
    }
    return result;
}

void SetEditorText(QPlainTextEdit* editor, const QString& normalizedText)
{
    editor->setPlainText(normalizedText);
}

QString EditorText(const QPlainTextEdit* editor)
{
    // toPlainText turns non-breaking spaces into blanks; the raw text keeps
    // them and marks paragraphs with the paragraph separator.
    QString text = editor->document()->toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}
