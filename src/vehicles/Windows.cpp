#include "Windows.h"

#include "cards/VehicleCards.h"
#include "history/VehicleHistory.h"
#include "lists/VehicleLists.h"
#include "models/CarModels.h"

namespace vehicles {

void registerWindows() {
    registerVehicleLists();
    registerCardWindows();
    registerModelWindows();
    registerHistoryWindows();
}

} // namespace vehicles
