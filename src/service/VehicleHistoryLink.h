#pragma once

#include <QString>

#include <functional>

class QPushButton;
class QWidget;

namespace service {

// "Istoric Auto" beside a document's vehicle: the vehicle's history window on the vehicle
// that `idAuto` names when pressed. nullptr when the program has no history window.
QPushButton* vehicleHistoryButton(QWidget* parent, std::function<QString()> idAuto);

} // namespace service
