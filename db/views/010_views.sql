-- Views over estimates, service orders, open documents, stock and article groups.
--
-- Stock: a receipt line (tip_doc.stoc_intrare) enters its document's warehouse
-- (magazie_dest, else magazie_sursa) and keeps in cant_sold what is left of it; exits taken
-- by the generators lower cant_sold of the oldest receipts. A stock exit line
-- (tip_doc.stoc_iesire) with a warehouse keeps in cant_sold the quantity it could not take
-- (shortage). Current stock = remaining receipts - shortages, per warehouse and article.

-- Estimate lines of the period written last into data_list (its one row).
CREATE VIEW view_devauto AS
SELECT d.data_doc, d.tip_doc, d.nr_doc,
       d.val_mon_marfa AS valoare_deviz,
       cast(CASE WHEN a.da_nu_operatie THEN 'Manopera' ELSE 'Material' END AS varchar(8)) AS tip,
       p.scv, p.articol, p.um, p.cant, p.pret,
       cast(cast(p.cant * p.pret AS numeric(18,2)) AS double precision) AS val_poz,
       p.loc, p.nr_obiect, d.partener,
       cast(d.com_int AS varchar(12)) AS com_int_doc, cast(d.loc AS varchar(25)) AS loc_doc,
       d.eu_punct_lucru, d.operator, d.data_listare,
       dv.km_bord, dv.asigurator, dv.data_dosar_asig, dv.nr_dosar_asig, dv.data_incep_gar,
       dv.nr_luni_gar_manop, dv.nr_luni_gar_mat,
       f.id_auto, f.marca, f.model, f.tip_motor, f.tip_caroserie, f.nr_auto, f.proprietar, f.utilizator,
       f.serie_caroserie, f.serie_motor, f.cod_culoare,
       cast(m.gr_pret_manopera_service AS varchar(50)) AS gr_pret_manopera_service,
       l.data_incep AS data_incep_list, l.data_sf AS data_sf_list
  FROM data_list l
  JOIN doc d ON d.tip_doc = 'DevAuto' AND d.data_doc BETWEEN l.data_incep AND l.data_sf
  JOIN doc_poz p ON p.data_doc = d.data_doc AND p.tip_doc = d.tip_doc AND p.nr_doc = d.nr_doc
  JOIN articol a ON a.articol = p.articol
  LEFT JOIN doc_devauto dv ON dv.data_doc = d.data_doc AND dv.tip_doc = d.tip_doc AND dv.nr_doc = d.nr_doc
  LEFT JOIN com_int c ON c.com_int = d.com_int
  LEFT JOIN fisa_auto f ON f.id_auto = c.id_auto
  LEFT JOIN model_auto m ON m.marca = f.marca AND m.model = f.model AND m.tip_motor = f.tip_motor
                        AND m.tip_caroserie = f.tip_caroserie
 ORDER BY d.data_doc, d.tip_doc, d.nr_doc, 5, p.scv;

