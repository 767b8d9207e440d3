#include "Windows.h"

#include "cards/VehicleCards.h"
#include "lists/VehicleLists.h"
#include "models/CarModels.h"

namespace vehicles {

void registerWindows() {
    registerVehicleLists();
    registerCardWindows();
    registerModelWindows();
}

} // namespace vehicles
