/*
 * Keeps remembered filter texts directly in popup menus: the entries are the store, and the MRU
 * strings are made from them on request. RegisterPopup has to come first, since building,
 * collecting and remembering work through its slots. A string is split into pieces, each becomes
 * an entry tagged with its kind, and that tag later tells which captions go back into the string.
 * Click handlers change the popup and reach the filter boxes, the settings and saving through the
 * host. SetFilterPopup works without the slots and ties a popup to a box for the context-menu
 * gesture.
 */
#include "FilterPopups.h"

#include "dEditPopupItems.h"
#include "MessageDlg.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPointer>

const QString TFilterPopups::kEditCaption = QStringLiteral("Uredi seznam");
const QString TFilterPopups::kClearCaption = QStringLiteral("Briši seznam vrednosti");
const QString TFilterPopups::kSeparatorCaption = QStringLiteral("-");

namespace {

constexpr char kLinkProperty[] = "qorFilterPopupLink";

// Shown text of an entry: "&" doubled, so a caption shows exactly, with no accelerator mark.
QString ShownText(const QString& caption)
{
    QString text = caption;
    return text.replace(u'&', QStringLiteral("&&"));
}

QColor ColorFromTColor(TColor color)
{
    // The low byte is red: kPopupBoxColor, FFEECC, gives red CC, green EE and blue FF, that is
    // (204, 238, 255).
    return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

QMenu* PopupOfEntry(const QAction* entry)
{
    if (!entry)
        return nullptr;
    // AddPopupItem makes the popup the parent, and removal keeps that parent, so this works even
    // for an entry already taken out of the menu.
    if (auto* popup = qobject_cast<QMenu*>(entry->parent()))
        return popup;
    for (QObject* object : entry->associatedObjects()) {
        if (auto* popup = qobject_cast<QMenu*>(object))
            return popup;
    }
    return nullptr;
}

// Removes an entry from its popup; it is deleted once the click that may be running has ended.
void RemoveEntry(QMenu* popup, QAction* entry)
{
    // Taken out at once, so a rebuild or PopupToMRUString in the same click no longer sees it
    // although the object still lives.
    popup->removeAction(entry);
    if (entry->parent() == popup)
        entry->deleteLater();
}

void RemoveAllEntries(QMenu* popup)
{
    const QList<QAction*> entries = popup->actions();
    for (QAction* entry : entries)
        RemoveEntry(popup, entry);
}

// Links a filter box to its popup: opens the popup on the context-menu gesture. A child of the
// box, so it lives exactly as long as the box; the popup is watched with a QPointer.
class TFilterPopupLink : public QObject
{
public:
    explicit TFilterPopupLink(QLineEdit* box) : QObject(box)
    {
        connect(box, &QWidget::customContextMenuRequested, this, [this, box](const QPoint& pos) {
            if (FPopup)
                FPopup->popup(box->mapToGlobal(pos));
        });
    }
    QPointer<QMenu> FPopup;
};

TFilterPopupLink* LinkOf(const QLineEdit* box)
{
    return static_cast<TFilterPopupLink*>(box->property(kLinkProperty).value<QObject*>());
}

} // namespace

TFilterPopups::TFilterPopups(TFilterPopupHost& host, QObject* parent) : QObject(parent), FHost(host) {}

void TFilterPopups::RegisterPopup(TMRUList list, QMenu* popup, QLineEdit* box)
{
    FSlots[size_t(list)] = {popup, box};
    connect(popup, &QMenu::aboutToShow, this, [this, popup] { pm_Popup(popup); });
}

QMenu* TFilterPopups::Popup(TMRUList list) const { return FSlots[size_t(list)].popup; }
QLineEdit* TFilterPopups::Box(TMRUList list) const { return FSlots[size_t(list)].box; }

QMenu* TFilterPopups::PopupOfBox(const QLineEdit* box) const
{
    for (const TSlot& slot : FSlots) {
        if (box && slot.box == box)
            return slot.popup;
    }
    return nullptr;
}

void TFilterPopups::BuildAllFilterPopups(const TMRUStrings& strings)
{
    for (TMRUList list : kAllMRULists) {
        if (QMenu* popup = Popup(list)) {
            RemoveAllEntries(popup);
            BuildFilterPopup(popup, MRUString(strings, list));
        }
    }
}

TMRUStrings TFilterPopups::AllMRUStrings() const
{
    TMRUStrings strings;
    for (TMRUList list : kAllMRULists) {
        if (const QMenu* popup = Popup(list))
            MRUString(strings, list) = PopupToMRUString(popup);
    }
    return strings;
}

QStringList TFilterPopups::SplitMRUString(const QString& mruString)
{
    QStringList pieces;
    // Example: " a ;; b;" gives "a" and "b". Repeated pieces are kept.
    for (const QString& piece : mruString.split(u';')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            pieces.append(trimmed);
    }
    return pieces;
}

void TFilterPopups::BuildFilterPopup(QMenu* popup, const QString& mruString)
{
    // In an emptied popup position 0 finds no entries, then 1 and 2 lie past the end, so the fixed
    // entries are appended in this order. Remembered texts then start at index 3, as
    // kFirstRememberedPosition expects.
    AddPopupItem(popup, kEditCaption, TPopupItemKind::Command, TPopupItemHandler::Edit, 0, 0);
    AddPopupItem(popup, kClearCaption, TPopupItemKind::Command, TPopupItemHandler::Clear, 1, 1);
    AddPopupItem(popup, kSeparatorCaption, TPopupItemKind::Command, TPopupItemHandler::None, 2, -1);
    for (const QString& piece : SplitMRUString(mruString))
        AddPopupItem(popup, piece, TPopupItemKind::Remembered, TPopupItemHandler::Pick, -1, -1);
}

QString TFilterPopups::ItemCaption(const QAction* entry)
{
    if (entry->isSeparator())
        return kSeparatorCaption;
    QString caption = entry->text();
    return caption.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

TPopupItemKind TFilterPopups::ItemKind(const QAction* entry)
{
    // An entry without data reads as 0 and counts as a command, so it stays out of the MRU string.
    return entry->data().toInt() == int(TPopupItemKind::Remembered) ? TPopupItemKind::Remembered
                                                                     : TPopupItemKind::Command;
}

QString TFilterPopups::PopupToMRUString(const QMenu* popup)
{
    QStringList captions;
    for (const QAction* entry : popup->actions()) {
        if (ItemKind(entry) == TPopupItemKind::Remembered)
            captions.append(ItemCaption(entry));
    }
    return captions.join(u';');
}

QAction* TFilterPopups::AddPopupItem(QMenu* popup, const QString& caption, TPopupItemKind kind,
                                     TPopupItemHandler handler, int position, int image)
{
    auto* entry = new QAction(popup);
    // The kind is tested too, so a remembered text "-" stays an ordinary entry that can be picked.
    if (kind == TPopupItemKind::Command && caption == kSeparatorCaption)
        entry->setSeparator(true);
    else
        entry->setText(ShownText(caption));
    entry->setData(int(kind));
    if (image >= 0)
        entry->setIcon(PopupImage(image));
    switch (handler) {
    case TPopupItemHandler::None:
        break;
    case TPopupItemHandler::Pick:
        connect(entry, &QAction::triggered, this, [this, entry] { PickPopupItem(entry); });
        break;
    case TPopupItemHandler::Clear:
        connect(entry, &QAction::triggered, this, [this, entry] { ClearPopupItems(entry); });
        break;
    case TPopupItemHandler::Edit:
        connect(entry, &QAction::triggered, this, [this, entry] { EditPopupItems(entry); });
        break;
    }
    const QList<QAction*> entries = popup->actions();
    // With five entries, position 3 inserts before the fourth; with just the three fixed ones, 3
    // is past the end and the entry is appended.
    if (!entries.isEmpty() && position != -1 && position >= 0 && position < entries.size())
        popup->insertAction(entries[position], entry);
    else
        popup->addAction(entry);
    return entry;
}

void TFilterPopups::RememberFilterText(QLineEdit* box)
{
    if (!FHost.Settings().bParamList_Filter_PopupMRU)
        return;
    QMenu* popup = PopupOfBox(box);
    if (!popup)
        return;
    // Cleaned before it is read, so the comparison and the stored caption use the text that the
    // box then shows.
    FHost.CleanFilterText(box);
    const QString text = box->text();
    if (text.isEmpty())
        return;
    // The match is exact, case included, and covers the fixed captions too, so "-" is not
    // remembered. A text found here keeps its place.
    for (const QAction* entry : popup->actions()) {
        if (ItemCaption(entry) == text)
            return;
    }
    AddPopupItem(popup, text, TPopupItemKind::Remembered, TPopupItemHandler::Pick,
                 kFirstRememberedPosition, -1);
}

void TFilterPopups::PickPopupItem(QAction* entry)
{
    // The text goes to the focused filter box, whichever popup the entry belongs to.
    QLineEdit* box = FHost.FocusedFilterBox();
    QMenu* popup = PopupOfEntry(entry);
    if (!box || !popup)
        return;
    box->setText(ItemCaption(entry));
    // Removed before FilterEditDone: otherwise RememberFilterText would find the text and leave it
    // in place instead of adding it at the top.
    RemoveEntry(popup, entry);
    FHost.FilterEditDone(box);
}

void TFilterPopups::ClearPopupItems(QAction* entry)
{
    QMenu* popup = PopupOfEntry(entry);
    if (!popup)
        return;
    // The clicked entry is among those removed; its deferred deletion lets this handler finish.
    // The empty string then brings back the fixed entries alone.
    RemoveAllEntries(popup);
    BuildFilterPopup(popup, QString());
}

void TFilterPopups::EditPopupItems(QAction* entry)
{
    QMenu* popup = PopupOfEntry(entry);
    if (!popup)
        return;
    QWidget* window = FHost.PopupHostWindow();
    // The control may be destroyed while the dialog runs; the QPointer then becomes null.
    const QPointer<QWidget> rememberedFocus = window ? window->focusWidget() : nullptr;
    const QString mruString = PopupToMRUString(popup);

    bool saved = false;
    {
        TFormPtr<TTdialogEditPopupItems> dialog = ICreateForm<TTdialogEditPopupItems>(window);
        const TSettingsQOR& settings = FHost.Settings();
        QFont font = dialog->memoPopupItems->font();
        font.setFamily(settings.sFontName);
        if (settings.iFontSize > 0)
            font.setPointSize(settings.iFontSize);
        dialog->memoPopupItems->setFont(font);
        dialog->SetLines(mruString.split(u';'));
        dialog->AdjustWidth();
        dialog->memoPopupItems->moveCursor(QTextCursor::Start);
        if (window)
            dialog->move(window->mapToGlobal(QPoint(80, 20)));
        if (dialog->ShowModal() == mrOk) {
            RemoveAllEntries(popup);
            // Blank lines vanish in the split, and a line "a;b" becomes two entries.
            BuildFilterPopup(popup, dialog->Lines().join(u';'));
            saved = true;
        }
    }
    // Must follow the rebuild, as the MRU strings are read from the popup entries.
    if (saved)
        FHost.Settings_Save();
    if (window && !window->focusWidget() && rememberedFocus)
        rememberedFocus->setFocus();
}

int TFilterPopups::OpeningHighlightIndex(const QMenu* popup)
{
    const QList<QAction*> entries = popup->actions();
    const int count = int(entries.size());
    // One step of the Down key: the next entry that can be highlighted, wrapping at the end.
    auto down = [&](int from) {
        // The last step comes back to the starting entry, so a lone selectable entry yields
        // itself; -1 means that none can be highlighted.
        for (int step = 1; step <= count; ++step) {
            const int i = (from + step) % count;
            if (!entries[i]->isSeparator() && entries[i]->isVisible())
                return i;
        }
        return -1;
    };
    if (count == 0)
        return -1;
    int index = down(-1);
    // Two more steps skip the commands. With a remembered entry at 3 the path is 0, 1, then 3, as
    // the separator at 2 is passed over. With the three fixed entries alone it is 0, 1, then back
    // to 0, the edit command.
    if (count > 2 && index >= 0)
        index = down(down(index));
    return index;
}

void TFilterPopups::pm_Popup(QMenu* popup)
{
    const int index = OpeningHighlightIndex(popup);
    if (index >= 0)
        popup->setActiveAction(popup->actions()[index]);
}

void TFilterPopups::SetFilterPopup(QLineEdit* box, QMenu* popup)
{
    // One link per box is reused, so a later call swaps the popup without making a second
    // connection.
    TFilterPopupLink* link = LinkOf(box);
    if (!link) {
        link = new TFilterPopupLink(box);
        box->setProperty(kLinkProperty, QVariant::fromValue<QObject*>(link));
    }
    link->FPopup = popup;
    box->setContextMenuPolicy(popup ? Qt::CustomContextMenu : Qt::DefaultContextMenu);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, popup ? ColorFromTColor(kPopupBoxColor)
                                           : QApplication::palette(box).color(QPalette::Base));
    box->setPalette(palette);
}

QMenu* TFilterPopups::FilterPopupOf(const QLineEdit* box)
{
    const TFilterPopupLink* link = LinkOf(box);
    return link ? link->FPopup.data() : nullptr;
}

QIcon TFilterPopups::PopupImage(int image)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (image == 0) {
        // A list with a pencil: edit the list.
        painter.setPen(QPen(QColor(70, 70, 70), 1.5));
        for (int y : {3, 7, 11})
            painter.drawLine(QPointF(1.5, y + 0.5), QPointF(8.5, y + 0.5));
        painter.setPen(QPen(QColor(200, 120, 20), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(7, 14), QPointF(14, 5));
        painter.setPen(QPen(QColor(70, 70, 70), 1.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5.5, 15), QPointF(7, 14));
    } else if (image == 1) {
        // A red cross: clear the list.
        painter.setPen(QPen(QColor(200, 30, 30), 2.5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        painter.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    }
    // The painter must release the pixmap before the icon takes it. An image number other than 0
    // or 1 gives a blank icon.
    painter.end();
    return QIcon(pixmap);
}
