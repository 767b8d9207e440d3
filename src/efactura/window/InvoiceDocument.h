#pragma once

#include "report/RowSource.h"

#include <QByteArray>
#include <QString>

namespace efactura {

// A UBL 2.1 Invoice or CreditNote read back as the tables of its printed form: the header
// (seller, buyer, dates, payment, totals; one row), the lines and the VAT breakdown. Amounts are
// shown as the file writes them, grouped the Romanian way, never passed through a binary float.
struct InvoiceDocument {
    report::MemoryTable header;
    report::MemoryTable lines;
    report::MemoryTable vat;
    QString error; // why the file could not be read; the tables are then empty
};

InvoiceDocument readInvoiceDocument(const QByteArray& xml);

// The report project of the e-invoice's printed form and its connections' names.
inline const char* const kInvoiceProject = "Rv_EFactura.rav";
inline const char* const kHeaderConnection = "RvDSCEFactura";
inline const char* const kLinesConnection = "RvDSCEFactura_Linii";
inline const char* const kVatConnection = "RvDSCEFactura_TVA";

// Shows the e-invoice as a document through the local report engine (preview, print, PDF);
// a file that cannot be read is named in a Romanian message.
void showInvoiceDocument(const QByteArray& xml, const QString& invoiceName);

} // namespace efactura
