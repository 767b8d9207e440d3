#include "LinkedWindows.h"

#include "platform/ui/UiServices.h"
#include "platform/ui/WindowRegistry.h"

#include <QDialog>

namespace partners {

bool isOffered(const LinkedWindow& linked) {
    return platform::windows().isRegistered(linked.window);
}

void openLinked(const LinkedWindow& linked, const char* property, const QVariant& value) {
    QDialog* window = platform::windows().window(linked.window);
    if (!window)
        return;
    if (property)
        window->setProperty(property, value);
    if (linked.modal) {
        platform::ui().execModal(window);
        return;
    }
    // Opened again while showing, it reads its rows again for whom it is now shown.
    platform::showModelessAnew(window);
}

} // namespace partners
