#pragma once
// The change history window of a definition or a value: its recorded
// changes newest first, the selected change's texts whole below the grid,
// and taking the selected change back after a confirmation.
#include "HistoryHost.h"
#include "HistoryModel.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace Qor::History {

class TdlgChangeHistory : public QDialog {
    Q_OBJECT
public:
    TdlgChangeHistory(THistoryHost& host, TSubject subject, QWidget* parent);
    static QString Caption();
    TSubject Subject() const { return FSubject; }
    qint64 ShownKey() const { return FTarget.Key; }

    // Shows the history of the row under the list's cursor (bbHistoryRefresh).
    void ShowCurrent();
    // Reads the shown row's history again.
    void ReadHistory();
    // Takes the selected change back after asking (bbHistoryTakeBack).
    void bbHistoryTakeBackClick();
    // The selected row's texts go whole into the text panes.
    void dbgHistoryCurrentChanged(int row);
    const THistoryModel& Model() const { return *FModel; }

    QLabel* lblHistorySubject = nullptr;
    QTableView* dbgHistory = nullptr;
    QPlainTextEdit* memoHistoryOld = nullptr;
    QPlainTextEdit* memoHistoryNew = nullptr;
    QPushButton* bbHistoryRefresh = nullptr;
    QPushButton* bbHistoryTakeBack = nullptr;
    QLabel* lblHistoryStatus = nullptr;

private:
    const TBoClassInfo& ClassInfo() const;
    // The entry of the grid row, from the entries last read.
    const ChangeHistory::TEntry* EntryOfRow(int row) const;

    THistoryHost& FHost;
    TSubject FSubject;
    TTarget FTarget;
    std::vector<ChangeHistory::TEntry> FEntries;
    THistoryModel* FModel = nullptr;
};

} // namespace Qor::History
