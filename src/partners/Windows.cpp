#include "Windows.h"

#include "TfrmPartener.h"
#include "TfrmPartenerForma.h"
#include "platform/ui/WindowRegistry.h"

namespace partners {

void registerWindows() {
    platform::windows().registerWindow("TfrmPartenerForma", [] { return new TfrmPartenerForma; });
    platform::windows().registerWindow("TfrmPartener", [] { return new TfrmPartener; });
}

} // namespace partners
