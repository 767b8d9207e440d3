#pragma once

#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <memory>

namespace test {

// A fresh database clone with the program's data module and session pointed at it, and
// scripted UI services. One per test case.
class CoreFixture {
public:
    explicit CoreFixture(const QString& issuer = "ZELTO");
    ~CoreFixture();

    TestDatabase db;
    ScriptedUi* ui = nullptr;
};

} // namespace test
