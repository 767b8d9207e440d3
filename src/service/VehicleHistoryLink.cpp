/*
 * Builds the "Istoric Auto" button only when the history window is registered.
 */
#include "VehicleHistoryLink.h"

#include "platform/ui/ActionButton.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QPushButton>

namespace service {

QPushButton* vehicleHistoryButton(QWidget* parent, std::function<QString()> idAuto) {
    if (!platform::windows().isRegistered("TfrmIstoricAuto"))
        return nullptr;
    // idAuto is called on each press, so the window opens on the vehicle the document holds at
    // that moment; a blank id gives a warning instead.
    return platform::actionButton("Istoric Auto", parent, [idAuto] {
        const QString car = idAuto().trimmed();
        if (car.isEmpty()) {
            platform::ui().warning("Documentul nu are un vehicul.");
            return;
        }
        platform::windows().showOn("TfrmIstoricAuto", "id_auto", car);
    });
}

} // namespace service
