/*
 * Turns one client invoice (tip_doc FactCI) from the database into the Invoice the e-invoice
 * writer needs, and records each fault as a refusal instead of stopping at the first. readInvoice
 * runs kInvoice for a single row that holds the document header, the company and the customer. It
 * hands that same record to Reader's header, seller and buyer, in that order; header must come
 * first because the lines later look at the currency it sets. It then streams kLines, one
 * Reader::line per row, and finally checks the lines as a whole. Database errors throw
 * core::DbError.
 */
#include "InvoiceReader.h"

#include "InvoiceSql.h"
#include "core/data/DbError.h"
#include "core/data/Sql.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariantMap>

#include <algorithm>

namespace efactura {

namespace {

using core::sql::boolValue;
using core::sql::textValue;
using namespace invoice_sql;

// A row of the lines' statement, read by position: 300 lines must not cost 300 records.
struct LineRow {
    // Holds the live query, so a LineRow is valid only until the next q.next(). It reads the
    // current row by the enumerator's position, which must match the select list of kLines.
    const QSqlQuery& q;
    // A SQL NULL comes back as an empty string, so the isEmpty tests below treat a missing value
    // and an empty one alike.
    QString text(LineColumn c) const {
        const QVariant v = q.value(static_cast<int>(c));
        return v.isNull() ? QString() : v.toString();
    }
};

// Wraps a value in Romanian quotation marks for the refusal messages.
QString quoted(const QString& s) {
    return QString::fromUtf8("„%1”").arg(s);
}

// "Lei", " lei " and "ron" all give "RON". Any other value is only trimmed and upper-cased, so
// "eur" gives "EUR"; kInvoice already turns a blank moneda into "Lei".
QString currencyCode(const QString& moneda) {
    const QString m = moneda.trimmed().toUpper();
    return m == "LEI" || m == "RON" ? QString("RON") : m;
}

// Fills one Reading in place. Each method writes its part of the invoice and records faults
// without stopping, so one pass reports everything wrong with a document.
class Reader {
public:
    explicit Reader(Reading& out) : m_out(out) {}

    // Keeps only the first refusal for each record and field pair. For example, ten lines in a
    // unit with no UN/ECE code all refuse ("um kg", "cod_un_ece"), and the reading holds one
    // entry. The scan is linear over the refusals found so far.
    void refuse(const QString& record, const QString& field, const QString& message) {
        for (const Refusal& r : m_out.refusals)
            if (r.record == record && r.field == field)
                return;
        m_out.refusals.append({record, field, message});
    }

    void header(const QSqlRecord& h) {
        Invoice& inv = m_out.invoice;
        inv.number = textValue(h, "nr_doc");
        inv.issueDate = textValue(h, "data_doc");
        inv.dueDate = textValue(h, "scadenta");
        inv.currency = currencyCode(textValue(h, "moneda"));
        inv.exchangeRate = textValue(h, "curs");
        // The note is cut to its first 300 characters.
        inv.note = textValue(h, "obs_txt").left(300);
        inv.precedingNumber = textValue(h, "nr_doc_baza");
        inv.precedingDate = textValue(h, "data_doc_baza");
        // Only the length is checked, so any three-character value passes.
        if (inv.currency.size() != 3)
            refuse("doc " + inv.number, "moneda",
                   QString("Factura %1 are moneda %2, care nu este un cod ISO de moneda (campul moneda).")
                       .arg(inv.number, quoted(textValue(h, "moneda"))));
        // The rate is checked by multiplying 1.00 by it. times gives nothing when curs is empty,
        // zero, not a plain positive decimal, or longer than nine digits on either side. RON
        // invoices never need a rate.
        if (inv.currency != "RON" && Hundredths{100}.times(inv.exchangeRate) == std::nullopt)
            refuse("doc " + inv.number, "curs",
                   QString("Factura %1 este in %2 si nu are cursul de schimb (campul curs).")
                       .arg(inv.number, inv.currency));
    }

