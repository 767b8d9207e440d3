-- The vehicle SF0000001 gets 100 more orders over ten years, each with an estimate of four
-- lines (three parts, one labour operation) and the invoice of the same lines: with the orders
-- the scale gave it, more than 200 documents.
INSERT INTO com_int (com_int, den_comanda, partener, id_auto, km_bord, data_incep, data_sf, eu_punct_lucru, loc, moneda,
                     gr_com_int, emitent_com_int)
SELECT 'H' || lpad(n::text, 7, '0'), 'Revizie', f.proprietar, f.id_auto, n * 2500, current_date - 3650 + n * 36,
       current_date - 3649 + n * 36, 'Sediu Cluj', 'Receptie', 'Lei', 'Service', 'ZELTO'
  FROM fisa_auto f CROSS JOIN generate_series(1, 100) n
 WHERE f.id_auto = 'SF0000001';
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, loc, eu_punct_lucru,
                 magazie_sursa, data_emitere, data_doc_baza, tip_doc_baza, nr_doc_baza)
SELECT c.data_incep + t.zi, t.tip, t.prefix || substr(c.com_int, 2), 'ZELTO', 'ZELTO', 'Lei', 1, c.partener, c.com_int,
       'Receptie', 'Sediu Cluj', 'M1', (c.data_incep + t.zi)::timestamp,
       CASE WHEN t.tip = 'FactCI' THEN c.data_incep END, CASE WHEN t.tip = 'FactCI' THEN 'DevAuto' END,
       CASE WHEN t.tip = 'FactCI' THEN 'H' || substr(c.com_int, 2) END
  FROM com_int c CROSS JOIN (VALUES ('DevAuto', 'H', 0), ('FactCI', 'HF', 1)) t(tip, prefix, zi)
 WHERE c.com_int LIKE 'H%' AND c.id_auto = 'SF0000001';
INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord)
SELECT d.data_doc, d.tip_doc, d.nr_doc, c.km_bord
  FROM doc d JOIN com_int c ON c.com_int = d.com_int
 WHERE d.tip_doc = 'DevAuto' AND c.com_int LIKE 'H%' AND c.id_auto = 'SF0000001';
WITH ops AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
               FROM articol WHERE da_nu_operatie ORDER BY articol LIMIT 20),
     parts AS (SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, pret_vanz_lei
                 FROM articol WHERE NOT da_nu_operatie AND articol LIKE 'Scala %' ORDER BY articol LIMIT 60)
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret)
SELECT d.data_doc, d.tip_doc, d.nr_doc, g, coalesce(o.articol, p.articol), coalesce(o.um, p.um), 1,
       coalesce(o.pret_vanz_lei, p.pret_vanz_lei)
  FROM doc d JOIN com_int c ON c.com_int = d.com_int CROSS JOIN generate_series(1, 4) g
  LEFT JOIN ops o ON g = 4 AND o.i = substr(c.com_int, 2)::int % 20
  LEFT JOIN parts p ON g < 4 AND p.i = (substr(c.com_int, 2)::int * 3 + g) % 60
 WHERE c.com_int LIKE 'H%' AND c.id_auto = 'SF0000001' AND d.tip_doc IN ('DevAuto', 'FactCI');
ANALYZE com_int; ANALYZE doc; ANALYZE doc_poz; ANALYZE doc_devauto;
SELECT 'documents of SF0000001: ' || count(*) FROM doc d JOIN com_int c ON c.com_int = d.com_int WHERE c.id_auto = 'SF0000001';
