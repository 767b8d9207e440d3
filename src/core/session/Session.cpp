/*
 * Holds the one process-wide Session and lets tests put it back to its defaults with Romanian
 * number formatting.
 */
#include "Session.h"

#include "platform/widgets/DisplayFormat.h"

namespace core {

Session& session() {
    // Function-local static: built on the first call, and every caller shares the same instance.
    static Session s;
    return s;
}

void resetSession() {
    session() = Session();
    platform::setNumberStyle(platform::NumberStyle::Romanian);
}

} // namespace core
