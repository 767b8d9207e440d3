#include "Session.h"

namespace core {

Session& session() {
    static Session s;
    return s;
}

void resetSession() {
    session() = Session();
}

} // namespace core
