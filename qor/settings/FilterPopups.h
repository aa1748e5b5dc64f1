// The filter-history popups: the five popup menus of remembered filter texts, their
// conversion from and to the MRU strings of "QOR.ini", and the popup-items editor.
//
// The main window registers its five popups with their filter boxes and implements
// TFilterPopupHost, through which these operations reach the list page and the settings.
#pragma once

#include "SettingsQor.h"

#include <QIcon>
#include <QObject>

#include <array>

class QAction;
class QLineEdit;
class QMenu;
class QWidget;

// What the popups need from the main window.
class TFilterPopupHost
{
public:
    virtual ~TFilterPopupHost() = default;
    // The main window: the editor is placed on its client area and it gets the focus back.
    virtual QWidget* PopupHostWindow() = 0;
    // The main window's focused control when it is a filter box, otherwise nullptr.
    virtual QLineEdit* FocusedFilterBox() = 0;
    // removes apostrophes from the box (caret to the end when it changed the text).
    virtual void CleanFilterText(QLineEdit* box) = 0;
    // the box's filter text is done (remembers it here, and filters when it changed).
    virtual void FilterEditDone(QLineEdit* box) = 0;
    // writes all settings and all five MRU strings.
    virtual void Settings_Save() = 0;
    // the settings record (the popup setting, the memo font).
    virtual const TSettingsQOR& Settings() const = 0;
};

// Kind tag of a popup entry.
enum class TPopupItemKind { Remembered = 1, Command = 2 };
// Click handler of a popup entry.
enum class TPopupItemHandler { None, Pick, Clear, Edit };

class TFilterPopups : public QObject
{
    Q_OBJECT
public:
    // Captions of the fixed entries.
    static const QString kEditCaption;      // "Uredi seznam"
    static const QString kClearCaption;     // "Briši seznam vrednosti"
    static const QString kSeparatorCaption; // "-"
    static constexpr int kFirstRememberedPosition = 3;
    // Colour of a filter box that has a popup: 16772812, hex FFEECC, a pale blue.
    static constexpr TColor kPopupBoxColor = 16772812;

    explicit TFilterPopups(TFilterPopupHost& host, QObject* parent = nullptr);

    // Ties a popup to its filter box (the main window's pmRazred-Edit2, pmAtribut-Edit3,
    // pmKratekOpis-Edit5, pmEnota-Edit13, pmPostaja-Edit14); the opening highlight is connected.
    void RegisterPopup(TMRUList list, QMenu* popup, QLineEdit* box);
    QMenu* Popup(TMRUList list) const;
    QLineEdit* Box(TMRUList list) const;
    QMenu* PopupOfBox(const QLineEdit* box) const;

    // Settings_Load step 4: empties each registered popup and builds it from its MRU string.
    void BuildAllFilterPopups(const TMRUStrings& strings);
    // Settings_Save step 3: the MRU strings of the registered popups.
    TMRUStrings AllMRUStrings() const;

    // Appends the two commands, the separator and an entry for each piece of the MRU string (split
    // at ";", trimmed, empty pieces dropped). Callers empty the popup first when it is not new.
    void BuildFilterPopup(QMenu* popup, const QString& mruString);
    // The remembered entries' captions in popup order, joined with ";".
    static QString PopupToMRUString(const QMenu* popup);
    // Creates one entry owned by the popup; inserted at the position when the popup already has
    // entries and the position is not -1 (appended when past the end), appended otherwise.
    QAction* AddPopupItem(QMenu* popup, const QString& caption, TPopupItemKind kind,
                          TPopupItemHandler handler, int position = -1, int image = -1);
    // Puts the box's text at the top of its popup when it is new (FilterEditDone calls it).
    void RememberFilterText(QLineEdit* box);

    // Click handlers.
    void PickPopupItem(QAction* entry);
    void ClearPopupItems(QAction* entry);
    void EditPopupItems(QAction* entry);

    // Opening a popup: highlights the newest remembered entry, or "Uredi seznam" when there is none.
    void pm_Popup(QMenu* popup);

    // SetFilterPopup: gives the box the popup (opened by the context-menu gesture) and
    // the pale blue colour, or with nullptr takes the popup away and restores the normal colour.
    static void SetFilterPopup(QLineEdit* box, QMenu* popup);
    static QMenu* FilterPopupOf(const QLineEdit* box);

    // Helpers with no state.
    static QStringList SplitMRUString(const QString& mruString);
    static QString ItemCaption(const QAction* entry); // "-" for the separator
    static TPopupItemKind ItemKind(const QAction* entry);
    static int OpeningHighlightIndex(const QMenu* popup); // -1 for an empty popup
    static QIcon PopupImage(int image);                  // ilPopup: 0 edit list, 1 clear list

private:
    struct TSlot {
        QMenu* popup = nullptr;
        QLineEdit* box = nullptr;
    };

    TFilterPopupHost& FHost;
    std::array<TSlot, kMRUListCount> FSlots;
};
