#pragma once

#include <QSqlDatabase>
#include <QString>

namespace test {

// A fresh database cloned from the template that scripts/test.sh built from db/.
// Dropped again when the object goes away.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    const QString& name() const { return m_name; }
    static QString host();
    static QString port();

    // A native connection (QPSQL, exact decimals) to the clone, under a unique connection name.
    QSqlDatabase connect(const QString& connectionName) const;
    // Runs one statement as the program's login; fails the test on error.
    void exec(const QString& sql) const;
    // First column of the first row of a query.
    QVariant scalar(const QString& sql) const;

private:
    static QSqlDatabase admin();
    QString m_name;
};

} // namespace test
