#include "InvoiceReader.h"

#include "core/data/Sql.h"

#include <QSqlRecord>
#include <QVariantMap>

namespace efactura {

namespace {

using core::sql::boolValue;
using core::sql::textValue;

const char* kHeader = R"(
SELECT d.nr_doc, to_char(d.data_doc, 'YYYY-MM-DD') AS data_doc, to_char(d.data_scadenta, 'YYYY-MM-DD') AS scadenta,
       coalesce(nullif(btrim(d.moneda), ''), 'Lei') AS moneda, d.curs::numeric::text AS curs, d.obs_txt,
       d.partener, d.eu_punct_lucru, nullif(btrim(d.cont_banca_eu), '') AS cont_banca_eu, d.banca_eu,
       CASE WHEN d.tip_doc_baza = 'FactCI' THEN d.nr_doc_baza END AS nr_doc_baza,
       CASE WHEN d.tip_doc_baza = 'FactCI' THEN to_char(d.data_doc_baza, 'YYYY-MM-DD') END AS data_doc_baza
  FROM doc d
 WHERE d.data_doc = :data_doc AND d.tip_doc = 'FactCI' AND d.nr_doc = :nr_doc
)";

const char* kSeller = R"(
SELECT e.eu, e.cod_cci, o_gen_is_valid_cui(coalesce(e.cod_cci, '')) AS cod_valid,
       (o_cui_atribut_fiscal(coalesce(e.cod_cci, ''))).patributfiscal AS atribut, (o_cui_atribut_fiscal(coalesce(e.cod_cci, ''))).pcui AS cui,
       e.reg_comert, e.adresa, e.localit, e.judet, j.cod_judet, e.telefon, e.email_adr,
       e.capital_social::text AS capital_social, e.cont_banca AS cont_firma, e.banca AS banca_firma,
       w.cod_postal, w.sector, (w.localit = e.localit) AS pl_la_sediu,
       (SELECT b.cont_banca FROM eu_banca b
         WHERE NOT b.discontinued AND coalesce(b.moneda, 'Lei') = :moneda
         ORDER BY b.da_nu_implicit DESC, b.eu_punct_lucru IS DISTINCT FROM :punct_lucru, b.cont_banca LIMIT 1) AS cont_moneda
  FROM eu e
  LEFT JOIN judet j ON lower(j.judet) = lower(btrim(e.judet))
  LEFT JOIN eu_punct_lucru w ON w.eu_punct_lucru = :punct_lucru
 ORDER BY e.cod_cci
 LIMIT 1
)";

const char* kBuyer = R"(
SELECT p.partener, btrim(coalesce(p.cod_cci, '')) AS cod_cci, p.da_nu_persoana_juridica, p.da_nu_platitor_tva,
       upper(coalesce(t.tara_2, nullif(btrim(p.tara), ''), 'RO')) AS tara,
       (o_cui_atribut_fiscal(coalesce(p.cod_cci, ''))).pcui AS cui,
       o_gen_is_valid_cui(coalesce(p.cod_cci, '')) AS cui_valid, s_este_cnp(coalesce(p.cod_cci, '')) AS cnp_valid,
       p.reg_comert_jud, p.reg_comert_nr, extract(year FROM p.reg_comert_data)::integer::text AS reg_comert_an,
       coalesce(nullif(btrim(p.localit), ''), nullif(btrim(p.adr_localitate), '')) AS localit,
       coalesce(nullif(btrim(p.adresa), ''), nullif(btrim(concat_ws(' ', p.strada, p.nr_strada)), ''),
                nullif(btrim(p.adr_adresa), '')) AS adresa,
       p.cod_postal_adresa, nullif(btrim(p.sector), '') AS sector, nullif(btrim(p.judet_ro), '') AS judet,
       coalesce('RO-' || j.cod_judet, nullif(btrim(p.adr_cod_iso_judet), '')) AS judet_iso,
       p.telefon, p.email_adr, coalesce(t.da_nu_ue, false) AS ue
  FROM partener p
  LEFT JOIN tara t ON t.tara = p.tara
  LEFT JOIN judet j ON lower(j.judet) = lower(btrim(p.judet_ro))
 WHERE p.partener = :partener
)";

