#pragma once
// Stored texts break their lines with CR LF, and a few carry lone LF or CR.
// A text editor keeps lines as paragraphs and gives every break back as LF,
// so the editors remember each break of the text they were given and put it
// back where the line is still there.
#include <QString>
#include <QStringList>

class QPlainTextEdit;

class TLineBreaks {
public:
    // Remembers the breaks of the text; Normalized() is the text with every
    // break as a single LF, as an editor holds it.
    static TLineBreaks Of(const QString& text);
    const QString& Normalized() const { return FNormalized; }

    // The edited text (breaks as LF) with break i written as the given text's
    // break i; breaks beyond those get DefaultBreak().
    QString Restore(const QString& edited) const;
    // CR LF unless the given text broke its lines with lone LF only.
    QString DefaultBreak() const;

private:
    QString FNormalized;
    QStringList FBreaks;
};

// Puts a text into a plain-text editor and reads it back exactly: nothing of
// it is changed by the editor (non-breaking spaces, tabs, line breaks).
void SetEditorText(QPlainTextEdit* editor, const QString& normalizedText);
// The editor's text with every line break as LF.
QString EditorText(const QPlainTextEdit* editor);