    // Reads the company from the s columns of the header row. documentAccount is the document's
    // own account with spaces removed, and is empty when the document has none.
    void seller(const QSqlRecord& s, const QString& documentAccount) {
        Party& p = m_out.invoice.seller;
        p.name = textValue(s, "eu");
        p.registerNumber = textValue(s, "reg_comert");
        const QString capital = textValue(s, "capital_social");
        if (!capital.isEmpty())
            p.legalForm = QString("Capital social %1 lei").arg(capital);
        p.telephone = textValue(s, "telefon");
        p.email = textValue(s, "email_adr");
        const QString cui = textValue(s, "cui");
        // A failed check digit is refused, but the fields below are still filled so that later
        // checks can report too.
        if (!boolValue(s, "cod_valid"))
            refuse(
                "eu", "cod_cci",
                QString("Codul fiscal %1 al firmei nu trece verificarea cifrei de control (campul cod_cci).")
                    .arg(quoted(textValue(s, "cod_cci"))));
        // platitor_tva is true when cod_cci starts with RO, and cui has that prefix stripped. So
        // "RO 123" gives cui "123" and vatId "RO123"; a code without the prefix leaves vatId
        // empty.
        if (boolValue(s, "platitor_tva"))
            p.vatId = "RO" + cui;
        p.legalId = cui;
        Address& a = p.address;
        a.country = "RO";
        a.street = textValue(s, "adresa");
        a.city = textValue(s, "localit");
        // The postal zone comes from the working point and is used only when that point is in the
        // company's locality.
        if (boolValue(s, "pl_la_sediu"))
            a.postalZone = textValue(s, "cod_postal");
        if (a.street.trimmed().isEmpty())
            refuse("eu", "adresa", "Firma nu are adresa completata (campul adresa).");
        if (a.city.trimmed().isEmpty())
            refuse("eu", "localit", "Firma nu are localitatea completata (campul localit).");
        county("eu", "judet", textValue(s, "judet"), textValue(s, "cod_judet"), textValue(s, "sector"),
               "Firma", a);
        Invoice& inv = m_out.invoice;
        // The account is the document's, else the account in the invoice currency chosen by
        // kInvoice, else the company's general account. Spaces are removed after the choice.
        inv.iban = !documentAccount.isEmpty() ? documentAccount : textValue(s, "cont_moneda");
        if (inv.iban.isEmpty())
            inv.iban = textValue(s, "cont_firma");
        inv.iban.remove(QLatin1Char(' '));
        if (inv.iban.isEmpty())
            refuse("eu", "cont_banca",
                   "Firma nu are cont bancar pentru incasarea facturii (campul cont_banca).");
    }

