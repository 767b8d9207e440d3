/*
 * Builds a push button named after its caption and runs its action through guarded(); auto-default
 * is off, so Enter in other fields never presses it.
 */
#include "ActionButton.h"

#include "Guard.h"

#include <QPushButton>

namespace platform {

QPushButton* actionButton(const QString& caption, QWidget* parent, std::function<void()> action) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(caption);
    b->setAutoDefault(false);
    QObject::connect(b, &QPushButton::clicked, b, [action = std::move(action)] { guarded(action); });
    return b;
}

} // namespace platform
