#pragma once
// Data-aware edit, memo, label and combo: each shows one field of its data
// source's current row, follows the cursor and data changes, and (except the
// label) writes what the user types back into the field at once, so nothing
// is pending when a form saves.
//
// The in-house edits paint their background in the global focus colour
// aiClFocus while they have the focus.
#include "DataSource.h"
#include "TextLineBreaks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

enum class TEditCharCase { Normal, UpperCase, LowerCase };

// Gives a control the focus colour while it has the focus and its own
// background again afterwards.
class TFocusColorFilter : public QObject {
    Q_OBJECT
public:
    // Installs itself on the widget and belongs to it.
    static TFocusColorFilter* Install(QWidget* widget);
    void SetEnabled(bool on) { FEnabled = on; }
    bool Enabled() const { return FEnabled; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TFocusColorFilter(QWidget* widget);
    bool FEnabled = true;
    bool FColored = false;
    QPalette FSaved;
};

class TIDBEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TIDBEdit(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataField(const QString& name) { FLink.SetDataField(name); }
    const QString& DataField() const { return FLink.DataField(); }
    void SetCharCase(TEditCharCase charCase) { FCharCase = charCase; }
    TEditCharCase CharCase() const { return FCharCase; }
    // MaxLength, ReadOnly: QLineEdit's own (setMaxLength, setReadOnly).
    TFocusColorFilter* FocusColor() const { return FFocus; }

    // Re-reads the field (the cursor moved or the data changed).
    void Refresh();

private:
    void UserEdited(const QString& text);
    TFieldDataLink FLink;
    TEditCharCase FCharCase = TEditCharCase::Normal;
    TFocusColorFilter* FFocus;
};

class TIDBMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TIDBMemo(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataField(const QString& name) { FLink.SetDataField(name); }
    const QString& DataField() const { return FLink.DataField(); }
    // The memo's text as it would be stored (line breaks as in the field).
    QString Text() const;
    TFocusColorFilter* FocusColor() const { return FFocus; }
    void Refresh();

private:
    TFieldDataLink FLink;
    TLineBreaks FBreaks;
    bool FLoading = false;
    TFocusColorFilter* FFocus;
};

class TIDBText : public QLabel {
    Q_OBJECT
public:
    explicit TIDBText(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataField(const QString& name) { FLink.SetDataField(name); }
    const QString& DataField() const { return FLink.DataField(); }
    void Refresh();

private:
    TFieldDataLink FLink;
};

// A combo whose text is the field's text. Not editable: the field's text
// selects the item (none when it is not among them) and a chosen item is
// written; editable: typed text is written as well.
class TIDBComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TIDBComboBox(QWidget* parent = nullptr);
    void SetDataSource(TDataSource* source) { FLink.SetDataSource(source); }
    TDataSource* DataSource() const { return FLink.DataSource(); }
    void SetDataField(const QString& name) { FLink.SetDataField(name); }
    const QString& DataField() const { return FLink.DataField(); }
    void SetEditable(bool on);
    TFocusColorFilter* FocusColor() const { return FFocus; }
    void Refresh();

private:
    void UserChose(const QString& text);
    TFieldDataLink FLink;
    bool FLoading = false;
    TFocusColorFilter* FFocus;
    QMetaObject::Connection FEditConnection;
};