    void buyer(const QSqlRecord& b) {
        Party& p = m_out.invoice.buyer;
        p.name = textValue(b, "p_partener");
        const QString record = "partener " + p.name;
        const QString who = "Partenerul " + quoted(p.name);
        p.telephone = textValue(b, "p_telefon");
        p.email = textValue(b, "p_email_adr");
        const QString code = textValue(b, "p_cod_cci");
        Address& a = p.address;
        // Only the first two characters are kept; kInvoice defaults a missing country to RO.
        a.country = textValue(b, "p_tara").left(2);
        const bool romanian = a.country == "RO";
        if (!romanian) {
            // Abroad the code is the VAT number as the partner's country writes it.
            const QString digits = code.toUpper().remove(QLatin1Char(' '));
            // For country DE, both "de 123" and "123" give "DE123". With no code at all the VAT id
            // is empty and the legal id becomes thirteen zeros; with a code, legalId stays empty.
            p.vatId =
                digits.isEmpty() ? QString() : (digits.startsWith(a.country) ? digits : a.country + digits);
            p.legalId = p.vatId.isEmpty() ? QString("0000000000000") : QString();
        } else if (boolValue(b, "p_persoana_juridica")) {
            const QString cui = textValue(b, "p_cui");
            // Only the first matching fault is refused: a missing code, then a valid CNP on a
            // legal person, then a failed check digit.
            if (code.isEmpty())
                refuse(record, "cod_cci", who + " nu are cod fiscal (campul cod_cci).");
            else if (!boolValue(b, "p_cui_valid") && boolValue(b, "p_cnp_valid"))
                refuse(
                    record, "da_nu_persoana_juridica",
                    QString(
                        "Codul fiscal %1 al partenerului %2 este un CNP, dar partenerul este inregistrat ca "
                        "persoana juridica (campul da_nu_persoana_juridica).")
                        .arg(quoted(code), quoted(p.name)));
            else if (!boolValue(b, "p_cui_valid"))
                refuse(
                    record, "cod_cci",
                    QString(
                        "Codul fiscal %1 al partenerului %2 nu trece verificarea cifrei de control (campul "
                        "cod_cci).")
                        .arg(quoted(code), quoted(p.name)));
            // The ids are set even after a refusal. p_cui is the code without spaces and without a
            // leading RO.
            if (boolValue(b, "p_platitor_tva"))
                p.vatId = "RO" + cui;
            p.legalId = cui;
            const QString jud = textValue(b, "p_reg_comert_jud"), nr = textValue(b, "p_reg_comert_nr");
            // Both the county and the number are needed, and the year is added when known. For
            // example, "J12", "345" and 2019 give "J12/345/2019".
            if (!jud.isEmpty() && !nr.isEmpty()) {
                p.registerNumber = jud + "/" + nr;
                if (!textValue(b, "p_reg_comert_an").isEmpty())
                    p.registerNumber += "/" + textValue(b, "p_reg_comert_an");
            }
        } else if (code.isEmpty() || code.count(QLatin1Char('0')) == code.size()) {
            // A private customer who gave no personal code: the rules allow thirteen zeros.
            p.legalId = "0000000000000";
        } else if (!boolValue(b, "p_cnp_valid")) {
            refuse(
                record, "cod_cci",
                QString(
                    "CNP-ul %1 al partenerului %2 nu trece verificarea cifrei de control (campul cod_cci).")
                    .arg(quoted(code), quoted(p.name)));
        } else {
            p.legalId = code;
        }
        a.street = textValue(b, "p_adresa");
        a.city = textValue(b, "p_localit");
        a.postalZone = textValue(b, "p_cod_postal");
        // The street is always required. The city may be empty only for a Bucharest customer,
        // because county() then writes SECTORn into it.
        if (a.street.isEmpty())
            refuse(record, "adresa", who + " nu are adresa completata (campul adresa).");
        if (a.city.isEmpty() && !(romanian && textValue(b, "p_judet_iso") == "RO-B"))
            refuse(record, "localit", who + " nu are localitatea completata (campul localit).");
        // A Romanian customer's county code is p_judet_iso after its "RO-" prefix. A foreign
        // customer keeps the free-text county, cut to 50 characters and not checked.
        if (romanian)
            county(record, "judet_ro", textValue(b, "p_judet"), textValue(b, "p_judet_iso").mid(3),
                   textValue(b, "p_sector"), who, a);
        else
            a.countySubentity = textValue(b, "p_judet").left(50);
    }

    // ISO 3166-2:RO for the county; Bucharest names its sector instead of the city.
    void county(const QString& record, const QString& field, const QString& name, const QString& code,
                const QString& sector, const QString& who, Address& a) {
        // Refuses once and stops when neither a name nor a code is given, or when a named county
        // has no code. Only the code reaches the address.
        if (name.isEmpty() && code.isEmpty()) {
            refuse(record, field, QString("%1 nu are judetul completat (campul %2).").arg(who, field));
            return;
        }
        if (code.isEmpty()) {
            refuse(record, field,
                   QString("%1 are judetul %2, care nu are cod in lista judetelor (campul cod_judet).")
                       .arg(who, quoted(name)));
            return;
        }
        // For example, code "cj" gives "RO-CJ". Only Bucharest needs more.
        a.countySubentity = "RO-" + code.toUpper();
        if (a.countySubentity != "RO-B")
            return;
        // The sector must be exactly one of the characters 1 to 6; the size test also rejects an
        // empty sector, which contains() would accept. A valid sector replaces the city, so sector
        // "3" gives "SECTOR3".
        if (!QString("123456").contains(sector) || sector.size() != 1)
            refuse(
                record, "sector",
                QString("%1 este in Bucuresti si nu are sectorul completat (campul sector, 1-6).").arg(who));
        else
            a.city = "SECTOR" + sector;
    }

