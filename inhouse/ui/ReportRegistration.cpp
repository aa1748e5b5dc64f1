/*
 * Keeps one program-wide list of frame classes, unique by ReportKey, which Register fills and Find
 * searches. A pointer from Find leads into that list, so it must not be used after a later
 * Register or Clear.
 */
#include "ReportRegistration.h"

#include <algorithm>

namespace {
std::vector<TReportFrameClass>& Frames()
{
    static std::vector<TReportFrameClass> frames;
    return frames;
}
} // namespace

void TIReportRegistration::Register(const std::vector<TReportFrameClass>& frameClasses)
{
    for (const TReportFrameClass& c : frameClasses) {
        auto& frames = Frames();
        // A key registered again loses its older entry and moves to the end.
        frames.erase(std::remove_if(frames.begin(), frames.end(),
                                    [&](const TReportFrameClass& f) { return f.ReportKey == c.ReportKey; }),
                     frames.end());
        frames.push_back(c);
    }
}

const TReportFrameClass* TIReportRegistration::Find(int reportKey)
{
    for (const TReportFrameClass& f : Frames())
        if (f.ReportKey == reportKey)
            return &f;
    return nullptr;
}

const std::vector<TReportFrameClass>& TIReportRegistration::Registered()
{
    return Frames();
}

void TIReportRegistration::Clear()
{
    Frames().clear();
}
