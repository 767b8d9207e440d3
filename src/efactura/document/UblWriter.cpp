/*
 * Serializes an Invoice as UBL Invoice XML under the CIUS-RO customization. writeUbl writes the
 * XML declaration and lets a Writer emit every element in a fixed order through XmlOut. Each cac()
 * opens an element that a matching end() must close, so the counts passed to end() mirror the
 * nesting. The document totals and the VAT breakdown are both built from vatBreakdown. The writer
 * checks nothing itself and expects an invoice that was read without refusals.
 */
#include "UblWriter.h"

#include "XmlOut.h"

#include <algorithm>

namespace efactura {

namespace {

const char* kCustomization = "urn:cen.eu:en16931:2017#compliant#urn:efactura.mfinante.ro:CIUS-RO:1.0.1";
const char* kNamespaces =
    "xmlns=\"urn:oasis:names:specification:ubl:schema:xsd:Invoice-2\" "
    "xmlns:cac=\"urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2\" "
    "xmlns:cbc=\"urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2\"";

struct Breakdown {
    TaxCategory category;
    Hundredths base;
    Hundredths tax;
};

// One entry per category and rate, in the order of first appearance; each category's VAT is its
// base times its rate, rounded once.
QList<Breakdown> vatBreakdown(const Invoice& inv) {
    QList<Breakdown> out;
    for (const Line& l : inv.lines) {
        // Lines share an entry only when their whole TaxCategory compares equal: code, rate and
        // exemption alike.
        auto it =
            std::find_if(out.begin(), out.end(), [&](const Breakdown& b) { return b.category == l.tax; });
        if (it == out.end())
            it = out.insert(out.end(), Breakdown{l.tax, {}, {}});
        it->base += l.amount;
    }
    // VAT is rounded per category, not per line. Two S 19% lines of 100.00 and 50.00 give base
    // 15000 and tax 15000×1900/10000 = 2850, that is 28.50.
    for (Breakdown& b : out)
        b.tax = b.base.percent(b.category.rate);
    return out;
}

class Writer {
public:
    Writer(QByteArray& out, const Invoice& inv) : x(out), inv(inv) {}

    void write() {
        // A null prefix writes the root in the default UBL namespace and declares cac and cbc.
        x.start(nullptr, "Invoice", kNamespaces);
        cbc("CustomizationID", kCustomization);
        cbc("ID", inv.number);
        cbc("IssueDate", inv.issueDate);
        if (!inv.dueDate.isEmpty())
            cbc("DueDate", inv.dueDate);
        cbc("InvoiceTypeCode", "380");
        if (!inv.note.trimmed().isEmpty())
            cbc("Note", inv.note);
        cbc("DocumentCurrencyCode", inv.currency);
        // A foreign-currency invoice declares RON as its tax currency, and taxTotal adds the
        // matching RON total.
        if (inv.currency != "RON")
            cbc("TaxCurrencyCode", "RON");
        // kInvoice fills the preceding invoice only when the base document is itself a FactCI.
        if (!inv.precedingNumber.isEmpty()) {
            cac("BillingReference");
            cac("InvoiceDocumentReference");
            cbc("ID", inv.precedingNumber);
            if (!inv.precedingDate.isEmpty())
                cbc("IssueDate", inv.precedingDate);
            // Closes InvoiceDocumentReference and BillingReference.
            end(2);
        }
        // An invoice outside the scope of VAT names neither party by its VAT number.
        const bool outOfScope = !inv.lines.isEmpty() && inv.lines.first().tax.code == "O";
        party("AccountingSupplierParty", inv.seller, true, outOfScope);
        party("AccountingCustomerParty", inv.buyer, false, outOfScope);
        paymentMeans();
        const QList<Breakdown> vat = vatBreakdown(inv);
        // The totals are summed from the rounded breakdown, so they match the subtotals written.
        Hundredths net, tax;
        for (const Breakdown& b : vat) {
            net += b.base;
            tax += b.tax;
        }
        taxTotal(vat, tax);
        monetaryTotal(net, tax);
        for (const Line& l : inv.lines)
            line(l);
        x.end();
    }

private:
    void cbc(const char* name, const QString& value) { x.leaf("cbc", name, value); }
    void amount(const char* name, Hundredths value, const QString& currency = {}) {
        money(name, value.toString(), currency);
    }
    void money(const char* name, const QString& value, const QString& currency = {}) {
        // Every amount carries a currencyID: the invoice currency unless another one is given.
        x.leaf("cbc", name, value, "currencyID", currency.isEmpty() ? inv.currency : currency);
    }
    void cac(const char* name) { x.start("cac", name); }
    void end(int count = 1) {
        for (int i = 0; i < count; ++i)
            x.end();
    }
    void taxScheme(const QString& id) {
        cac("TaxScheme");
        cbc("ID", id);
        end();
    }

