/*
 * Builds the list of report frames for registration, each entry joining a frame type, its name as
 * text and its code. The list is made anew on each call and belongs to the caller.
 */
#include "ReportFramesWELM.h"

#include "frRe007i.h"
#include "frRe092i.h"
#include "frRep081.h"
#include "frRep082.h"
#include "frRep212.h"
#include "frRep227.h"
#include "frRep235.h"
#include "frRep241.h"
#include "frRep248.h"

// The type, the text and the code of an entry have to be kept in step by hand, since the compiler
// does not compare the name with the type. Frames 007i and 092i take their codes from
// TfrReportWithImageIndex007 and TfrReportWithImageIndex092, so they carry the same codes as those
// types.
std::vector<TReportFrameClass> ReportFrameClassesWELM()
{
    using T007 = TfrReportWithImageIndex007;
    using T092 = TfrReportWithImageIndex092;
    return {
        ReportFrameClassOf<TfrReportWithImageIndex007i>("TfrReportWithImageIndex007i", T007::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex081>("TfrReportWithImageIndex081", TfrReportWithImageIndex081::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex082>("TfrReportWithImageIndex082", TfrReportWithImageIndex082::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex092i>("TfrReportWithImageIndex092i", T092::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex212>("TfrReportWithImageIndex212", TfrReportWithImageIndex212::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex227>("TfrReportWithImageIndex227", TfrReportWithImageIndex227::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex235>("TfrReportWithImageIndex235", TfrReportWithImageIndex235::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex241>("TfrReportWithImageIndex241", TfrReportWithImageIndex241::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex248>("TfrReportWithImageIndex248", TfrReportWithImageIndex248::cCode),
        ReportFrameClassOf<TfrReportWithImageIndex443>("TfrReportWithImageIndex443", TfrReportWithImageIndex443::cCode),
    };
}
