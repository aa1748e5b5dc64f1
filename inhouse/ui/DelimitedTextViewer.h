#pragma once
// The value-text frame: an editor of a whole value text that gives the text
// back exactly as it is to be stored (line breaks included), and a second
// view that lists the text's items when it is a delimited text.
//
// Delimited text: items joined by the delimiter (a comma unless set), an item
// that contains a blank, the delimiter or a double quote enclosed in double
// quotes, a double quote inside such an item doubled.
#include "TextLineBreaks.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QListWidget;
class QPlainTextEdit;
class QStackedWidget;

QStringList DelimitedTextToList(const QString& text, QChar delimiter = u',');
QString ListToDelimitedText(const QStringList& items, QChar delimiter = u',');

class TfrDelimitedTextViewer : public QWidget {
    Q_OBJECT
public:
    explicit TfrDelimitedTextViewer(QWidget* parent = nullptr);

    // Loads the text for editing; the editor shows it from its start.
    void SetEditableText(const QString& text);
    // The edited text as it is to be stored: every line break as the loaded
    // text had it (CR LF for new lines of a CR LF text).
    QString GetProperEnteredText() const;
    bool IsModified() const;

    void SetStartFontSize(int pointSize);
    void SetReadOnly(bool on);
    bool ReadOnly() const;

    // The frame's own key handling; the program's key handler runs after it
    // (OnKeyDown). Ctrl+A selects the whole text and consumes the key (Key = 0).
    void DoMeParamValueKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers shift)> OnKeyDown;

    // The list of the text's items instead of the editor (read-only).
    void SetDelimitedView(bool on);
    bool DelimitedView() const;
    void SetDelimiter(QChar delimiter);
    QChar Delimiter() const { return FDelimiter; }

    QPlainTextEdit* Editor() const { return meParamValue; }

Q_SIGNALS:
    void TextChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillItems();

    QPlainTextEdit* meParamValue;
    QListWidget* lbItems;
    QStackedWidget* FPages;
    QCheckBox* cbDelimitedView;
    TLineBreaks FBreaks;
    QString FLoaded;
    QChar FDelimiter = u',';
};
