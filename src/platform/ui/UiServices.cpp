#include "UiServices.h"

#include "QtUiServices.h"

namespace platform {

namespace {
std::unique_ptr<UiServices>& installed() {
    static std::unique_ptr<UiServices> services;
    return services;
}
} // namespace

UiServices& ui() {
    auto& services = installed();
    if (!services)
        services = std::make_unique<QtUiServices>();
    return *services;
}

void installUiServices(std::unique_ptr<UiServices> services) {
    installed() = std::move(services);
}

} // namespace platform
