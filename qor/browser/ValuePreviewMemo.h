#pragma once
// The value preview's memo: shows the bounded memo text of a value, and a
// copy from it gives the value's own text (PreviewStoredSelection), never the
// breaks and the notice that only the memo shows.
#include <QPlainTextEdit>

class TValuePreviewMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TValuePreviewMemo(QWidget* parent = nullptr) : QPlainTextEdit(parent) {}
    // Shows the memo text of the value and keeps the value for copies.
    void ShowValue(const QString& valueText, const QString& memoText);

protected:
    QMimeData* createMimeDataFromSelection() const override;

private:
    QString FValueText;
};
