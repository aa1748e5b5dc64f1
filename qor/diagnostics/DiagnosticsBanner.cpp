/*
 * Builds and drives two bars that report the result of the consistency checks: a summary with a
 * copy button, and a filter bar with one coloured panel for each check. Both start hidden. A
 * diagnostics run fills the counters and shows the summary if their sum is above zero, while the
 * filter bar follows its toggle button. The counters are kept, because the copied report is built
 * from them later. Clicks on the boxes are passed to the host, which also supplies the database
 * provider and the name shown.
 */
#include "DiagnosticsBanner.h"

#include "CriticalReport.h"
#include "ErrorDisplay.h"
#include "IErrors.h"

#include <QCheckBox>
#include <QClipboard>
#include <QEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QToolTip>

namespace {
constexpr int cBarHeight = 35;
constexpr int cPanelTop = 4;
constexpr int cPanelHeight = 27;
constexpr int cBoxTop = 3;
constexpr int cBoxHeight = 21;

// The parent owns the new control and deletes it, so the pointers kept from here must not be
// deleted by hand.
template <class T> T* Named(QWidget* parent, const char* name)
{
    auto* control = new T(parent);
    control->setObjectName(QString::fromLatin1(name));
    return control;
}

QFont Bold(QFont font)
{
    font.setBold(true);
    return font;
}

// Sets the Window colour, which a child widget paints only with autoFillBackground on. The
// builders switch that on for the bars and the panels.
void SetBackground(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
}

// Navy, size 10, as both bars' labels are written.
void SetNavyText(QLabel* label, const QString& text)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(cNavyText.Red, cNavyText.Green, cNavyText.Blue));
    label->setPalette(palette);
    // Starts from the label's own font, so the bold set when the bar was built is kept and only
    // the size changes.
    QFont font = label->font();
    font.setPointSize(cCriticalTextPointSize);
    label->setFont(font);
    label->setText(text);
    // The heading of the filter bar is in no layout, so it must be resized here: its right edge
    // decides where the first panel starts.
    label->adjustSize();
}
} // namespace

TDiagnosticsBanner::TDiagnosticsBanner(IDiagnosticsBannerHost& host, QWidget* parent)
    : QObject(parent), FHost(host)
{
    setObjectName("DiagnosticsBanner");
    BuildMessageBar(parent);
    BuildFilterBar(parent);
}

void TDiagnosticsBanner::BuildMessageBar(QWidget* parent)
{
    paCriticalMessage = Named<QFrame>(parent, "paCriticalMessage");
    // The bar grows when the summary needs a second line: the counts are read whole.
    paCriticalMessage->setMinimumHeight(cBarHeight);
    paCriticalMessage->setAutoFillBackground(true);
    paCriticalMessage->setFrameShape(QFrame::StyledPanel);
    auto* row = new QHBoxLayout(paCriticalMessage);
    row->setContentsMargins(8, 2, 4, 2);
    laCriticalMessage = Named<QLabel>(paCriticalMessage, "laCriticalMessage");
    laCriticalMessage->setTextFormat(Qt::PlainText);  // names the database
    laCriticalMessage->setFont(Bold(laCriticalMessage->font()));
    // A long summary wraps before the buttons rather than widening the window past the screen.
    laCriticalMessage->setWordWrap(true);
    laCriticalMessage->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The stretch of 1 gives the label the spare width and keeps the buttons at the right end.
    row->addWidget(laCriticalMessage, 1);
    btnCopyCriticalParametersToClipboard = Named<QPushButton>(paCriticalMessage, "btnCopyCriticalParametersToClipboard");
    btnCopyCriticalParametersToClipboard->setText(QString::fromUtf8("Kopiraj seznam na odložišče (Clipboard)"));
    row->addWidget(btnCopyCriticalParametersToClipboard);
    sbCriticalFilters = Named<QToolButton>(paCriticalMessage, "sbCriticalFilters");
    sbCriticalFilters->setText("Odpri napredni filter");
    sbCriticalFilters->setCheckable(true);
    sbCriticalFilters->setToolButtonStyle(Qt::ToolButtonTextOnly);
    row->addWidget(sbCriticalFilters);
    paCriticalMessage->hide();

    // Provider() throws when there is no connection, and Qt does not support exceptions passing
    // through its signal delivery. The click bodies therefore run inside RunGuarded.
    connect(btnCopyCriticalParametersToClipboard, &QPushButton::clicked, this,
            [this] { RunGuarded([this] { btnCopyCriticalParametersToClipboardClick(); }); });
    connect(sbCriticalFilters, &QToolButton::clicked, this, [this] { RunGuarded([this] { sbCriticalFiltersClick(); }); });
}

