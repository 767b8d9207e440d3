#pragma once

#include <QVariant>

namespace partners {

// A window reached from a button or a menu item of a partner window; it is offered once it is
// registered.
struct LinkedWindow {
    const char* caption;
    const char* window;
    bool modal;
};

bool isOffered(const LinkedWindow& linked);

// Shows the window, modally or not, after giving it `property` = `value` (when named), which is
// how it learns whom it is shown for.
void openLinked(const LinkedWindow& linked, const char* property = nullptr, const QVariant& value = {});

} // namespace partners
