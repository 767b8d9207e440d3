#pragma once

#include "platform/lists/ListDescriptor.h"

namespace vehicles {

// TfrmModel_Auto: every car model in one grid; the vehicle cards' model picker.
platform::ListDescriptor carModelsDescriptor();
void registerModelWindows();

} // namespace vehicles