// The filter panels are placed one after another by the run; only the check
// box on the right follows the bar's width.
void TDiagnosticsBanner::BuildFilterBar(QWidget* parent)
{
    paCriticalFilters = Named<QFrame>(parent, "paCriticalFilters");
    paCriticalFilters->setFixedHeight(cBarHeight);
    paCriticalFilters->setAutoFillBackground(true);
    paCriticalFilters->setFrameShape(QFrame::StyledPanel);
    laCriticalMessage1 = Named<QLabel>(paCriticalFilters, "laCriticalMessage1");
    laCriticalMessage1->setTextFormat(Qt::PlainText);
    laCriticalMessage1->setFont(Bold(laCriticalMessage1->font()));
    laCriticalMessage1->move(8, 9);
    // Takes the two member pointers by reference and fills them. The geometry set here is only a
    // start value for a hidden panel; ShowBanners sets position and width from the counters.
    auto filterPanel = [this](const char* panelName, QFrame*& panel, const char* boxName, QCheckBox*& box) {
        panel = Named<QFrame>(paCriticalFilters, panelName);
        panel->setAutoFillBackground(true);
        panel->setGeometry(0, cPanelTop, 41, cPanelHeight);
        panel->hide();
        box = Named<QCheckBox>(panel, boxName);
        box->setFont(Bold(box->font()));
        box->setGeometry(4, cBoxTop, 25, cBoxHeight);
        // Uses clicked and not toggled, because setChecked does not emit clicked. Clear can thus
        // uncheck the boxes without a list refresh for each one.
        connect(box, &QCheckBox::clicked, this, [this] { RunGuarded([this] { cbCriticalFilter_Click(); }); });
    };
    filterPanel("paPodvojeneDefinicije", paPodvojeneDefinicije, "cbPodvojeneDefinicije", cbPodvojeneDefinicije);
    filterPanel("paPodvojeneVrednosti", paPodvojeneVrednosti, "cbPodvojeneVrednosti", cbPodvojeneVrednosti);
    filterPanel("paBrisaneDefinicije", paBrisaneDefinicije, "cbBrisaneDefinicije", cbBrisaneDefinicije);
    filterPanel("paNekonsistentneVrednosti", paNekonsistentneVrednosti, "cbNekonsistentneVrednosti",
                cbNekonsistentneVrednosti);
    cbShowNonconsistentValues = Named<QCheckBox>(paCriticalFilters, "cbShowNonconsistentValues");
    cbShowNonconsistentValues->setText(QString::fromUtf8("Prikaži dodatne stolpce pri vrednostih"));
    cbShowNonconsistentValues->adjustSize();
    connect(cbShowNonconsistentValues, &QCheckBox::clicked, this,
            [this] { RunGuarded([this] { cbShowNonconsistentValuesClick(); }); });
    // Installed after the check box exists, since the filter moves that box at each resize of the
    // bar.
    paCriticalFilters->installEventFilter(this);
    paCriticalFilters->hide();
}

// The order must match TCriticalFilter and FilterBoxes: ShowBanners uses one index for the panel,
// its box, its colour and its place.
std::array<QFrame*, cCriticalFilterCount> TDiagnosticsBanner::FilterPanels() const
{
    return {paPodvojeneDefinicije, paPodvojeneVrednosti, paBrisaneDefinicije, paNekonsistentneVrednosti};
}

std::array<QCheckBox*, cCriticalFilterCount> TDiagnosticsBanner::FilterBoxes() const
{
    return {cbPodvojeneDefinicije, cbPodvojeneVrednosti, cbBrisaneDefinicije, cbNekonsistentneVrednosti};
}

// The check box is in no layout, so it is moved by hand to 8 pixels from the right edge and
// centred in height. In a bar 800 wide and 35 high, a box of 200 by 21 goes to 592, 7. The event
// is then passed on, so the bar still handles its own resize.
bool TDiagnosticsBanner::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == paCriticalFilters && event->type() == QEvent::Resize)
        cbShowNonconsistentValues->move(paCriticalFilters->width() - cbShowNonconsistentValues->width() - 8,
                                        (paCriticalFilters->height() - cbShowNonconsistentValues->height()) / 2);
    return QObject::eventFilter(watched, event);
}

