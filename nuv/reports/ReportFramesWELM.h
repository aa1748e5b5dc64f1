#pragma once
// The client's report frames with the in-house frame 443, in the order they
// are registered.
#include "ReportRegistration.h"

#include <vector>

std::vector<TReportFrameClass> ReportFrameClassesWELM();
