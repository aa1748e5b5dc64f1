#pragma once
// The counting run of the five consistency checks and what the diagnostics
// banner makes of the counts: the database heading, the summary text, the
// places and colours of the four filter panels. No widgets here.
#include <QString>
#include <array>
#include <functional>

class TplDatabaseProvider;

// The diagnostic counters, one per check, as the main window keeps them.
struct TConsistencyCounters {
    qint32 FMultipleDefinitions = 0;   // check 1
    qint32 FMultipleValues = 0;        // check 2
    qint32 FMultipleUsers = 0;         // check 3
    qint32 FDeletedDefinitions = 0;    // check 4
    qint32 FNonconsistentValues = 0;   // check 5
    qint64 Sum() const;
    bool operator==(const TConsistencyCounters&) const = default;
};

// Sets every counter to 0, then counts the five checks in order on one query
// object, each check wrapped in "select count(*) as C from ( ... )". Raises
// EDatabaseError; the counters taken before the failing check keep their values.
void CountConsistencyProblems(TplDatabaseProvider& provider, TConsistencyCounters& counters);

// The summary text behind each count, in the order of the counters.
inline constexpr const char* cSummaryMultipleDefinitions = " podvojenih definicij;";
inline constexpr const char* cSummaryMultipleValues = " podvojenih vrednosti;";
inline constexpr const char* cSummaryMultipleUsers = " podvojenih kratkih (3-črkovnih) oznak uporabnikov;";
inline constexpr const char* cSummaryDeletedDefinitions = " brisanih definicij;";
inline constexpr const char* cSummaryNonconsistentValues = " neskladnih vrednosti;";

// Na bazi "NAME" je: (with the blank after the colon).
QString DiagnosticsDatabaseHeading(const QString& databaseName);
// The heading, then " N<summary>" for every counter above 0.
QString DiagnosticsSummaryText(const QString& databaseName, const TConsistencyCounters& counters);

// The four filter panels, left to right (check 3 has none).
enum TCriticalFilter { cfPodvojeneDefinicije, cfPodvojeneVrednosti, cfBrisaneDefinicije, cfNekonsistentneVrednosti };
inline constexpr int cCriticalFilterCount = 4;

struct TRgb {
    int Red, Green, Blue;
    bool operator==(const TRgb&) const = default;
};
inline constexpr TRgb cNavyText = {0, 0, 128};
inline constexpr int cCriticalTextPointSize = 10;
TRgb CriticalFilterColor(TCriticalFilter filter);

// Where one filter panel goes on the filter bar and what its check box says.
struct TCriticalFilterPlace {
    QString Caption;   // "3 podvojenih definicij;"
    bool Visible = false;
    int Left = 0;      // panel, in the bar
    int Width = 0;     // W + 41
    int BoxLeft = 4;   // check box, in the panel
    int BoxWidth = 0;  // W + 25
    bool operator==(const TCriticalFilterPlace&) const = default;
};
// One panel starting at `left`, its caption the count and the summary text
// without its leading blank; `left` moves past it when it is shown.
TCriticalFilterPlace PlaceCriticalFilterPanel(int& left, qint32 count, const QString& summary,
                                              const std::function<int(const QString&)>& captionWidth);
// Lays the panels out from 4 pixels right of `labelRight`; `captionWidth` gives
// a caption's pixel width in the panels' bold font. A hidden panel takes no room.
std::array<TCriticalFilterPlace, cCriticalFilterCount> PlaceCriticalFilterPanels(
    int labelRight, const TConsistencyCounters& counters, const std::function<int(const QString&)>& captionWidth);