const char* kLines = R"(
SELECT p.scv, p.articol, a.cod_art, p.detaliu_articol, coalesce(nullif(btrim(p.um), ''), a.um) AS um, u.cod_un_ece,
       p.cant::numeric::text AS cant, p.pret::numeric::text AS pret,
       round(p.cant::numeric * p.pret::numeric, 2)::text AS valoare,
       CASE WHEN p.pret_vanz_lei_initial::numeric > p.pret::numeric AND p.pret > 0 THEN p.pret_vanz_lei_initial::numeric::text END
         AS pret_brut,
       CASE WHEN p.pret_vanz_lei_initial::numeric > p.pret::numeric AND p.pret > 0
            THEN (p.pret_vanz_lei_initial::numeric - p.pret::numeric)::text END AS discount,
       a.proc_tva::numeric::text AS proc_tva, a.tip_tratare_tva, c.categorie_tva, c.cod_scutire, c.motiv_scutire
  FROM doc_poz p
  JOIN articol a ON a.articol = p.articol
  LEFT JOIN ruvazur.um_efactura u ON u.um = coalesce(nullif(btrim(p.um), ''), a.um)
  LEFT JOIN ruvazur.tva_categorie_efactura c ON c.tip_tratare_tva = a.tip_tratare_tva
 WHERE p.data_doc = :data_doc AND p.tip_doc = 'FactCI' AND p.nr_doc = :nr_doc
 ORDER BY p.scv
)";

QString quoted(const QString& s) {
    return QString::fromUtf8("„%1”").arg(s);
}

QString currencyCode(const QString& moneda) {
    const QString m = moneda.trimmed().toUpper();
    return m == "LEI" || m == "RON" ? QString("RON") : m;
}

