#pragma once
// Report frame bases: a frame with the period and the service point, and one
// that adds the performer. They write these common entries into the report;
// a frame adds its own controls below them and writes its own entries after.
#include "Brokers.h"
#include "ReportFrame.h"
#include "ReportRegistration.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QLabel;
class QLineEdit;
class QDate;

// A date field of the report windows (dd.MM.yyyy, typed through a mask).
QLineEdit* NewReportDateEdit(QWidget* parent, const QString& name, const QDate& date);

class TfrBaseReportDateFromToServicePoint : public TfrBaseReportFrame {
    Q_OBJECT
public:
    explicit TfrBaseReportDateFromToServicePoint(QWidget* parent = nullptr);

    void DoFillReportData(TICommonReportSystem& report) override;
    void SetVisibleComponents(const QString& text, const QString& title, int selectedIndex, int stateIndex) override;
    // The variant and state index of the node the frame was last shown for.
    int SelectedIndex() const { return FSelectedIndex; }
    int StateIndex() const { return FStateIndex; }

    QLabel* lblTitle;
    QLineEdit* deDatumOd;
    QLineEdit* deDatumDo;
    TICustomSifra* spEnota;

protected:
    // A labelled row of the frame's form; an empty label gives a full-width row.
    void AddRow(const QString& label, QWidget* control);
    QCheckBox* AddCheck(const QString& name, const QString& caption, bool checked = false);
    QComboBox* AddCombo(const QString& name, const QString& label, const QStringList& items, int itemIndex = 0);
    TICustomSifra* AddCodeField(const QString& name, const QString& label, const QString& catalogue);
    QFormLayout* Form() const { return FForm; }

private:
    QFormLayout* FForm;
    int FSelectedIndex = 0;
    int FStateIndex = -1;
};

class TfrBaseReportServicePointActor : public TfrBaseReportDateFromToServicePoint {
    Q_OBJECT
public:
    explicit TfrBaseReportServicePointActor(QWidget* parent = nullptr);
    void DoFillReportData(TICommonReportSystem& report) override;

    TICustomSifra* spIzvajalec;
};

// Where frames read the additional-elements catalogue: the broker unless a
// test puts its own source in place for the guard's lifetime.
using TAdditionalElementsSource = std::function<TPlBoList*(TOwner owner, const TListRequest& request)>;
TPlBoList* SelectAdditionalElements(TOwner owner, const TListRequest& request);
class TAdditionalElementsSourceGuard {
public:
    explicit TAdditionalElementsSourceGuard(TAdditionalElementsSource source);
    ~TAdditionalElementsSourceGuard();
    TAdditionalElementsSourceGuard(const TAdditionalElementsSourceGuard&) = delete;
    TAdditionalElementsSourceGuard& operator=(const TAdditionalElementsSourceGuard&) = delete;

private:
    TAdditionalElementsSource FPrevious;
};

// A frame class for the registry: its class name, key and constructor.
template <class T> TReportFrameClass ReportFrameClassOf(const char* className, int key)
{
    return {className, key, [](QWidget* parent) -> QWidget* { return new T(parent); }};
}
