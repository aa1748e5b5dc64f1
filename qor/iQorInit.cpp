#include "iQorInit.h"

#include "Q77.h"

void QorUnitInitialization()
{
    PerLayerStatistics().SetPerLayerContextGetter([]() -> TQ77Context& { return TQ77::PerLayerContext(); });
}
