#include "iQorInit.h"

#include "Localization.h"
#include "Q77.h"
#include "Sifranti.h"

#include <memory>

void QorUnitInitialization()
{
    PerLayerStatistics().SetPerLayerContextGetter([]() -> TQ77Context& { return TQ77::PerLayerContext(); });
    SetSifrantiObject(std::make_unique<TdlSifranti>([]() -> TQ77Context& { return TQ77::Context(); }));
    // The language kit's translator exists from the start; it is switched only for "LANGUAGE".
    Localizer();
}
