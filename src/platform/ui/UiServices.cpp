/*
 * Keeps the process-wide UI services in one slot that is filled with the Qt implementation the
 * first time ui() is called, unless something was installed before that. execModal wraps the
 * protected runModal. While a window runs modally it carries a dynamic property, and a second
 * modal request for the same window is refused.
 */
#include "UiServices.h"

#include "QtUiServices.h"

#include <QCoreApplication>
#include <QDialog>

namespace platform {

namespace {
std::unique_ptr<UiServices>& installed() {
    // A function-local static is built on first use, so ui() works from any static initialiser
    // whatever the order of initialisation.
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

int UiServices::execModal(QDialog* window) {
    // The property is set only while runModal is running. Asking again from inside that modal loop
    // (for example, a picker trying to pick from itself) lands here.
    if (window->property("ruvazurModal").toBool()) {
        warning(QCoreApplication::translate("platform::UiServices", "Fereastra %1 este deja deschisa.")
                    .arg(window->windowTitle()));
        return QDialog::Rejected;
    }
    // exec() on a window that is already showing non-modally would not bring it up anew. Hiding it
    // first makes it show modally and receive a fresh show event.
    if (window->isVisible())
        window->hide();
    window->setProperty("ruvazurModal", true);
    const int result = runModal(window);
    window->setProperty("ruvazurModal", false);
    return result;
}

void installUiServices(std::unique_ptr<UiServices> services) {
    // Destroys the services installed before, if there were any.
    installed() = std::move(services);
}

} // namespace platform
