#include "Windows.h"

#include "estimate/EstimateWindows.h"

namespace service {

void registerWindows() {
    registerEstimateWindows();
}

} // namespace service
