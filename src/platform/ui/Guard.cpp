/*
 * Runs an action and turns a thrown std::exception into an error box with its message; anything
 * else thrown gives a generic one.
 */
#include "platform/ui/Guard.h"

#include "platform/ui/UiServices.h"

#include <QString>

#include <exception>

namespace platform {

bool guarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const std::exception& e) {
        ui().error(QString::fromStdString(e.what()));
    } catch (...) {
        ui().error(QStringLiteral("Eroare neasteptata."));
    }
    return false;
}

} // namespace platform
