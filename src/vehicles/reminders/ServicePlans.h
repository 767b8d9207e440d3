#pragma once

#include "platform/lists/ListDescriptor.h"

namespace vehicles {

// TfrmPlan_Revizii: the service plan, one item a row (an operation or an article group, its
// interval in kilometres and/or months, and the make, model or fuel it is limited to).
platform::ListDescriptor servicePlanDescriptor();

} // namespace vehicles
