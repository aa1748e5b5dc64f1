#pragma once
// The base of report frames: a frame that the report dialog shows for the
// nodes whose key is its code, and that chooses and fills the report itself.
#include "BusinessObjects.h"
#include "ReportSystem.h"

#include <QWidget>

class QPlainTextEdit;
class TICustomSifra;
class TPlBoList;

class TfrBaseReportFrame : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // The report key the frame serves.
    virtual int GetCode() const = 0;
    // The report class for a variant of its key; none when it has none.
    virtual TReportClass GetReportClass(int variant) const = 0;
    // Writes the frame's entries into the report; raises with a user message
    // when one is missing.
    virtual void DoFillReportData(TICommonReportSystem& report) = 0;
    // Before and after the report runs.
    virtual void DoExecute() {}
    virtual void DoAfterExecuteReport() {}
    // The business object the frame works on, if any.
    virtual QObject* GetBo() const { return nullptr; }
    // The node selected in the dialog (text, variant, state index).
    virtual void SetVisibleComponents(const QString& text, const QString& title, int selectedIndex, int stateIndex)
    {
        (void)text; (void)title; (void)selectedIndex; (void)stateIndex;
    }
    // Loads the age intervals of the unit in unitField: their upper bounds,
    // quotients and the chosen intervals into the three lists and a line each
    // into the memo. Returns the interval objects, held by owner.
    static TPlBoList* CheckForAdditionalElements(QStringList& intervals, QStringList& quotients,
                                                 QStringList& chosenIntervals, QPlainTextEdit* memo,
                                                 const TICustomSifra* unitField, TOwner owner);
};