-- Service orders with their three lists, one row per list row; tip_inreg tells the list:
-- 'solicitata' (requested), 'recomandata' (recommended), 'piese' (customer's parts).
CREATE VIEW view_com_int_sevice AS
SELECT c.com_int, c.den_comanda, c.data_incep, coalesce(c.data_sf_estimata, c.data_emitere) AS termen_final,
       c.partener, pa.adresa, pa.localit, pa.telefon, c.id_auto, c.da_nu_returnare_piese_inlocuite,
       f.marca, f.nr_auto, f.serie_caroserie, f.tip_motor, f.serie_motor, f.cod_culoare,
       m.capacit_cil_cc, m.kw, m.an_incep_fab,
       x.tip_inreg, x.s_scv, x.s_lucrare_service, x.s_obs, x.r_scv, x.r_lucrare_service, x.r_obs, x.r_da_nu_acceptata,
       x.p_scv, x.p_articol, x.p_cant_n, x.p_obs
  FROM com_int c
  JOIN (SELECT com_int, cast('solicitata' AS varchar(11)) AS tip_inreg, scv AS s_scv, lucrare_service AS s_lucrare_service,
               obs AS s_obs, NULL::integer AS r_scv, NULL::varchar(50) AS r_lucrare_service, NULL::varchar(200) AS r_obs,
               NULL::boolean AS r_da_nu_acceptata, NULL::integer AS p_scv, NULL::varchar(80) AS p_articol,
               NULL::numeric(14,7) AS p_cant_n, NULL::varchar(200) AS p_obs
          FROM cisa_lucrare_solicitata
        UNION ALL
        SELECT com_int, 'recomandata', NULL, NULL, NULL, scv, lucrare_service, obs, da_nu_acceptata, NULL, NULL, NULL, NULL
          FROM cisa_lucrare_recomandata
        UNION ALL
        SELECT com_int, 'piese', NULL, NULL, NULL, NULL, NULL, NULL, NULL, scv, articol, cast(cant_n AS numeric(14,7)), obs
          FROM cisa_piese_client) x ON x.com_int = c.com_int
  LEFT JOIN partener pa ON pa.partener = c.partener
  LEFT JOIN fisa_auto f ON f.id_auto = c.id_auto
  LEFT JOIN model_auto m ON m.marca = f.marca AND m.model = f.model AND m.tip_motor = f.tip_motor
                        AND m.tip_caroserie = f.tip_caroserie
 ORDER BY c.com_int, x.tip_inreg DESC, coalesce(x.s_scv, x.r_scv, x.p_scv);

-- Open customer documents (invoices: types billed with VAT other than estimates, not
-- cancelled) with what is left to collect; collections are the documents of types with
-- da_nu_incasare that name the invoice as their base document.
CREATE VIEW view_doc_com_rest_curent_cu_previz AS
WITH inc AS (
  SELECT i.data_doc_baza, i.tip_doc_baza, i.nr_doc_baza, sum(coalesce(i.val_mon, 0)) AS val_mon_inc
    FROM doc i JOIN tip_doc t ON t.tip_doc = i.tip_doc AND t.da_nu_incasare
   WHERE i.data_anulare IS NULL
   GROUP BY i.data_doc_baza, i.tip_doc_baza, i.nr_doc_baza)
SELECT d.data_doc, cast(to_char(d.data_doc, 'YYYY') AS varchar(4)) AS an_doc, cast(to_char(d.data_doc, 'MM') AS varchar(2)) AS luna_doc,
       d.tip_doc, d.nr_doc, d.tip_doc_fel, d.partener, d.comisionar, d.moneda, coalesce(d.curs, 1) AS curs,
       coalesce(CASE WHEN coalesce(d.moneda, 'Lei') = 'Lei' THEN 1 END,
                (SELECT k.curs_bnr FROM curs k WHERE k.moneda = d.moneda ORDER BY k.data_curs DESC LIMIT 1), d.curs, 1) AS curs_reevaluare,
       d.eu_punct_lucru, d.loc, cast(d.com_int AS varchar(25)) AS com_int, cast(d.partener_punct_lucru AS varchar(50)) AS partener_punct_lucru,
       d.banca_eu, cast(d.cont_banca_eu AS varchar(28)) AS cont_banca_eu, d.data_doc_baza, d.tip_doc_baza, d.nr_doc_baza,
       d.conts_doc, d.conta_doc, d.gr_doc, d.magazie_sursa, d.nr_aprobare_scutire,
       coalesce(d.val_mon, 0) AS val_mon, coalesce(inc.val_mon_inc, 0)::double precision AS val_mon_inc,
       coalesce(d.val_mon_inc_previz, 0) AS val_mon_inc_previz, 0::double precision AS val_mon_pl,
       coalesce(d.val_mon_pl_previz, 0) AS val_mon_pl_previz, coalesce(d.val_mon_gar, 0) AS val_mon_gar,
       coalesce(d.val_mon_inc_gar, 0) AS val_mon_inc_gar, coalesce(d.val_mon_pl_gar, 0) AS val_mon_pl_gar,
       coalesce(d.val_mon_dimin_negru, 0) AS val_mon_dimin_negru, coalesce(d.val_mon_dimin_rosu, 0) AS val_mon_dimin_rosu,
       coalesce(d.val_mon_avans, 0) AS val_mon_avans,
       (coalesce(d.val_mon, 0) - coalesce(inc.val_mon_inc, 0))::double precision AS rest_mon_com,
       (coalesce(d.val_mon, 0) - coalesce(d.val_mon_gar, 0) - coalesce(inc.val_mon_inc, 0))::double precision AS rest_mon_com_fara_gar,
       (coalesce(d.val_mon_gar, 0) - coalesce(d.val_mon_inc_gar, 0))::double precision AS rest_mon_com_gar,
       cast(coalesce(pa.limita_creditare_la_client, 0) AS numeric(18,2)) AS val_creditare_client,
       cast(coalesce(pa.limita_creditare_de_la_furnizor, 0) AS numeric(18,2)) AS val_creditare_furnizor,
       d.emitent, d.data_scadenta_gar, d.data_scadenta,
       true AS urm_incasare, false AS urm_plata, true AS urm_incasare_doc_com, false AS urm_plata_doc_com,
       pa.cod_cci, pa.atribut_fiscal, pa.tara, pa.localit, pa.gr_partener, pa.tip_dealer, pa.cod_partener,
       lo.judet, ju.zona, ppl.localit_punct_lucru AS localit_pl, lpl.judet AS judet_pl, jpl.zona AS zona_pl,
       dv.asigurator, dv.data_dosar_asig, dv.nr_dosar_asig, c.id_auto, f.nr_auto, d.data_listare
  FROM doc d
  JOIN tip_doc t ON t.tip_doc = d.tip_doc AND t.da_nu_val_cu_tva AND d.tip_doc <> 'DevAuto'
  LEFT JOIN inc ON inc.data_doc_baza = d.data_doc AND inc.tip_doc_baza = d.tip_doc AND inc.nr_doc_baza = d.nr_doc
  LEFT JOIN partener pa ON pa.partener = d.partener
  LEFT JOIN localit lo ON lo.localit = pa.localit
  LEFT JOIN judet ju ON ju.judet = lo.judet
  LEFT JOIN partener_punct_lucru ppl ON ppl.partener = d.partener AND ppl.partener_punct_lucru = d.partener_punct_lucru
  LEFT JOIN localit lpl ON lpl.localit = ppl.localit_punct_lucru
  LEFT JOIN judet jpl ON jpl.judet = lpl.judet
  LEFT JOIN doc_devauto dv ON dv.data_doc = d.data_doc_baza AND dv.tip_doc = d.tip_doc_baza AND dv.nr_doc = d.nr_doc_baza
  LEFT JOIN com_int c ON c.com_int = d.com_int
  LEFT JOIN fisa_auto f ON f.id_auto = c.id_auto
 WHERE d.data_anulare IS NULL
   AND round((coalesce(d.val_mon, 0) - coalesce(inc.val_mon_inc, 0))::numeric, 2) <> 0;

-- Stock movements that still count: remaining receipt quantities (+) and exit shortages (-).
CREATE VIEW view_stoc_miscari_sold AS
SELECT coalesce(d.magazie_dest, d.magazie_sursa) AS magazie_sursa, p.articol, p.cant_sold AS cant, p.pret
  FROM doc_poz p
  JOIN tip_doc t ON t.tip_doc = p.tip_doc AND t.stoc_intrare
  JOIN doc d ON d.data_doc = p.data_doc AND d.tip_doc = p.tip_doc AND d.nr_doc = p.nr_doc
 WHERE p.cant_sold <> 0
UNION ALL
SELECT d.magazie_sursa, p.articol, -p.cant_sold, NULL
  FROM doc_poz p
  JOIN tip_doc t ON t.tip_doc = p.tip_doc AND t.stoc_iesire
  JOIN doc d ON d.data_doc = p.data_doc AND d.tip_doc = p.tip_doc AND d.nr_doc = p.nr_doc
 WHERE p.cant_sold <> 0 AND d.magazie_sursa IS NOT NULL;

-- Current stock per warehouse and article; pret is the average cost of the remaining
-- receipt quantities (the purchase price when only a shortage is left).
CREATE VIEW view_stoc_curent_ma AS
SELECT s.magazie_sursa, s.articol, a.cod_art, a.grupa_articol,
       sum(s.cant) AS cant_sold,
       coalesce(round((sum(s.cant * s.pret) FILTER (WHERE s.pret IS NOT NULL)
                       / nullif(sum(s.cant) FILTER (WHERE s.pret IS NOT NULL), 0))::numeric, 4)::double precision,
                a.pret_intrare_lei) AS pret
  FROM view_stoc_miscari_sold s JOIN articol a ON a.articol = s.articol
 GROUP BY s.magazie_sursa, s.articol, a.cod_art, a.grupa_articol, a.pret_intrare_lei
HAVING sum(s.cant) <> 0;

-- Current stock per warehouse, article and stock price (one row per price lot).
CREATE VIEW view_stoc_curent_map AS
SELECT s.magazie_sursa, s.articol, a.cod_art, a.grupa_articol, sum(s.cant) AS cant_sold,
       coalesce(s.pret, a.pret_intrare_lei) AS pret
  FROM view_stoc_miscari_sold s JOIN articol a ON a.articol = s.articol
 GROUP BY s.magazie_sursa, s.articol, a.cod_art, a.grupa_articol, coalesce(s.pret, a.pret_intrare_lei)
HAVING sum(s.cant) <> 0;

-- Stock card: every line of a receipt, voucher or invoice, with its quantity in the column
-- of its movement: receipts are supplied and bought (cant_aprov, cant_cump), vouchers
-- delivered to the workshop (cant_livrat), invoices sold to the customer (cant_vandut).
CREATE VIEW view_uj_fisamag AS
SELECT cast(p.articol AS varchar(200)) AS articol, a.cod_art,
       cast(round(CASE WHEN t.stoc_intrare AND p.cant > 0 THEN p.cant ELSE 0 END) AS integer) AS cant_aprov,
       cast(round(CASE WHEN t.stoc_intrare AND p.cant > 0 THEN p.cant ELSE 0 END) AS integer) AS cant_cump,
       cast(round(CASE WHEN t.stoc_intrare AND p.cant < 0 THEN -p.cant ELSE 0 END) AS integer) AS cant_i_retur,
       cast(round(CASE WHEN t.stoc_iesire AND NOT t.da_nu_val_cu_tva THEN p.cant ELSE 0 END) AS integer) AS cant_livrat,
       cast(round(CASE WHEN t.stoc_iesire AND t.da_nu_val_cu_tva AND p.cant > 0 THEN p.cant ELSE 0 END) AS integer) AS cant_vandut,
       cast(round(CASE WHEN t.stoc_iesire AND t.da_nu_val_cu_tva AND p.cant < 0 THEN -p.cant ELSE 0 END) AS integer) AS cant_e_retur,
       0 AS cant_pe_traseu,
       0 AS cant_stoc_intern,
       0 AS cant_fara_factura,
       cast(p.pret AS numeric(18,2)) AS pret_vanz_lei,
       p.proc_discount_init AS proc_discont_emitent,
       p.data_doc, p.tip_doc, p.nr_doc, d.partener, a.producator, a.an_aparitie_carte, a.autor_carte, a.isbn_carte,
       a.proc_tva, d.tip_doc_fel, d.partener_punct_lucru,
       cast(CASE WHEN t.stoc_intrare THEN 'intrare' ELSE 'iesire' END AS varchar(15)) AS tip,
       d.gr_doc, cast(CASE WHEN t.stoc_intrare THEN coalesce(d.magazie_dest, d.magazie_sursa) ELSE d.magazie_sursa END AS varchar(5)) AS magazie,
       a.grupa_articol, a.pret_amanunt
  FROM doc_poz p
  JOIN tip_doc t ON t.tip_doc = p.tip_doc AND (t.stoc_intrare OR t.stoc_iesire)
  JOIN doc d ON d.data_doc = p.data_doc AND d.tip_doc = p.tip_doc AND d.nr_doc = p.nr_doc
  JOIN articol a ON a.articol = p.articol
 WHERE NOT a.da_nu_operatie;

-- Stock situation of an article per partner and work point: what was supplied by it and
-- what was delivered or sold to it.
CREATE VIEW view_uj_situatie_titlu AS
SELECT f.partener, cast(CASE WHEN sum(f.cant_aprov) > 0 THEN 'furnizor' ELSE 'client' END AS varchar(15)) AS fel,
       sum(f.cant_aprov - f.cant_i_retur - f.cant_livrat - f.cant_vandut + f.cant_e_retur) AS stoc,
       sum(f.cant_livrat) AS cant_livrat, sum(f.cant_aprov) AS cant_aprov, sum(f.cant_vandut) AS cant_vandut,
       sum(f.cant_e_retur) AS cant_e_retur, f.partener_punct_lucru, a.an_aparitie_carte, a.autor_carte, a.isbn_carte,
       a.proc_tva, a.cod_art, f.articol, a.pret_vanz_lei,
       cast(sum(f.cant_vandut * f.pret_vanz_lei * (100 - coalesce(f.proc_discont_emitent, 0)) / 100) AS numeric(18,2)) AS val_vanzare
  FROM view_uj_fisamag f JOIN articol a ON a.articol = f.articol
 GROUP BY f.partener, f.partener_punct_lucru, f.articol, a.an_aparitie_carte, a.autor_carte, a.isbn_carte, a.proc_tva,
          a.cod_art, a.pret_vanz_lei;

-- Article groups with their grandparent.
CREATE VIEW view_grupa_articol_nivele AS
SELECT g.grupa_articol, g.grupa_articol_sup, g.den_grupa_articol, s.grupa_articol_sup AS grupa_articol_sup_2, g.discontinued
  FROM grupa_articol g LEFT JOIN grupa_articol s ON s.grupa_articol = g.grupa_articol_sup;

-- Articles filed under a group that has sub-groups (should sit on a leaf).
CREATE VIEW view_articol_cu_grupa_articol_non_frunza AS
SELECT cast(a.articol AS varchar(80)) AS articol, a.grupa_articol
  FROM articol a
 WHERE EXISTS (SELECT 1 FROM grupa_articol g WHERE g.grupa_articol_sup = a.grupa_articol);
