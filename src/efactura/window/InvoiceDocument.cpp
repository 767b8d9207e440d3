/*
 * Reads a UBL Invoice or CreditNote back into three in-memory tables and prints them through the
 * report engine. The XML is parsed with namespace processing, and every lookup goes by local name.
 * The small helpers walk a slash path of names, and a missing step yields an empty string rather
 * than an error. The header is one row: headerRow builds it and taxTotals then fills its VAT keys.
 * The lines and the VAT breakdown get one row per element. showInvoiceDocument binds the three
 * tables to the report project's connections and shows the report.
 */
#include "InvoiceDocument.h"

#include "core/report/LocalReport.h"
#include "platform/data/Decimal.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DisplayFormat.h"
#include "report/ReportEngine.h"

#include <QDate>
#include <QDomDocument>
#include <QStringList>

namespace efactura {

namespace {

// The first child element with this local name, whatever prefix the writer gave its namespace.
QDomElement child(const QDomElement& parent, const QString& localName) {
    // Only element children are visited, in document order. localName() is set only because
    // readInvoiceDocument parses with namespace processing on. The result is a null element when
    // nothing matches.
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == localName)
            return e;
    return {};
}

// The element at a path of local names ("Party/PostalAddress/CityName").
QDomElement at(const QDomElement& from, const QString& path) {
    // A step that matches nothing leaves e null, and every later step on a null element stays
    // null. So "Party/PostalAddress/CityName" with no PostalAddress gives a null element, and
    // text() on it gives "".
    QDomElement e = from;
    for (const QString& step : path.split('/'))
        e = child(e, step);
    return e;
}

QString text(const QDomElement& from, const QString& path) {
    // text() joins the text of all descendants of the element, and this trims it.
    return at(from, path).text().trimmed();
}

QList<QDomElement> children(const QDomElement& parent, const QString& localName) {
    // All matching direct children are kept, in document order. For example, every TaxTotal or
    // InvoiceLine of the root.
    QList<QDomElement> out;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        if (e.localName() == localName)
            out << e;
    return out;
}

// An amount as written in the file ("1234.50"), shown grouped with the number style's marks.
QString amount(const QString& plain) {
    // An empty string or one Decimal cannot parse is returned unchanged, so odd values still show
    // as written. A valid one such as "1234.50" goes through Decimal and the grouped localized
    // form, never through a double.
    if (plain.isEmpty() || !platform::Decimal::fromString(plain).isValid())
        return plain;
    return platform::localizedNumber(platform::Decimal::fromString(plain).toString(), true);
}

QString amountAt(const QDomElement& from, const QString& path) {
    return amount(text(from, path));
}

QString shownDate(const QString& iso) {
    // yyyy-MM-dd becomes dd.MM.yyyy. Anything that is not an ISO date, including "", is shown as
    // it stands.
    const QDate d = QDate::fromString(iso, Qt::ISODate);
    return d.isValid() ? d.toString("dd.MM.yyyy") : iso;
}

QString joined(const QStringList& parts, const QString& separator = ", ") {
    // Empty parts are dropped so no separator is doubled or left dangling. For example, {"Str.
    // Mare", "", "Cluj"} gives "Str. Mare, Cluj", and all empty gives "".
    QStringList kept;
    for (const QString& p : parts)
        if (!p.isEmpty())
            kept << p;
    return kept.join(separator);
}

QString address(const QDomElement& party) {
    // With no PostalAddress, `a` is null, every part is empty and the address is "".
    const QDomElement a = child(party, "PostalAddress");
    return joined({text(a, "StreetName"), text(a, "AdditionalStreetName"), text(a, "CityName"),
                   text(a, "PostalZone"), text(a, "CountrySubentity"),
                   text(a, "Country/IdentificationCode")});
}

// Name, fiscal code, registration number and address of the seller's or the buyer's party.
QVariantMap party(const QDomElement& root, const QString& role, const QString& prefix) {
    // The name falls back from the legal RegistrationName to PartyName/Name. The fiscal code
    // prefers the VAT CompanyID, then the legal CompanyID, then PartyIdentification/ID. _reg
    // carries the legal ID only when it differs from the code already shown as _cif. Example: VAT
    // "RO123" and legal "J12/1" give cif RO123 and reg J12/1. Legal "123" alone gives cif 123 and
    // an empty reg.
    const QDomElement p = at(root, role + "/Party");
    QString name = text(p, "PartyLegalEntity/RegistrationName");
    if (name.isEmpty())
        name = text(p, "PartyName/Name");
    const QString vatId = text(p, "PartyTaxScheme/CompanyID");
    const QString legalId = text(p, "PartyLegalEntity/CompanyID");
    const QString fiscal = vatId.isEmpty() ? legalId : vatId;
    return {{prefix + "_nume", name},
            {prefix + "_cif", fiscal.isEmpty() ? text(p, "PartyIdentification/ID") : fiscal},
            {prefix + "_reg", legalId == fiscal ? QString() : legalId},
            {prefix + "_adresa", address(p)}};
}

// The VAT total in the invoice's currency (the one with the breakdown) and in the tax
// currency, when the invoice has one.
void taxTotals(const QDomElement& root, QVariantMap& header, report::MemoryTable& vat) {
    // A TaxTotal with no subtotals whose currencyID equals TaxCurrencyCode is the total in the tax
    // currency: it becomes "amount currency" in tva_moneda_tva. Every other TaxTotal is taken as
    // the main one: it sets total_tva, with a later one overwriting, and adds one VAT row per
    // subtotal. When the file has no TaxCurrencyCode, each TaxTotal is treated as main.
    const QString taxCurrency = text(root, "TaxCurrencyCode");
    for (const QDomElement& total : children(root, "TaxTotal")) {
        const QDomElement amountElement = child(total, "TaxAmount");
        const QString currency = amountElement.attribute("currencyID");
        const QList<QDomElement> subtotals = children(total, "TaxSubtotal");
        if (subtotals.isEmpty() && !taxCurrency.isEmpty() && currency == taxCurrency) {
            header["tva_moneda_tva"] = amount(amountElement.text().trimmed()) + " " + currency;
            continue;
        }
        header["total_tva"] = amount(amountElement.text().trimmed());
        for (const QDomElement& s : subtotals)
            vat.appendRow(QVariantMap{{"categorie", text(s, "TaxCategory/ID")},
                                      {"cota", amountAt(s, "TaxCategory/Percent")},
                                      {"motiv", joined({text(s, "TaxCategory/TaxExemptionReasonCode"),
                                                        text(s, "TaxCategory/TaxExemptionReason")},
                                                       " ")},
                                      {"baza", amountAt(s, "TaxableAmount")},
                                      {"tva", amountAt(s, "TaxAmount")}});
    }
}

void readLines(const QDomElement& root, bool credit, report::MemoryTable& lines) {
    // Credit notes name their lines CreditNoteLine and their quantity CreditedQuantity. The unit
    // comes from the quantity's unitCode attribute, and the item name and description are joined
    // with " - ".
    const QString quantityName = credit ? "CreditedQuantity" : "InvoicedQuantity";
    for (const QDomElement& line : children(root, credit ? "CreditNoteLine" : "InvoiceLine")) {
        const QDomElement quantity = child(line, quantityName);
        lines.appendRow(QVariantMap{
            {"nr", text(line, "ID")},
            {"denumire", joined({text(line, "Item/Name"), text(line, "Item/Description")}, " - ")},
            {"cantitate", amount(quantity.text().trimmed())},
            {"um", quantity.attribute("unitCode")},
            {"pret", amountAt(line, "Price/PriceAmount")},
            {"valoare", amountAt(line, "LineExtensionAmount")},
            {"categorie", text(line, "Item/ClassifiedTaxCategory/ID")},
            {"cota", amountAt(line, "Item/ClassifiedTaxCategory/Percent")}});
    }
}

QVariantMap headerRow(const QDomElement& root, bool credit) {
    // total_tva and tva_moneda_tva start empty, so both keys exist even when taxTotals finds
    // nothing to put there. A credit note takes its due date from PaymentMeans/PaymentDueDate, an
    // invoice from DueDate. Only the first Note element is read.
    QVariantMap h{
        {"titlu", credit ? "FACTURA STORNO (NOTA DE CREDIT)" : "FACTURA"},
        {"numar", text(root, "ID")},
        {"data", shownDate(text(root, "IssueDate"))},
        {"scadenta", shownDate(credit ? text(root, "PaymentMeans/PaymentDueDate") : text(root, "DueDate"))},
        {"moneda", text(root, "DocumentCurrencyCode")},
        {"tip", text(root, credit ? "CreditNoteTypeCode" : "InvoiceTypeCode")},
        {"iban", text(root, "PaymentMeans/PayeeFinancialAccount/ID")},
        {"nota", joined({text(root, "Note")}, " ")},
        {"total_linii", amountAt(root, "LegalMonetaryTotal/LineExtensionAmount")},
        {"reduceri", amountAt(root, "LegalMonetaryTotal/AllowanceTotalAmount")},
        {"total_fara_tva", amountAt(root, "LegalMonetaryTotal/TaxExclusiveAmount")},
        {"total_cu_tva", amountAt(root, "LegalMonetaryTotal/TaxInclusiveAmount")},
        {"de_plata", amountAt(root, "LegalMonetaryTotal/PayableAmount")},
        {"total_tva", QString()},
        {"tva_moneda_tva", QString()},
    };
    // Adds the vanzator_* and cumparator_* keys built by party().
    h.insert(party(root, "AccountingSupplierParty", "vanzator"));
    h.insert(party(root, "AccountingCustomerParty", "cumparator"));
    return h;
}

// The header table's columns: the same 23 keys that headerRow and its two party() calls put in the
// row.
const QStringList kHeaderFields{"titlu",
                                "numar",
                                "data",
                                "scadenta",
                                "moneda",
                                "tip",
                                "iban",
                                "nota",
                                "total_linii",
                                "reduceri",
                                "total_fara_tva",
                                "total_cu_tva",
                                "de_plata",
                                "total_tva",
                                "tva_moneda_tva",
                                "vanzator_nume",
                                "vanzator_cif",
                                "vanzator_reg",
                                "vanzator_adresa",
                                "cumparator_nume",
                                "cumparator_cif",
                                "cumparator_reg",
                                "cumparator_adresa"};

} // namespace

