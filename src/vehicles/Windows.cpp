/*
 * Registers every vehicles window with the platform: the lists, cards, models and history groups
 * through their own functions, then the service-plan and due-services lists from their
 * descriptors.
 */
#include "Windows.h"

#include "cards/VehicleCards.h"
#include "history/VehicleHistory.h"
#include "lists/VehicleLists.h"
#include "models/CarModels.h"
#include "platform/lists/ListWindow.h"
#include "reminders/DueServices.h"
#include "reminders/ServicePlans.h"

namespace vehicles {

void registerWindows() {
    registerVehicleLists();
    registerCardWindows();
    registerModelWindows();
    registerHistoryWindows();
    platform::registerList(servicePlanDescriptor());
    platform::registerList(dueServicesDescriptor());
}

} // namespace vehicles
