#pragma once
// The registry of report frames: the report dialog finds the frame of a report
// code here. A frame class is its report key (the image index of its node in
// the report tree) and how to create it.
#include <QString>
#include <functional>
#include <vector>

class QWidget;

struct TReportFrameClass {
    QString ClassName;  // "TfrReportWithImageIndex081"
    int ReportKey = 0;
    std::function<QWidget*(QWidget* parent)> Create;
};

class TIReportRegistration {
public:
    // Adds the classes in their order; a class registered again for the same
    // key replaces the earlier one (the last registration wins).
    static void Register(const std::vector<TReportFrameClass>& frameClasses);
    // The frame class of a report key; none when no frame is registered.
    static const TReportFrameClass* Find(int reportKey);
    static const std::vector<TReportFrameClass>& Registered();
    static void Clear();
};
