#pragma once

#include "InvoiceData.h"

#include <QByteArray>

namespace efactura {

// The UBL 2.1 Invoice (type 380, CIUS-RO) of an invoice that passed its checks. A red invoice stays
// an Invoice: its quantities, totals and VAT are negative.
QByteArray writeUbl(const Invoice& invoice);

} // namespace efactura
