#pragma once

#include "platform/ui/WindowRegistry.h"
#include "support/CoreFixture.h"
#include "vehicles/Windows.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

namespace test {

// A test case's database with the vehicle windows registered as the program registers them,
// the report projects of the sources, and a connection of the test's own to read back what the
// windows stored.
class VehicleFixture : public CoreFixture {
public:
    VehicleFixture() {
        qputenv("RUVAZUR_REPORTS_DIR", qgetenv("RUVAZUR_SOURCE_DIR") + "/reports/rpt_zelto");
        vehicles::registerWindows();
        check = db.connect(kCheck);
    }
    ~VehicleFixture() {
        platform::windows().destroyAll();
        check = {};
        QSqlDatabase::removeDatabase(kCheck);
    }

    // The first value of every row of a statement, read on the test's connection.
    QStringList column(const QString& sql) const {
        QSqlQuery q(check);
        if (!q.exec(sql))
            qFatal("%s", qPrintable(sql));
        QStringList out;
        while (q.next())
            out << q.value(0).toString();
        return out;
    }

    QSqlDatabase check;

private:
    static constexpr const char* kCheck = "vehicles_check";
};

} // namespace test
