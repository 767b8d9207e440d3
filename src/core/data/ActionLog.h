#pragma once

#include "platform/lists/ListDescriptor.h"

#include <QString>

namespace core {

// One row of the database's action log (actiuni_baza_date): the workstation's date and time,
// the action, the session's issuer and work point, and the note, of which the database keeps
// the first 50 characters. Throws DbError.
void logDatabaseAction(const QString& action, const QString& note);

// The audit trail of a turnover history (`table`: the company's or a partner's): a row is
// noted as its date (short format), "True"/"False" for VAT on collection and its whole
// turnover, after its partner's name when the table has one.
platform::ListAudit turnoverAudit(const QString& table);

} // namespace core
