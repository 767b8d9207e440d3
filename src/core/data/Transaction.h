#pragma once

#include "core/data/DbError.h"
#include "core/data/Sql.h"

#include <QSqlDatabase>
#include <QSqlError>

namespace core::sql {

// A transaction that rolls back unless committed; failures to begin or commit are thrown.
// `setting` (e.g. an isolation level) runs first inside it.
class Transaction {
public:
    explicit Transaction(const QSqlDatabase& db, const char* setting = nullptr) : m_db(db) {
        if (!m_db.transaction())
            throw DbError::from(m_db.lastError());
        if (setting)
            execDirect(m_db, setting);
    }
    ~Transaction() {
        if (!m_done)
            m_db.rollback();
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit() {
        if (!m_db.commit())
            throw DbError::from(m_db.lastError());
        m_done = true;
    }

private:
    QSqlDatabase m_db;
    bool m_done = false;
};

} // namespace core::sql