class Reader {
public:
    explicit Reader(Reading& out) : m_out(out) {}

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
        inv.note = textValue(h, "obs_txt").left(300);
        inv.precedingNumber = textValue(h, "nr_doc_baza");
        inv.precedingDate = textValue(h, "data_doc_baza");
        if (inv.currency.size() != 3)
            refuse("doc " + inv.number, "moneda",
                   QString("Factura %1 are moneda %2, care nu este un cod ISO de moneda (campul moneda).")
                       .arg(inv.number, quoted(textValue(h, "moneda"))));
        if (inv.currency != "RON" && Hundredths{100}.times(inv.exchangeRate) == std::nullopt)
            refuse("doc " + inv.number, "curs",
                   QString("Factura %1 este in %2 si nu are cursul de schimb (campul curs).")
                       .arg(inv.number, inv.currency));
    }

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
        if (!boolValue(s, "cod_valid"))
            refuse(
                "eu", "cod_cci",
                QString("Codul fiscal %1 al firmei nu trece verificarea cifrei de control (campul cod_cci).")
                    .arg(quoted(textValue(s, "cod_cci"))));
        if (textValue(s, "atribut") == "RO")
            p.vatId = "RO" + cui;
        p.legalId = cui;
        Address& a = p.address;
        a.country = "RO";
        a.street = textValue(s, "adresa");
        a.city = textValue(s, "localit");
        if (boolValue(s, "pl_la_sediu"))
            a.postalZone = textValue(s, "cod_postal");
        if (a.street.trimmed().isEmpty())
            refuse("eu", "adresa", "Firma nu are adresa completata (campul adresa).");
        if (a.city.trimmed().isEmpty())
            refuse("eu", "localit", "Firma nu are localitatea completata (campul localit).");
        county("eu", "judet", textValue(s, "judet"), textValue(s, "cod_judet"), textValue(s, "sector"),
               "Firma", a);
        Invoice& inv = m_out.invoice;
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
        p.name = textValue(b, "partener");
        const QString record = "partener " + p.name;
        const QString who = "Partenerul " + quoted(p.name);
        p.telephone = textValue(b, "telefon");
        p.email = textValue(b, "email_adr");
        const QString code = textValue(b, "cod_cci");
        Address& a = p.address;
        a.country = textValue(b, "tara").left(2);
        const bool romanian = a.country == "RO";
        if (!romanian) {
            // Abroad the code is the VAT number as the partner's country writes it.
            const QString digits = code.toUpper().remove(QLatin1Char(' '));
            p.vatId =
                digits.isEmpty() ? QString() : (digits.startsWith(a.country) ? digits : a.country + digits);
            p.legalId = p.vatId.isEmpty() ? QString("0000000000000") : QString();
        } else if (boolValue(b, "da_nu_persoana_juridica")) {
            const QString cui = textValue(b, "cui");
            if (code.isEmpty())
                refuse(record, "cod_cci", who + " nu are cod fiscal (campul cod_cci).");
            else if (!boolValue(b, "cui_valid") && boolValue(b, "cnp_valid"))
                refuse(
                    record, "da_nu_persoana_juridica",
                    QString(
                        "Codul fiscal %1 al partenerului %2 este un CNP, dar partenerul este inregistrat ca "
                        "persoana juridica (campul da_nu_persoana_juridica).")
                        .arg(quoted(code), quoted(p.name)));
            else if (!boolValue(b, "cui_valid"))
                refuse(
                    record, "cod_cci",
                    QString(
                        "Codul fiscal %1 al partenerului %2 nu trece verificarea cifrei de control (campul "
                        "cod_cci).")
                        .arg(quoted(code), quoted(p.name)));
            if (boolValue(b, "da_nu_platitor_tva"))
                p.vatId = "RO" + cui;
            p.legalId = cui;
            const QString jud = textValue(b, "reg_comert_jud"), nr = textValue(b, "reg_comert_nr");
            if (!jud.isEmpty() && !nr.isEmpty()) {
                p.registerNumber = jud + "/" + nr;
                if (!textValue(b, "reg_comert_an").isEmpty())
                    p.registerNumber += "/" + textValue(b, "reg_comert_an");
            }
        } else if (code.isEmpty() || code.count(QLatin1Char('0')) == code.size()) {
            // A private customer who gave no personal code: the rules allow thirteen zeros.
            p.legalId = "0000000000000";
        } else if (!boolValue(b, "cnp_valid")) {
            refuse(
                record, "cod_cci",
                QString(
                    "CNP-ul %1 al partenerului %2 nu trece verificarea cifrei de control (campul cod_cci).")
                    .arg(quoted(code), quoted(p.name)));
        } else {
            p.legalId = code;
        }
        a.street = textValue(b, "adresa");
        a.city = textValue(b, "localit");
        a.postalZone = textValue(b, "cod_postal_adresa");
        if (a.street.isEmpty())
            refuse(record, "adresa", who + " nu are adresa completata (campul adresa).");
        if (a.city.isEmpty() && !(romanian && textValue(b, "judet_iso") == "RO-B"))
            refuse(record, "localit", who + " nu are localitatea completata (campul localit).");
        if (romanian)
            county(record, "judet_ro", textValue(b, "judet"), textValue(b, "judet_iso").mid(3),
                   textValue(b, "sector"), who, a);
        else
            a.countySubentity = textValue(b, "judet").left(50);
    }

    // ISO 3166-2:RO for the county; Bucharest names its sector instead of the city.
    void county(const QString& record, const QString& field, const QString& name, const QString& code,
                const QString& sector, const QString& who, Address& a) {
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
        a.countySubentity = "RO-" + code.toUpper();
        if (a.countySubentity != "RO-B")
            return;
        if (!QString("123456").contains(sector) || sector.size() != 1)
            refuse(
                record, "sector",
                QString("%1 este in Bucuresti si nu are sectorul completat (campul sector, 1-6).").arg(who));
        else
            a.city = "SECTOR" + sector;
    }

    void line(const QSqlRecord& r, bool euReverseCharge) {
        Line l;
        l.number = r.value("scv").toInt();
        const QString article = textValue(r, "articol");
        const QString where = QString("Linia %1 (articolul %2)").arg(l.number).arg(quoted(article));
        l.itemName = article.left(100);
        l.itemDescription = textValue(r, "detaliu_articol").left(200);
        l.sellerItemId = textValue(r, "cod_art");
        const QString um = textValue(r, "um");
        l.unitCode = textValue(r, "cod_un_ece");
        if (l.unitCode.isEmpty())
            refuse(
                "um " + um, "cod_un_ece",
                QString("Unitatea de masura %1 nu are cod UN/ECE: adaugati-o in tabela ruvazur.um_efactura "
                        "(campul cod_un_ece).")
                    .arg(quoted(um)));
        const QString price = textValue(r, "pret");
        const auto amount = Hundredths::parse(textValue(r, "valoare"));
        if (price.isEmpty() || !amount || price.toDouble() == 0.0) {
            refuse(QString("doc_poz %1").arg(l.number), "pret", where + " nu are pret (campul pret).");
            return;
        }
        l.amount = *amount;
        l.quantity = textValue(r, "cant");
        l.netPrice = price;
        // The net price is never negative: a negative line carries its sign on the quantity.
        if (price.startsWith(QLatin1Char('-'))) {
            l.netPrice = price.mid(1);
            l.quantity = l.quantity.startsWith(QLatin1Char('-')) ? l.quantity.mid(1) : "-" + l.quantity;
        } else if (m_out.invoice.currency == "RON") {
            l.grossPrice = textValue(r, "pret_brut");
            l.priceDiscount = textValue(r, "discount");
        }
        taxCategory(r, euReverseCharge, l);
        m_out.invoice.lines.append(l);
    }

    void taxCategory(const QSqlRecord& r, bool euReverseCharge, Line& l) {
        const QString article = textValue(r, "articol");
        const QString treatment = textValue(r, "tip_tratare_tva");
        TaxCategory& t = l.tax;
        t.code = textValue(r, "categorie_tva");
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
        t.exemptionCode = textValue(r, "cod_scutire");
        t.exemptionReason = textValue(r, "motiv_scutire");
        const auto rate = Hundredths::parse(textValue(r, "proc_tva"));
        if (t.code == "S" && (!rate || rate->value == 0))
            t.code = "Z";
        else if (t.code == "S")
            t.rate = *rate;
        // A customer registered for VAT in another member state accounts for the tax itself.
        if (euReverseCharge && (t.code == "S" || t.code == "Z")) {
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
    const QSqlRecord h = core::sql::firstRow(db, kHeader, docKey);
    if (h.isEmpty() || textValue(h, "nr_doc").isEmpty()) {
        reader.refuse("doc " + key.nrDoc, "nr_doc",
                      QString("Factura client %1 din %2 nu exista.")
                          .arg(key.nrDoc, key.dataDoc.toString("dd.MM.yyyy")));
        return out;
    }
    reader.header(h);
    reader.seller(core::sql::firstRow(
                      db, kSeller,
                      {{"moneda", textValue(h, "moneda")}, {"punct_lucru", textValue(h, "eu_punct_lucru")}}),
                  textValue(h, "cont_banca_eu").remove(QLatin1Char(' ')));
    out.invoice.bankName = textValue(h, "banca_eu");
    const QSqlRecord b = core::sql::firstRow(db, kBuyer, {{"partener", textValue(h, "partener")}});
    if (b.isEmpty())
        reader.refuse("doc " + out.invoice.number, "partener",
                      QString("Factura %1 nu are partener (campul partener).").arg(out.invoice.number));
    else
        reader.buyer(b);
    const Party& buyer = out.invoice.buyer;
    const bool euReverseCharge = !b.isEmpty() && buyer.address.country != "RO" && !buyer.vatId.isEmpty() &&
                                 core::sql::boolValue(b, "ue");
    const auto lines = core::sql::rows(db, kLines, docKey);
    for (const QSqlRecord& r : lines)
        reader.line(r, euReverseCharge);
    if (lines.isEmpty())
        reader.refuse("doc " + out.invoice.number, "doc_poz",
                      QString("Factura %1 nu are linii.").arg(out.invoice.number));
    return out;
}

} // namespace efactura
