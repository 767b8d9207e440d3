#pragma once

#include "company/Windows.h"
#include "partners/Windows.h"

namespace test {

// The company lists and the partner list the article lists pick from, registered once per
// test program as the program registers them.
inline void registerPickedLists() {
    static bool registered = false;
    if (registered)
        return;
    company::registerWindows();
    partners::registerWindows();
    registered = true;
}

} // namespace test