    void party(const char* role, const Party& p, bool seller, bool outOfScope) {
        cac(role);
        cac("Party");
        // Only the buyer's register number goes in PartyIdentification; the seller's goes in its
        // legal entity instead.
        if (!seller && !p.registerNumber.isEmpty()) {
            cac("PartyIdentification");
            cbc("ID", p.registerNumber);
            end();
        }
        address(p.address);
        const QString vatId = outOfScope ? QString() : p.vatId;
        if (!vatId.isEmpty()) {
            cac("PartyTaxScheme");
            cbc("CompanyID", vatId);
            taxScheme("VAT");
            end();
        } else if (seller) {
            // A seller without its VAT number shows its fiscal code as a tax registration.
            cac("PartyTaxScheme");
            cbc("CompanyID", p.legalId);
            taxScheme("FC");
            end();
        }
        cac("PartyLegalEntity");
        cbc("RegistrationName", p.name.left(200));
        // The seller's legal id is its register number when it has one. When no legal id is left
        // and no VAT id was written, the VAT id is used. For example, a German buyer on an
        // out-of-scope invoice has an empty legalId, so "DE123" appears here instead of in
        // PartyTaxScheme.
        QString legalId = seller && !p.registerNumber.isEmpty() ? p.registerNumber : p.legalId;
        if (legalId.isEmpty() && vatId.isEmpty())
            legalId = p.vatId;
        if (!legalId.isEmpty())
            cbc("CompanyID", legalId);
        if (seller && !p.legalForm.isEmpty())
            cbc("CompanyLegalForm", p.legalForm);
        end();
        if (!p.telephone.isEmpty() || !p.email.isEmpty()) {
            cac("Contact");
            if (!p.telephone.isEmpty())
                cbc("Telephone", p.telephone.left(100));
            if (!p.email.isEmpty())
                cbc("ElectronicMail", p.email.left(100));
            end();
        }
        // Closes Party and the role element.
        end(2);
    }

    void address(const Address& a) {
        cac("PostalAddress");
        cbc("StreetName", a.street.left(150));
        // CityName is written even when it is empty.
        cbc("CityName", a.city.left(50));
        if (!a.postalZone.isEmpty())
            cbc("PostalZone", a.postalZone.left(20));
        if (!a.countySubentity.isEmpty())
            cbc("CountrySubentity", a.countySubentity);
        cac("Country");
        cbc("IdentificationCode", a.country);
        // Closes Country and PostalAddress.
        end(2);
    }

    void paymentMeans() {
        cac("PaymentMeans");
        // 30: credit transfer to the account below.
        cbc("PaymentMeansCode", "30");
        cac("PayeeFinancialAccount");
        cbc("ID", inv.iban);
        if (!inv.bankName.isEmpty()) {
            cac("FinancialInstitutionBranch");
            cbc("ID", inv.bankName.left(100));
            end();
        }
        // Closes PayeeFinancialAccount and PaymentMeans.
        end(2);
    }

    // Category O carries no Percent. The exemption code and reason are written only when
    // withReason asks for them, which the line-level ClassifiedTaxCategory never does.
    void taxCategory(const char* element, const TaxCategory& t, bool withReason) {
        cac(element);
        cbc("ID", t.code);
        if (t.code != "O")
            cbc("Percent", t.rate.toString());
        if (withReason && !t.exemptionCode.isEmpty())
            cbc("TaxExemptionReasonCode", t.exemptionCode);
        if (withReason && !t.exemptionReason.isEmpty())
            cbc("TaxExemptionReason", t.exemptionReason);
        taxScheme("VAT");
        end();
    }

    void taxTotal(const QList<Breakdown>& vat, Hundredths tax) {
        cac("TaxTotal");
        amount("TaxAmount", tax);
        for (const Breakdown& b : vat) {
            cac("TaxSubtotal");
            amount("TaxableAmount", b.base);
            amount("TaxAmount", b.tax);
            // Reasons are given for every category except S and Z, for example AE with
            // VATEX-EU-AE.
            taxCategory("TaxCategory", b.category, b.category.code != "S" && b.category.code != "Z");
            end();
        }
        end();
        // The second total restates the VAT in RON. 190.00 at "4.9750" is 19000×49750/10000 =
        // 94525, that is 945.25 RON; a rate that times cannot read gives 0.00.
        if (inv.currency != "RON") {
            cac("TaxTotal");
            amount("TaxAmount", tax.times(inv.exchangeRate).value_or(Hundredths{}), "RON");
            end();
        }
    }

    // With no document-level allowances, charges or prepayments, the line total equals the
    // tax-exclusive amount, and the payable amount equals the tax-inclusive one.
    void monetaryTotal(Hundredths net, Hundredths tax) {
        cac("LegalMonetaryTotal");
        amount("LineExtensionAmount", net);
        amount("TaxExclusiveAmount", net);
        amount("TaxInclusiveAmount", net + tax);
        amount("PayableAmount", net + tax);
        end();
    }

    void line(const Line& l) {
        cac("InvoiceLine");
        cbc("ID", QString::number(l.number));
        // The quantity is written as read, so a negative line's minus sign lands here.
        x.leaf("cbc", "InvoicedQuantity", l.quantity, "unitCode", l.unitCode);
        amount("LineExtensionAmount", l.amount);
        cac("Item");
        if (!l.itemDescription.trimmed().isEmpty())
            cbc("Description", l.itemDescription);
        cbc("Name", l.itemName);
        if (!l.sellerItemId.isEmpty()) {
            cac("SellersItemIdentification");
            cbc("ID", l.sellerItemId);
            end();
        }
        taxCategory("ClassifiedTaxCategory", l.tax, false);
        end();
        cac("Price");
        money("PriceAmount", l.netPrice);
        // The price allowance needs both amounts, and the reader sets them together.
        if (!l.grossPrice.isEmpty()) {
            cac("AllowanceCharge");
            cbc("ChargeIndicator", "false");
            money("Amount", l.priceDiscount);
            money("BaseAmount", l.grossPrice);
            end();
        }
        // Closes Price and InvoiceLine.
        end(2);
    }

    XmlOut x;
    // Only a reference, so the invoice must outlive the Writer.
    const Invoice& inv;
};

} // namespace

QByteArray writeUbl(const Invoice& invoice) {
    QByteArray out;
    out.reserve(4096 + 1200 * invoice.lines.size()); // one allocation for the whole document
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    Writer(out, invoice).write();
    // Ends the document with a newline after the root element.
    out += '\n';
    return out;
}

} // namespace efactura