    // Reads one row of kLines into a Line and appends it, unless the line has no usable price.
    void line(const LineRow& r, bool euReverseCharge) {
        Line l;
        // scv gives the line number; a non-numeric value yields 0.
        l.number = r.text(LineColumn::scv).toInt();
        const QString article = r.text(LineColumn::articol);
        const QString where = QString("Linia %1 (articolul %2)").arg(l.number).arg(quoted(article));
        l.itemName = article.left(100);
        l.itemDescription = r.text(LineColumn::detaliu_articol).left(200);
        l.sellerItemId = r.text(LineColumn::cod_art);
        const QString um = r.text(LineColumn::um);
        l.unitCode = r.text(LineColumn::cod_un_ece);
        // The refusal is keyed by the unit, not the line, so each unit without a code is reported
        // once.
        if (l.unitCode.isEmpty())
            refuse(
                "um " + um, "cod_un_ece",
                QString("Unitatea de masura %1 nu are cod UN/ECE: adaugati-o in tabela ruvazur.um_efactura "
                        "(campul cod_un_ece).")
                    .arg(quoted(um)));
        const QString price = r.text(LineColumn::pret);
        const auto amount = Hundredths::parse(r.text(LineColumn::valoare));
        // A missing or zero price, or a value that does not parse as hundredths, refuses the line
        // and drops it. The invoice may then hold fewer lines than the query returned.
        if (price.isEmpty() || !amount || price.toDouble() == 0.0) {
            refuse(QString("doc_poz %1").arg(l.number), "pret", where + " nu are pret (campul pret).");
            return;
        }
        l.amount = *amount;
        l.quantity = r.text(LineColumn::cant);
        l.netPrice = price;
        // The net price is never negative: a negative line carries its sign on the quantity.
        if (price.startsWith(QLatin1Char('-'))) {
            l.netPrice = price.mid(1);
            l.quantity = l.quantity.startsWith(QLatin1Char('-')) ? l.quantity.mid(1) : "-" + l.quantity;
        } else if (m_out.invoice.currency == "RON") {
            l.grossPrice = r.text(LineColumn::pret_brut);
            l.priceDiscount = r.text(LineColumn::discount);
        }
        taxCategory(r, euReverseCharge, l);
        m_out.invoice.lines.append(l);
    }

