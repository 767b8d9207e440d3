#pragma once

// Internal to Dataset: where a dataset's rows come from while they are fetched page by page.

#include "platform/data/Field.h"

#include <QSqlDatabase>
#include <QString>
#include <QVariantMap>
#include <QVector>

#include <memory>

namespace platform {

class RowStore;

class RowSource {
public:
    virtual ~RowSource() = default;
    // The result's columns as the driver describes them (name, kind, size, precision).
    virtual QVector<Field> columns() const = 0;
    // Reads up to count rows into the store, normalised by `fields`; returns how many.
    // Fewer than asked means the result has ended, or failed (then error() says why).
    virtual int fetch(int count, RowStore& store, const QVector<Field>& fields) = 0;
    virtual QString error() const = 0;
    // Gives up the rows not read yet, as quickly as the driver allows.
    virtual void abandon() = 0;
};

// Runs a statement with its :named parameters bound. On a native PostgreSQL connection the
// rows stream through libpq's extended protocol one at a time (the server sends the first
// ones while it is still producing the rest); other drivers go through a forward-only
// QSqlQuery. nullptr with *error when the statement fails.
std::unique_ptr<RowSource> runStatement(const QSqlDatabase& db, const QString& sql, const QVariantMap& params,
                                        QString* error);

} // namespace platform
