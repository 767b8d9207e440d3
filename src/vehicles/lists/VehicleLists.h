#pragma once

#include "platform/lists/ListDescriptor.h"

namespace vehicles {

// The seven code lists of the vehicle registry (colours, body types, fuels, labour-price
// groups, classification groups, fuel supply types, tyre sizes).
QList<platform::ListDescriptor> vehicleListDescriptors();
void registerVehicleLists();

} // namespace vehicles