    void taxCategory(const LineRow& r, bool euReverseCharge, Line& l) {
        const QString article = r.text(LineColumn::articol);
        const QString treatment = r.text(LineColumn::tip_tratare_tva);
        TaxCategory& t = l.tax;
        t.code = r.text(LineColumn::categorie_tva);
        // With no mapped category the line keeps an empty code and is still appended. The refusal
        // is keyed by article, so it appears once per article.
        if (t.code.isEmpty()) {
            refuse("articol " + article, "tip_tratare_tva",
                   treatment.isEmpty()
                       ? QString("Articolul %1 nu are categorie TVA (campul tip_tratare_tva).")
                             .arg(quoted(article))
                       : QString(
                             "Articolul %1 nu are categorie TVA: tipul de tratare TVA %2 nu are categorie in "
                             "tabela ruvazur.tva_categorie_efactura.")
                             .arg(quoted(article), quoted(treatment)));
            return;
        }
        t.exemptionCode = r.text(LineColumn::cod_scutire);
        t.exemptionReason = r.text(LineColumn::motiv_scutire);
        const auto rate = Hundredths::parse(r.text(LineColumn::proc_tva));
        // Only S carries a rate. An unparseable rate is refused, a zero rate turns the line into
        // Z, and "19" is stored as 1900. Other codes keep a zero rate.
        if (t.code == "S" && !rate)
            refuse("articol " + article, "proc_tva",
                   QString("Articolul %1 are cota TVA %2, cu mai mult de doua zecimale (campul proc_tva).")
                       .arg(quoted(article), quoted(r.text(LineColumn::proc_tva))));
        else if (t.code == "S" && rate->value == 0)
            t.code = "Z";
        else if (t.code == "S")
            t.rate = *rate;
        // A customer registered for VAT in another member state accounts for the tax itself.
        if (euReverseCharge && (t.code == "S" || t.code == "Z")) {
            // Reverse charge replaces S and Z with AE, a zero rate and the exemption code
            // VATEX-EU-AE. Other categories are kept.
            t = TaxCategory{"AE", {}, "VATEX-EU-AE", "Taxare inversa"};
        }
    }

private:
    Reading& m_out;
};

} // namespace

Reading readInvoice(const QSqlDatabase& db, const InvoiceKey& key) {
    Reading out;
    Reader reader(out);
    const QVariantMap docKey{{"data_doc", key.dataDoc}, {"nr_doc", key.nrDoc}};
    const QSqlRecord h = core::sql::firstRow(db, kInvoice, docKey);
    // A missing document, or a row with no number, returns at once with a single refusal and an
    // empty invoice; no lines are read.
    if (h.isEmpty() || textValue(h, "nr_doc").isEmpty()) {
        reader.refuse("doc " + key.nrDoc, "nr_doc",
                      QString("Factura client %1 din %2 nu exista.")
                          .arg(key.nrDoc, key.dataDoc.toString("dd.MM.yyyy")));
        return out;
    }
    reader.header(h);
    // The seller reads the same record. kInvoice already turns a blank document account into NULL,
    // so an empty string here means the document has no account.
    reader.seller(h, textValue(h, "cont_banca_eu").remove(QLatin1Char(' ')));
    out.invoice.bankName = textValue(h, "banca_eu");
    // Without a partner the buyer stays empty, which also rules out reverse charge below.
    if (textValue(h, "p_partener").isEmpty())
        reader.refuse("doc " + out.invoice.number, "partener",
                      QString("Factura %1 nu are partener (campul partener).").arg(out.invoice.number));
    else
        reader.buyer(h);
    const Party& buyer = out.invoice.buyer;
    // Reverse charge needs a named foreign customer with a VAT id, in a country that kInvoice
    // marks as EU (p_ue).
    const bool euReverseCharge = !buyer.name.isEmpty() && buyer.address.country != "RO" &&
                                 !buyer.vatId.isEmpty() && core::sql::boolValue(h, "p_ue");
    QSqlQuery q(db);
    // Forward-only lets the driver hand over rows without keeping the earlier ones.
    q.setForwardOnly(true);
    if (!q.prepare(kLines))
        throw core::DbError::from(q.lastError());
    q.bindValue(":data_doc", key.dataDoc);
    q.bindValue(":nr_doc", key.nrDoc);
    if (!q.exec())
        throw core::DbError::from(q.lastError());
    // any counts the rows returned, not the lines kept. An invoice whose lines were all refused
    // for price therefore gets no extra "no lines" refusal.
    bool any = false;
    while (q.next()) {
        reader.line(LineRow{q}, euReverseCharge);
        any = true;
    }
    if (!any)
        reader.refuse("doc " + out.invoice.number, "doc_poz",
                      QString("Factura %1 nu are linii.").arg(out.invoice.number));
    const QList<Line>& lines = out.invoice.lines;
    // A document must be wholly out of scope or not out of scope at all; the writer relies on this
    // when it looks only at the first line.
    const auto outOfScope = [](const Line& l) { return l.tax.code == "O"; };
    if (std::any_of(lines.begin(), lines.end(), outOfScope) &&
        !std::all_of(lines.begin(), lines.end(), outOfScope))
        reader.refuse(
            "doc " + out.invoice.number, "tip_tratare_tva",
            QString("Factura %1 amesteca linii neimpozabile (categoria O) cu linii impozabile: emiteti-le "
                    "pe facturi separate.")
                .arg(out.invoice.number));
    return out;
}

} // namespace efactura
