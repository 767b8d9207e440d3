// Columns of a dataset: the driver's description merged with the update table's catalogue.
#include "platform/data/Connection.h"
#include "platform/data/Dataset.h"

#include "platform/data/Normalize.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

namespace platform {

namespace {
// Domains resolve to their base type so that a domain over numeric is still exact.
const char* catalogueSql = R"(
SELECT a.attname, bt.typname, a.atttypmod, format_type(a.atttypid, a.atttypmod),
       a.attnotnull AND NOT a.atthasdef AND a.attidentity = '' AS required,
       a.attgenerated <> '' AS generated, a.attnotnull
  FROM pg_attribute a
  JOIN pg_type t ON t.oid = a.atttypid
  JOIN pg_type bt ON bt.oid = CASE WHEN t.typtype = 'd' THEN t.typbasetype ELSE t.oid END
 WHERE a.attrelid = to_regclass(?) AND a.attnum > 0 AND NOT a.attisdropped
 ORDER BY a.attnum)";

bool asBool(const QVariant& v) {
    Field f;
    f.kind = FieldKind::Bool;
    return normalizeValue(v, f).toBool();
}
} // namespace

// Reads the update table's columns once per setUpdateTable (the schema does not change while
// the program runs, and details re-open on every master scroll).
bool Dataset::loadCatalogue(QMap<QString, Field>& table, QString* error) {
    if (m_updateTable.isEmpty() || m_catalogueLoaded) {
        table = m_catalogue;
        return true;
    }
    QSqlQuery q(namedConnection(m_connectionName));
    q.prepare(catalogueSql);
    q.addBindValue(m_updateTable);
    if (!q.exec()) {
        *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        Field f;
        f.name = q.value(0).toString();
        applyCatalogueType(f, q.value(1).toString(), q.value(2).toInt());
        f.sqlType = q.value(3).toString();
        f.required = asBool(q.value(4));
        f.readOnly = asBool(q.value(5));
        f.notNull = asBool(q.value(6));
        table.insert(f.name.toLower(), f);
    }
    if (table.isEmpty()) {
        *error = tr("Tabela de actualizare %1 nu exista.").arg(m_updateTable);
        return false;
    }
    for (const QString& k : std::as_const(m_keyColumns)) {
        if (!table.contains(k.toLower())) {
            *error = tr("Coloana cheie %1 nu exista in tabela %2.").arg(k, m_updateTable);
            return false;
        }
    }
    m_catalogue = table;
    m_catalogueLoaded = true;
    return true;
}

// Key columns must be read by the statement, or no row could be written back.
bool Dataset::validateKeys(QString* error) {
    if (m_updateTable.isEmpty())
        return true;
    for (const QString& k : std::as_const(m_keyColumns)) {
        if (fieldIndex(k) < 0) {
            *error = tr("Coloana cheie %1 lipseste din interogare.").arg(k);
            return false;
        }
    }
    return true;
}

void Dataset::buildFields(const QVector<Field>& columns, const QMap<QString, Field>& table) {
    m_fields.clear();
    m_fieldIndex.clear();
    for (int i = 0; i < int(columns.size()); ++i) {
        Field f = columns[i];
        const QString lower = f.name.toLower();
        if (const auto it = table.find(lower); it != table.end()) {
            const QString name = f.name;
            f = *it;
            f.name = name;
            f.key = m_keyColumns.contains(name, Qt::CaseInsensitive);
        }
        f.caption = f.name;
        const FieldOverride o = m_overrides.value(lower);
        f.caption = o.caption.value_or(f.caption);
        f.visible = o.visible.value_or(f.visible);
        f.displayFormat = o.displayFormat.value_or(f.displayFormat);
        f.readOnly = f.readOnly || !table.contains(lower) || o.readOnly.value_or(false);
        if (isLocalColumn(f.name))
            f.readOnly = false;
        f.userReadOnly = f.readOnly || o.userReadOnly.value_or(false);
        f.required = o.required.value_or(f.required);
        f.secret = o.secret.value_or(false);
        if (o.size.value_or(0) > 0)
            f.size = *o.size;
        if (!m_fieldIndex.contains(lower)) // a repeated name refers to its first column
            m_fieldIndex.insert(lower, i);
        m_fields.append(f);
    }
}

} // namespace platform
