/*
 * Holds the two SQL statements behind readInvoice. kInvoice returns at most one row: the FactCI
 * document as h, the first company by cod_cci as s, and the customer as b. These are joined
 * laterally with LEFT JOIN, so a missing company or partner leaves its columns NULL. kLines
 * returns one row per document line, ordered by scv. Dates come back as YYYY-MM-DD text and
 * numbers as numeric text, so amounts reach C++ as decimal strings. Check digits are computed by
 * the database functions o_gen_is_valid_cui and s_este_cnp.
 */
#pragma once

// The two statements that read a client invoice for its e-invoice, shared with the benchmark that
// reads the same rows through libpq.
namespace efactura::invoice_sql {

// The header with the company and the customer, in one round trip. :data_doc, :nr_doc; the
// customer's columns start with p_.
inline constexpr const char* kInvoice = R"(
SELECT h.*, s.*, b.*
  FROM (SELECT d.nr_doc, to_char(d.data_doc, 'YYYY-MM-DD') AS data_doc, to_char(d.data_scadenta, 'YYYY-MM-DD') AS scadenta,
               coalesce(nullif(btrim(d.moneda), ''), 'Lei') AS moneda, d.curs::numeric::text AS curs, d.obs_txt,
               d.partener, d.eu_punct_lucru, nullif(btrim(d.cont_banca_eu), '') AS cont_banca_eu, d.banca_eu,
               CASE WHEN d.tip_doc_baza = 'FactCI' THEN d.nr_doc_baza END AS nr_doc_baza,
               CASE WHEN d.tip_doc_baza = 'FactCI' THEN to_char(d.data_doc_baza, 'YYYY-MM-DD') END AS data_doc_baza
          FROM doc d
         WHERE d.data_doc = :data_doc AND d.tip_doc = 'FactCI' AND d.nr_doc = :nr_doc) h
  LEFT JOIN LATERAL (
        SELECT e.eu, e.cod_cci, o_gen_is_valid_cui(coalesce(e.cod_cci, '')) AS cod_valid,
               upper(regexp_replace(coalesce(e.cod_cci, ''), '\s', '', 'g')) LIKE 'RO%' AS platitor_tva,
               regexp_replace(upper(regexp_replace(coalesce(e.cod_cci, ''), '\s', '', 'g')), '^RO', '') AS cui,
               e.reg_comert, e.adresa, e.localit, e.judet, j.cod_judet, e.telefon, e.email_adr,
               e.capital_social::text AS capital_social, e.cont_banca AS cont_firma,
               w.cod_postal, w.sector, (w.localit = e.localit) AS pl_la_sediu,
               (SELECT b.cont_banca FROM eu_banca b
                 WHERE NOT b.discontinued AND coalesce(b.moneda, 'Lei') = h.moneda
                 ORDER BY b.da_nu_implicit DESC, b.eu_punct_lucru IS DISTINCT FROM h.eu_punct_lucru, b.cont_banca
                 LIMIT 1) AS cont_moneda
          FROM eu e
          LEFT JOIN judet j ON lower(j.judet) = lower(btrim(e.judet))
          LEFT JOIN eu_punct_lucru w ON w.eu_punct_lucru = h.eu_punct_lucru
         ORDER BY e.cod_cci
         LIMIT 1) s ON true
  LEFT JOIN LATERAL (
        SELECT p.partener AS p_partener, btrim(coalesce(p.cod_cci, '')) AS p_cod_cci,
               p.da_nu_persoana_juridica AS p_persoana_juridica, p.da_nu_platitor_tva AS p_platitor_tva,
               upper(coalesce(t.tara_2, nullif(btrim(p.tara), ''), 'RO')) AS p_tara, coalesce(t.da_nu_ue, false) AS p_ue,
               regexp_replace(upper(regexp_replace(coalesce(p.cod_cci, ''), '\s', '', 'g')), '^RO', '') AS p_cui,
               o_gen_is_valid_cui(coalesce(p.cod_cci, '')) AS p_cui_valid, s_este_cnp(coalesce(p.cod_cci, '')) AS p_cnp_valid,
               p.reg_comert_jud AS p_reg_comert_jud, p.reg_comert_nr AS p_reg_comert_nr,
               extract(year FROM p.reg_comert_data)::integer::text AS p_reg_comert_an,
               coalesce(nullif(btrim(p.localit), ''), nullif(btrim(p.adr_localitate), '')) AS p_localit,
               coalesce(nullif(btrim(p.adresa), ''), nullif(btrim(concat_ws(' ', p.strada, p.nr_strada)), ''),
                        nullif(btrim(p.adr_adresa), '')) AS p_adresa,
               p.cod_postal_adresa AS p_cod_postal, nullif(btrim(p.sector), '') AS p_sector,
               nullif(btrim(p.judet_ro), '') AS p_judet,
               coalesce('RO-' || j.cod_judet, nullif(btrim(p.adr_cod_iso_judet), '')) AS p_judet_iso,
               p.telefon AS p_telefon, p.email_adr AS p_email_adr
          FROM partener p
          LEFT JOIN tara t ON t.tara = p.tara
          LEFT JOIN judet j ON lower(j.judet) = lower(btrim(p.judet_ro))
         WHERE p.partener = h.partener) b ON true
)";

// :data_doc, :nr_doc; read by position, in the order of LineColumn.
inline constexpr const char* kLines = R"(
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

// Positions of the kLines columns: each enumerator's value is the index LineRow reads. Adding,
// removing or reordering a column in kLines needs the same change here, or every later field is
// read from the wrong column.
enum class LineColumn {
    scv,
    articol,
    cod_art,
    detaliu_articol,
    um,
    cod_un_ece,
    // The quantity as numeric text, keeping its sign.
    cant,
    pret,
    // cant times pret, rounded to two decimals in SQL so that Hundredths::parse accepts it. It is
    // NULL when either factor is NULL.
    valoare,
    // Set only when the initial price exceeds the price and the price is positive; otherwise NULL,
    // which the reader sees as empty.
    pret_brut,
    // The initial price minus the price, under the same condition as pret_brut.
    discount,
    // The VAT rate comes from the article, not from the line.
    proc_tva,
    tip_tratare_tva,
    // NULL when tip_tratare_tva has no row in tva_categorie_efactura; the reader refuses such
    // lines.
    categorie_tva,
    cod_scutire,
    motiv_scutire
};

} // namespace efactura::invoice_sql
