#pragma once

#include "efactura/EInvoice.h"
#include "platform/lists/ListDescriptor.h"

#include <QWidget>

class QComboBox;
class QProgressBar;

namespace platform {
class DateBox;
}

namespace efactura {

// What TfrmEFactura shows above its grid: the period of the invoices ("De la", "Pana la") and
// the e-invoice state they are in.
class InvoicePeriod : public QWidget {
    Q_OBJECT
public:
    explicit InvoicePeriod(platform::ListWindow& window);
    platform::DateBox* from() const { return m_from; }
    platform::DateBox* to() const { return m_to; }
    QComboBox* state() const { return m_state; }
    // The statement's parameters.
    void bind(platform::Dataset& ds) const;
    // The period widened to hold `day`.
    void include(const QDate& day);

private:
    platform::DateBox* m_from;
    platform::DateBox* m_to;
    QComboBox* m_state;
};

// The first day of the last five working days up to `today` (Monday to Friday): the time the
// law gives an invoice to reach the tax authority.
QDate fiveWorkingDaysBack(const QDate& today);

// TfrmEFactura: the client invoices of a period with their e-invoice state and the reasons a
// generation was refused. "Genereaza XML" produces and stores the e-invoices of the selected
// invoices, "Salveaza XML" writes the stored one to a file, "Vizualizeaza" shows it as a
// document. Invoices past their five working days and invoices changed after their e-invoice
// was produced are coloured. Shown with its property "factura" set to {data_doc, nr_doc} (the
// invoice dialog does it), it comes up on that invoice. What goes to the tax authority and comes
// back from it: Transmission (EFacturaSending.h) and the page "Facturi primite".
platform::ListDescriptor eFacturaDescriptor();
InvoicePeriod* invoicePeriod(platform::ListWindow& window);
QProgressBar* generationProgress(platform::ListWindow& window);

// "Factura N din dd.MM.yyyy", as messages name an invoice.
QString invoiceName(const InvoiceKey& key);
// The invoices the user chose, with the current row when none is selected.
QList<InvoiceKey> chosenInvoices(platform::ListWindow& window);

void generateSelected(platform::ListWindow& window);
void saveCurrentXml(platform::ListWindow& window);
void viewCurrent(platform::ListWindow& window);

} // namespace efactura
