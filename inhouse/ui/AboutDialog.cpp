/*
 * Builds the about box and reads the version history it shows. The constructor lays out the
 * header, the history page with its search row and the technical page, all still without data;
 * FormCreate then fills them from the application's properties, VersionHistory and TechnicalInfo.
 * The history is used twice: whole in the memo, and parsed into blocks, of which the first
 * supplies the last-change line in the header. A supplied history is shared by all instances and
 * must be set before FormCreate runs to be shown.
 */
#include "AboutDialog.h"

#include "Colors.h"
#include "DataModule.h"
#include "Login.h"
#include "MessageDlg.h"

#include <QApplication>
#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <optional>

namespace {
QString Tr(const char* text) { return QCoreApplication::translate("TdlgAboutCool", text); }

// An optional, so that a supplied empty text differs from none supplied: the empty one still takes
// precedence over the resource.
std::optional<QString>& SuppliedHistory()
{
    static std::optional<QString> text;
    return text;
}
} // namespace

// Goes line by line: a header line opens a block, and a change line is added to the block opened
// last. Blocks keep the order of the text and are not sorted by date.
std::vector<TVersionBlock> ParseVersionHistory(const QString& text)
{
    // The whole line must match: four numeric parts, then date and time in parentheses. Day, month
    // and hour may have one or two digits.
    static const QRegularExpression header(
        R"(^Version:\s+(\d+\.\d+\.\d+\.\d+)\s+\((\d{1,2}\.\d{1,2}\.\d{4} \d{1,2}:\d{2})\)\s*$)");
    static const QRegularExpression change(R"(^\s*-\s+(Nap|Akt)_(\d+):\s?(.*)$)");
    std::vector<TVersionBlock> blocks;
    // The CR LF pair stands first in the pattern, so it counts as one break and not as two with an
    // empty line between.
    const QStringList lines = text.split(QRegularExpression("\r\n|\n|\r"));
    for (const QString& line : lines) {
        if (const QRegularExpressionMatch m = header.match(line); m.hasMatch()) {
            TVersionBlock block;
            block.Version = m.captured(1);
            // The pattern checks digits only; an impossible date such as day 45 still gives a
            // block, with an invalid Built.
            block.Built = QDateTime::fromString(m.captured(2), "d.M.yyyy H:mm");
            // A change before the first header has no block to belong to and is dropped.
            blocks.push_back(std::move(block));
        } else if (const QRegularExpressionMatch c = change.match(line); c.hasMatch() && !blocks.empty()) {
            // " - Nap_12: Text: more" gives Kind "Nap", Ticket 12 and Text "Text: more", as only
            // the first colon ends the number. A number too large for int becomes 0.
            blocks.back().Changes.push_back({c.captured(1), c.captured(2).toInt(), c.captured(3)});
        }
    }
    return blocks;
}

TdlgAboutCool::TdlgAboutCool(QWidget* parent) : TIDialogForm(parent)
{
    setObjectName("dlgAboutCool");
    SetCaption(Tr("O programu"));

    paHeader = new QFrame(this);
    paHeader->setObjectName("paHeader");
    // A child widget does not paint its palette's Window colour by itself; without this the white
    // label texts would stand on the dialog's own background.
    paHeader->setAutoFillBackground(true);
    QPalette headerPalette = paHeader->palette();
    headerPalette.setColor(QPalette::Window, ColorToQColor(RGBColor(0x1F, 0x4E, 0x79)));
    headerPalette.setColor(QPalette::WindowText, Qt::white);
    paHeader->setPalette(headerPalette);
    lblProductName = new QLabel(paHeader);
    lblProductName->setObjectName("lblProductName");
    QFont titleFont = lblProductName->font();
    titleFont.setPointSize(20);
    titleFont.setBold(true);
    lblProductName->setFont(titleFont);
    lblVersion = new QLabel(paHeader);
    lblVersion->setObjectName("lblVersion");
    lblDescription = new QLabel(paHeader);
    lblDescription->setObjectName("lblDescription");
    // One line: the version and its date read whole, the dialog is as wide as they need.
    lblDescription->setWordWrap(false);
    auto* headerLayout = new QVBoxLayout(paHeader);
    headerLayout->addWidget(lblProductName);
    headerLayout->addWidget(lblVersion);
    headerLayout->addWidget(lblDescription);
    headerLayout->addStretch();

    pcAbout = new QTabWidget(this);
    pcAbout->setObjectName("pcAbout");
    tsVersionInfo = new QWidget;
    tsVersionInfo->setObjectName("tsVersionInfo");
    edSearch = new QLineEdit(tsVersionInfo);
    edSearch->setObjectName("edSearch");
    btnSearch = new QPushButton(Tr("Išči"), tsVersionInfo);
    btnSearch->setObjectName("btnSearch");
    btnSearchPrev = new QPushButton("<", tsVersionInfo);
    btnSearchPrev->setObjectName("btnSearchPrev");
    btnSearchNext = new QPushButton(">", tsVersionInfo);
    btnSearchNext->setObjectName("btnSearchNext");
    for (QPushButton* b : {btnSearchPrev, btnSearchNext})
        b->setFixedWidth(32);
    meVersionInfo = new QPlainTextEdit(tsVersionInfo);
    meVersionInfo->setObjectName("meVersionInfo");
    meVersionInfo->setReadOnly(true);
    // Each history line stays on one row, and long ones are reached by scrolling sideways.
    meVersionInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(edSearch, 1);
    searchRow->addWidget(btnSearch);
    searchRow->addWidget(btnSearchPrev);
    searchRow->addWidget(btnSearchNext);
    auto* versionLayout = new QVBoxLayout(tsVersionInfo);
    versionLayout->addLayout(searchRow);
    versionLayout->addWidget(meVersionInfo, 1);
    pcAbout->addTab(tsVersionInfo, Tr("Zgodovina različic"));

    tsTechnical = new QWidget;
    tsTechnical->setObjectName("tsTechnical");
    sgTechnical = new QTableWidget(0, 2, tsTechnical);
    sgTechnical->setObjectName("sgTechnical");
    sgTechnical->setHorizontalHeaderLabels({Tr("Podatek"), Tr("Vrednost")});
    sgTechnical->horizontalHeader()->setStretchLastSection(true);
    sgTechnical->verticalHeader()->hide();
    sgTechnical->setEditTriggers(QAbstractItemView::NoEditTriggers);
    auto* technicalLayout = new QVBoxLayout(tsTechnical);
    technicalLayout->addWidget(sgTechnical);
    pcAbout->addTab(tsTechnical, Tr("Tehnični podatki"));

    btnOK = new QPushButton(Tr("V redu"), this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    BindModalResult(btnOK, mrOk);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOK);

    auto* layout = new QVBoxLayout(this);
    // No margin at the top and sides, so the coloured header reaches the window's edges; the body
    // layout below brings its own side margins of 8.
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(paHeader);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addWidget(pcAbout, 1);
    body->addLayout(buttons);
    layout->addLayout(body, 1);

    // This button searches from the top each time, while the two arrow buttons go on from the
    // current match.
    connect(btnSearch, &QPushButton::clicked, this, [this] {
        meVersionInfo->moveCursor(QTextCursor::Start);
        SearchVersionInfo(edSearch->text(), true);
    });
    connect(edSearch, &QLineEdit::returnPressed, btnSearch, &QPushButton::click);
    connect(btnSearchNext, &QPushButton::clicked, this, [this] { SearchVersionInfo(edSearch->text(), true); });
    connect(btnSearchPrev, &QPushButton::clicked, this, [this] { SearchVersionInfo(edSearch->text(), false); });
}

