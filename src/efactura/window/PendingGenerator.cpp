// A stand-in for the e-invoice writer, so that the window can be built and tried before the
// writer is merged: a bare invoice document, refused when the customer has no county.

#include "core/data/Sql.h"
#include "efactura/EInvoice.h"
#include "platform/ui/UiServices.h"

#include <QSqlRecord>
#include <QXmlStreamWriter>

namespace efactura {

namespace {

// The root's default namespace and the namespaces written with the cac and cbc prefixes. These are
// the same URIs a UBL reader matches, whatever the prefix.
const char* const kInvoiceNs = "urn:oasis:names:specification:ubl:schema:xsd:Invoice-2";
const char* const kCac = "urn:oasis:names:specification:ubl:schema:xsd:CommonAggregateComponents-2";
const char* const kCbc = "urn:oasis:names:specification:ubl:schema:xsd:CommonBasicComponents-2";

// Both statements bind the invoice by these two named parameters.
QVariantMap keyParams(const InvoiceKey& key) {
    return {{"data_doc", key.dataDoc}, {"nr_doc", key.nrDoc}};
}

// Writes role/Party with PostalAddress/CountrySubentity and PartyLegalEntity/RegistrationName. The
// five end calls close, in order, PostalAddress, PartyLegalEntity, Party and the role element.
// These are the paths readInvoiceDocument's party() and address() read.
void party(QXmlStreamWriter& w, const QString& role, const QString& name, const QString& county) {
    w.writeStartElement(kCac, role);
    w.writeStartElement(kCac, "Party");
    w.writeStartElement(kCac, "PostalAddress");
    w.writeTextElement(kCbc, "CountrySubentity", county);
    w.writeEndElement();
    w.writeStartElement(kCac, "PartyLegalEntity");
    w.writeTextElement(kCbc, "RegistrationName", name);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
}

} // namespace

// The left join keeps an invoice whose partner has no partener row; its judet_ro is then null and
// is refused below. Only FactCI documents match. The cast makes the amount's text carry two
// decimals. Each check returns at its first refusal, so an Outcome holds at most one.
Outcome produce(const QSqlDatabase& db, const InvoiceKey& key) {
    const QSqlRecord doc =
        core::sql::firstRow(db,
                            "select d.nr_doc, d.data_doc, d.partener, p.judet_ro, d.moneda, cast(d.val_mon "
                            "as numeric(18,2)) as val "
                            "from doc d left join partener p on p.partener = d.partener "
                            "where d.data_doc = :data_doc and d.tip_doc = 'FactCI' and d.nr_doc = :nr_doc",
                            keyParams(key));
    Outcome out;
    if (doc.isEmpty()) {
        out.refusals << Refusal{"doc", "nr_doc", "Factura " + key.nrDoc + " nu exista."};
        return out;
    }
    const QString partner = doc.value("partener").toString();
    // A county that is null, empty or only blanks refuses the invoice and names the partner.
    if (doc.value("judet_ro").toString().trimmed().isEmpty()) {
        out.refusals << Refusal{"partener", "judet_ro", "Partenerul " + partner + " nu are judet."};
        return out;
    }
    // The document is written into out.xml. The namespaces are declared before the root starts, so
    // they land on the Invoice element.
    QXmlStreamWriter w(&out.xml);
    w.writeStartDocument();
    w.writeNamespace(kCac, "cac");
    w.writeNamespace(kCbc, "cbc");
    w.writeDefaultNamespace(kInvoiceNs);
    w.writeStartElement(kInvoiceNs, "Invoice");
    w.writeTextElement(kCbc, "ID", key.nrDoc);
    w.writeTextElement(kCbc, "IssueDate", key.dataDoc.toString(Qt::ISODate));
    w.writeTextElement(kCbc, "DocumentCurrencyCode", doc.value("moneda").toString());
    party(w, "AccountingCustomerParty", partner, doc.value("judet_ro").toString());
    w.writeStartElement(kCac, "LegalMonetaryTotal");
    // The amount is the query's text form of the numeric(18,2) value.
    w.writeTextElement(kCbc, "PayableAmount", doc.value("val").toString());
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Null string variants bind SQL nulls, so success stores no errors and failure stores no xml.
Outcome generateAndStore(const QSqlDatabase& db, const InvoiceKey& key, const QString& issuer) {
    const Outcome out = produce(db, key);
    QVariantMap params = keyParams(key);
    params.insert(
        {{"xml", out.ok() ? QVariant(QString::fromUtf8(out.xml)) : QVariant(QMetaType(QMetaType::QString))},
         {"erori", out.ok() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(out.message())},
         {"la", platform::ui().now()},
         {"de", issuer}});
    // On success the row is inserted or fully replaced: state 'generat', the xml, a fingerprint
    // computed by the database from the invoice, and the time and issuer, with errors cleared. On
    // failure, a row is added only when the invoice exists, and a row already there gets only its
    // erori changed. An earlier stored XML and state therefore survive a refused regeneration.
    if (out.ok())
        core::sql::exec(
            db,
            "insert into ruvazur.efactura (data_doc, tip_doc, nr_doc, stare, xml, amprenta, generat_la, "
            "generat_de, erori) values (:data_doc, 'FactCI', :nr_doc, 'generat', :xml, "
            "ruvazur.efactura_amprenta(:data_doc, 'FactCI', :nr_doc), :la, :de, :erori) "
            "on conflict (data_doc, tip_doc, nr_doc) do update set stare = 'generat', xml = excluded.xml, "
            "amprenta = excluded.amprenta, generat_la = excluded.generat_la, "
            "generat_de = excluded.generat_de, erori = null",
            params);
    else
        core::sql::exec(db,
                        "insert into ruvazur.efactura (data_doc, tip_doc, nr_doc, erori) "
                        "select :data_doc, 'FactCI', :nr_doc, :erori where exists (select 1 from doc where "
                        "data_doc = :data_doc and tip_doc = 'FactCI' and nr_doc = :nr_doc) "
                        "on conflict (data_doc, tip_doc, nr_doc) do update set erori = excluded.erori",
                        params);
    return out;
}

} // namespace efactura
