#pragma once
// The two diagnostic bars above the list page: the summary of the counting
// run with the copy button and the toggle, and the bar of critical filters.
// The banner creates its controls (with the window's object names); the window
// puts the two bars into its layout and reaches the rest through this narrow
// host interface.
#include "ConsistencyDiagnostics.h"

#include <QObject>
#include <array>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class QWidget;
class TplDatabaseProvider;

class IDiagnosticsBannerHost {
public:
    virtual ~IDiagnosticsBannerHost() = default;
    // The connection the checks run on; none before a login.
    virtual TplDatabaseProvider* DiagnosticsProvider() = 0;
    // The database name of the connection, as the status bar shows it.
    virtual QString DiagnosticsDatabaseName() = 0;
    // A critical filter box was clicked: re-query the definitions.
    virtual void RefreshDefinitionList() = 0;
    // Show or hide the value grid's columns 1 to 3, line the value filter
    // boxes up again and re-read the values.
    virtual void ShowNonconsistentValueColumns(bool show) = 0;
};

class TDiagnosticsBanner : public QObject {
    Q_OBJECT
public:
    // Creates both bars as children of `parent`, hidden.
    TDiagnosticsBanner(IDiagnosticsBannerHost& host, QWidget* parent);

    // Counts the five checks and shows the bars when any count is above 0.
    // A database error is raised; the bars then stay as they were.
    void RunConsistencyDiagnostics();
    const TConsistencyCounters& Counters() const { return FCounters; }
    // After a logout: the counts were the last logon's. Hides both bars, sets
    // the counters to 0, unchecks the filter boxes and releases the toggle.
    void Clear();

    // Event handlers (the controls' clicks are connected to them, guarded).
    void sbCriticalFiltersClick();
    void cbCriticalFilter_Click();
    void cbShowNonconsistentValuesClick();
    // Puts the report on the clipboard; on a database error nothing.
    void btnCopyCriticalParametersToClipboardClick();

    QFrame* paCriticalMessage = nullptr;
    QLabel* laCriticalMessage = nullptr;
    QPushButton* btnCopyCriticalParametersToClipboard = nullptr;
    QToolButton* sbCriticalFilters = nullptr;
    QFrame* paCriticalFilters = nullptr;
    QLabel* laCriticalMessage1 = nullptr;
    QFrame* paPodvojeneDefinicije = nullptr;
    QCheckBox* cbPodvojeneDefinicije = nullptr;
    QFrame* paPodvojeneVrednosti = nullptr;
    QCheckBox* cbPodvojeneVrednosti = nullptr;
    QFrame* paBrisaneDefinicije = nullptr;
    QCheckBox* cbBrisaneDefinicije = nullptr;
    QFrame* paNekonsistentneVrednosti = nullptr;
    QCheckBox* cbNekonsistentneVrednosti = nullptr;
    QCheckBox* cbShowNonconsistentValues = nullptr;

    // The filter panels and their boxes in TCriticalFilter order.
    std::array<QFrame*, cCriticalFilterCount> FilterPanels() const;
    std::array<QCheckBox*, cCriticalFilterCount> FilterBoxes() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMessageBar(QWidget* parent);
    void BuildFilterBar(QWidget* parent);
    void ShowBanners();
    TplDatabaseProvider& Provider();

    IDiagnosticsBannerHost& FHost;
    TConsistencyCounters FCounters;
};
