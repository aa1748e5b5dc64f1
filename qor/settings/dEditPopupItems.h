// The popup-items editor TTdialogEditPopupItems: one line per remembered filter text.
// "&Shrani" closes it with mrOk, "&Prekliči", Escape and the close box with mrCancel.
#pragma once

#include "BaseForms.h"

class QPlainTextEdit;
class QPushButton;

class TTdialogEditPopupItems : public TIDialogForm
{
    Q_OBJECT
public:
    static constexpr int kDesignClientWidth = 319;
    static constexpr int kDesignClientHeight = 413;

    explicit TTdialogEditPopupItems(QWidget* parent = nullptr);

    // Widens the dialog to its longest line: with W the widest line in the memo's font (0 for no
    // lines), when the memo's width + 30 is less than W the client width becomes W + 100 (at most
    // the screen's available width).
    void AdjustWidth();
    // btnOK left = C / 2 - its width - 8, btnCancel left = C / 2 + 8, C the client width.
    void CenterButtons();

    // The memo's lines; the MRU string of them is their join with ";".
    QStringList Lines() const;
    void SetLines(const QStringList& lines);

    void FormCreate(QObject* Sender) override; // CenterButtons

    QPlainTextEdit* memoPopupItems = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override; // FormResize

private:
    void ArrangeControls();
};