InvoiceDocument readInvoiceDocument(const QByteArray& xml) {
    InvoiceDocument doc;
    // Columns are set before parsing, so a document returned with an error still has its three
    // tables defined, empty.
    doc.header.setFields(kHeaderFields);
    doc.lines.setFields({"nr", "denumire", "cantitate", "um", "pret", "valoare", "categorie", "cota"});
    doc.vat.setFields({"categorie", "cota", "motiv", "baza", "tva"});
    QDomDocument dom;
    QString message;
    int line = 0, column = 0;
    // Namespace processing (the `true`) is what gives the elements the local names every lookup
    // compares. On failure, the parser's line, column and message go into the Romanian error.
    if (!dom.setContent(xml, true, &message, &line, &column)) {
        doc.error =
            QString("XML-ul nu se poate citi (linia %1, coloana %2): %3").arg(line).arg(column).arg(message);
        return doc;
    }
    const QDomElement root = dom.documentElement();
    if (root.localName() != "Invoice" && root.localName() != "CreditNote") {
        // tagName shows the name as written, with its prefix, so the message names exactly what
        // the file holds.
        doc.error = QString("XML-ul nu este o factura UBL: elementul principal este %1.").arg(root.tagName());
        return doc;
    }
    const bool credit = root.localName() == "CreditNote";
    QVariantMap header = headerRow(root, credit);
    // taxTotals fills the VAT keys of the local map, so it must run before the map is appended as
    // the header row.
    taxTotals(root, header, doc.vat);
    doc.header.appendRow(header);
    readLines(root, credit, doc.lines);
    return doc;
}

void showInvoiceDocument(const QByteArray& xml, const QString& invoiceName) {
    // An unreadable file only raises a warning prefixed with the invoice's name, and no report is
    // opened.
    const InvoiceDocument doc = readInvoiceDocument(xml);
    if (!doc.error.isEmpty()) {
        platform::ui().warning(invoiceName + ": " + doc.error);
        return;
    }
    try {
        // The engine gets pointers to doc's tables, which live until this function returns, after
        // showReport. Any std::exception from loading the project or showing the report ends up in
        // one error message.
        report::ReportEngine engine(report::Project::load(core::reportProjectFile(kInvoiceProject)));
        engine.setConnection(kHeaderConnection, &doc.header);
        engine.setConnection(kLinesConnection, &doc.lines);
        engine.setConnection(kVatConnection, &doc.vat);
        core::showReport(engine);
    } catch (const std::exception& e) {
        platform::ui().error(QString::fromStdString(e.what()));
    }
}

} // namespace efactura