// Asks the host at each call instead of keeping the pointer, so a changed connection is picked up.
// Callers get a valid reference or an EDatabaseError, never null.
TplDatabaseProvider& TDiagnosticsBanner::Provider()
{
    TplDatabaseProvider* provider = FHost.DiagnosticsProvider();
    if (!provider)
        throw EDatabaseError("Baza ni povezana.");
    return *provider;
}

void TDiagnosticsBanner::RunConsistencyDiagnostics()
{
    CountConsistencyProblems(Provider(), FCounters);
    // A sum of zero leaves the bars as they are; hiding them is the task of Clear.
    if (FCounters.Sum() > 0)
        ShowBanners();
    // Unchecking also hides the extra value columns again, as a click would.
    if (cbShowNonconsistentValues->isChecked()) {
        // setChecked emits no clicked signal, so the handler has to be called by hand for the host
        // to hide the columns.
        cbShowNonconsistentValues->setChecked(false);
        cbShowNonconsistentValuesClick();
    }
}

// Resets counters, filter boxes and bars without calling the host, so a list already filtered
// stays as it is until the host refreshes it. The box for the extra value columns is not touched
// here; the next run resets it.
void TDiagnosticsBanner::Clear()
{
    FCounters = TConsistencyCounters{};
    for (QCheckBox* box : FilterBoxes())
        box->setChecked(false);
    sbCriticalFilters->setChecked(false);
    paCriticalMessage->hide();
    paCriticalFilters->hide();
}

void TDiagnosticsBanner::ShowBanners()
{
    const QString name = FHost.DiagnosticsDatabaseName();
    // The system's tool-tip background; the platform's palette always has one.
    const QColor info = QToolTip::palette().color(QPalette::ToolTipBase);
    SetBackground(paCriticalMessage, info);
    SetNavyText(laCriticalMessage, DiagnosticsSummaryText(name, FCounters));
    paCriticalMessage->show();

    SetBackground(paCriticalFilters, info);
    SetNavyText(laCriticalMessage1, DiagnosticsDatabaseHeading(name));
    const auto panels = FilterPanels();
    const auto boxes = FilterBoxes();
    // The captions are measured in the bold font of the boxes; the normal font would give widths
    // that are too small.
    const QFontMetrics bold(boxes[0]->font());
    // QRect::right() is left + width - 1, so 1 is added to get the first free pixel. A heading at
    // 8 with a width of 200 ends at 207, and the panels are placed from 208. The heading text must
    // be set before this.
    const auto places = PlaceCriticalFilterPanels(laCriticalMessage1->geometry().right() + 1, FCounters,
                                                  [&bold](const QString& caption) { return bold.horizontalAdvance(caption); });
    for (int i = 0; i < cCriticalFilterCount; ++i) {
        const TCriticalFilterPlace& place = places[size_t(i)];
        const TRgb rgb = CriticalFilterColor(TCriticalFilter(i));
        QFrame* panel = panels[size_t(i)];
        SetBackground(panel, QColor(rgb.Red, rgb.Green, rgb.Blue));
        panel->setGeometry(place.Left, cPanelTop, place.Width, cPanelHeight);
        boxes[size_t(i)]->setText(place.Caption);
        boxes[size_t(i)]->setGeometry(place.BoxLeft, cBoxTop, place.BoxWidth, cBoxHeight);
        panel->setVisible(place.Visible);
    }
    // A run does not open the filter bar by itself; it appears only if the user's button is
    // already down.
    paCriticalFilters->setVisible(sbCriticalFilters->isChecked());
}

// A checkable button changes its state before it emits clicked, so isChecked() already gives the
// new state.
void TDiagnosticsBanner::sbCriticalFiltersClick()
{
    paCriticalFilters->setVisible(sbCriticalFilters->isChecked());
}

// One handler serves the four filter boxes and passes no state along; it only tells the host to
// refresh.
void TDiagnosticsBanner::cbCriticalFilter_Click()
{
    FHost.RefreshDefinitionList();
}

// Also called by RunConsistencyDiagnostics after it unchecks the box, so it reads the state from
// the box instead of assuming a click.
void TDiagnosticsBanner::cbShowNonconsistentValuesClick()
{
    FHost.ShowNonconsistentValueColumns(cbShowNonconsistentValues->isChecked());
}

// The counts are those of the last run, while the provider and the name are asked for anew. The
// report is complete before the clipboard is touched, so an exception on the way leaves the old
// contents in place.
void TDiagnosticsBanner::btnCopyCriticalParametersToClipboardClick()
{
    const QString report = BuildCriticalParametersReport(Provider(), FHost.DiagnosticsDatabaseName(), FCounters);
    QGuiApplication::clipboard()->setText(report);
}
