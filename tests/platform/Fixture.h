#pragma once

#include "support/ScriptedUi.h"
#include "support/TestDatabase.h"

#include <QSqlDatabase>

#include <memory>

namespace test {

// One cloned database with the small tables the platform tests write to, reachable through
// both of the program's drivers under their usual connection names.
class PlatformFixture {
public:
    PlatformFixture();
    ~PlatformFixture();

    TestDatabase db;
    ScriptedUi* ui = nullptr;

    // Connection names: "pgConn" (QPSQL) and "conZELTO" (QODBC).
    static QString connectionFor(const QString& driver) { return driver == "QODBC" ? "conZELTO" : "pgConn"; }
    // Empties the tables and fills t_item with three rows (codes A1, B2, C3).
    void reset();
    // A second workstation: a separate session on the same database.
    QSqlDatabase other();
};

} // namespace test
