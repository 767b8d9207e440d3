/*
 * Registers TfrmSplitANAF by name, with a factory making a new window per call.
 */
#include "Windows.h"

#include "TfrmSplitANAF.h"
#include "platform/ui/WindowRegistry.h"

namespace registry {

void registerWindows() {
    platform::windows().registerWindow("TfrmSplitANAF", [] { return new TfrmSplitANAF; });
}

} // namespace registry
