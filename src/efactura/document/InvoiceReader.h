#pragma once

#include "InvoiceData.h"
#include "efactura/EInvoice.h"

class QSqlDatabase;

namespace efactura {

// The client invoice as the e-invoice needs it, with every fault found on the way: a reading with
// refusals must not be written.
struct Reading {
    Invoice invoice;
    QList<Refusal> refusals;
};

Reading readInvoice(const QSqlDatabase& db, const InvoiceKey& key);

} // namespace efactura
