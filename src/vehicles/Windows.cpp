#include "Windows.h"

#include "lists/VehicleLists.h"

namespace vehicles {

void registerWindows() {
    registerVehicleLists();
}

} // namespace vehicles