void TdlgAboutCool::SetVersionHistory(const QString& text)
{
    SuppliedHistory() = text;
}

QString TdlgAboutCool::VersionHistory()
{
    // Tests the optional and not the text, so a supplied empty string is returned as it is.
    if (SuppliedHistory())
        return *SuppliedHistory();
    QFile resource(":/VERINF");
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(resource.readAll());
}

// The base form's step runs first. The general caption set in the constructor is then replaced by
// one with the program's name.
void TdlgAboutCool::FormCreate(QObject* Sender)
{
    TIDialogForm::FormCreate(Sender);
    const QString title = QApplication::applicationDisplayName();
    lblProductName->setText(title);
    lblVersion->setText(Tr("Različica %1").arg(QApplication::applicationVersion()));
    SetCaption(Tr("O programu %1").arg(title));

    const QString history = VersionHistory();
    if (!history.isEmpty()) {
        // Only the memo's copy gets plain LF line ends; the parser takes the unchanged text, since
        // it splits at either kind.
        QString shown = history;
        shown.replace("\r\n", "\n");
        meVersionInfo->setPlainText(shown);
        const std::vector<TVersionBlock> blocks = ParseVersionHistory(history);
        // The first block counts as the latest change, so this relies on the history being written
        // newest first. Text without a recognised header still shows in the memo, but the
        // description label is left alone.
        if (!blocks.empty())
            lblDescription->setText(Tr("Zadnja sprememba: %1 (%2)")
                                        .arg(blocks.front().Version, blocks.front().Built.toString("dd.MM.yyyy HH:mm")));
    }
    // Shows the beginning of the history and makes the first forward search start there.
    meVersionInfo->moveCursor(QTextCursor::Start);

    const auto rows = TechnicalInfo();
    sgTechnical->setRowCount(int(rows.size()));
    for (int i = 0; i < int(rows.size()); ++i) {
        // The table takes ownership of the items.
        sgTechnical->setItem(i, 0, new QTableWidgetItem(rows[size_t(i)].first));
        sgTechnical->setItem(i, 1, new QTableWidgetItem(rows[size_t(i)].second));
    }
    // Measures the cells, so it has to follow the filling; the second column takes the remaining
    // width.
    sgTechnical->resizeColumnToContents(0);
    resize(560, 700);
}

// The rows are fixed in number: without a database module or a logged-in user the value is empty,
// but its row stays.
std::vector<std::pair<QString, QString>> TdlgAboutCool::TechnicalInfo() const
{
    const TLoginRecord& login = ILoginInfo();
    return {
        {Tr("Program"), QApplication::applicationName()},
        {Tr("Različica"), QApplication::applicationVersion()},
        {Tr("Baza"), dmDatabase ? dmDatabase->DatabaseName() : QString()},
        {Tr("Uporabnik"), login.LoggedIn ? login.UserName : QString()},
        {Tr("Računalnik"), QSysInfo::machineHostName()},
        {Tr("Operacijski sistem"), QSysInfo::prettyProductName()},
        {Tr("Različica Qt"), QString::fromLatin1(qVersion())},
        {Tr("Barvna globina"), QString::number(BitsPerPixel())},
    };
}

// Moves the memo's cursor to the match, which is where the next call continues. The search ignores
// case and does not wrap round: after the last match a forward call returns false.
bool TdlgAboutCool::SearchVersionInfo(const QString& text, bool forward)
{
    if (text.isEmpty())
        return false;
    const QTextDocument::FindFlags flags = forward ? QTextDocument::FindFlags() : QTextDocument::FindBackward;
    return meVersionInfo->find(text, flags);
}
