/*
 * Registers factories for the estimate search, estimate editor, labour-line split and estimate
 * analysis windows in the shared window registry, each under its class name, then has the
 * follow-up module register its own windows.
 */
#include "EstimateWindows.h"

#include "TfrmDevize_Auto.h"
#include "TfrmDoc_poz_det_manop.h"
#include "platform/ui/WindowRegistry.h"
#include "service/analysis/TfrmAnaliza_DevAuto.h"
#include "service/analysis/TfrmDevize_Auto_Cauta.h"
#include "service/followup/FollowUp.h"

namespace service {

void registerEstimateWindows() {
    auto& registry = platform::windows();
    registry.registerWindow("TfrmDevize_Auto_Cauta", [] { return new TfrmDevize_Auto_Cauta; });
    registry.registerWindow("TfrmDevize_Auto", [] { return new TfrmDevize_Auto; });
    registry.registerWindow("TfrmDoc_poz_det_manop", [] { return new TfrmDoc_poz_det_manop; });
    registry.registerWindow("TfrmAnaliza_DevAuto", [] { return new TfrmAnaliza_DevAuto; });
    registerFollowUpWindows();
}

} // namespace service
