-- Fills a demo database with large volumes, in one transaction, set-based.
-- psql variables: articles, partners, estimates, lines (all positive integers).
-- Adds: :articles parts with one receipt line each (stock in M1/M2), :partners private and
-- company customers each with a vehicle card, a fleet customer, :estimates service orders
-- each with its estimate (one in fifty for the fleet), :lines estimate lines (every fourth a
-- labour line at the insurer's or the list tariff), an invoice for every closed order and
-- the collections of most invoices (some in part, some not yet).
\set ON_ERROR_STOP on
SET client_min_messages = warning;
SET ROLE zelto;
BEGIN;

DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM model_auto) OR NOT EXISTS (SELECT 1 FROM articol WHERE da_nu_operatie)
     OR NOT EXISTS (SELECT 1 FROM magazie WHERE magazie IN ('M1', 'M2')) THEN
    RAISE EXCEPTION 'the scale generator needs a database built with the demo data';
  END IF;
  IF EXISTS (SELECT 1 FROM partener WHERE partener LIKE 'Scala %') THEN
    RAISE EXCEPTION 'this database already holds scale data';
  END IF;
END $$;

CREATE TEMP TABLE scale_par AS
SELECT :articles::int AS articles, :partners::int AS partners, :estimates::int AS estimates, :lines::bigint AS lines;

CREATE FUNCTION pg_temp.cui(base bigint) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT base::text || (((x * 10) % 11) % 10)::text
    FROM (SELECT sum(substr(lpad(base::text, 9, '0'), i, 1)::int * substr('753217532', i, 1)::int) AS x
            FROM generate_series(1, 9) i) s
$$;

-- Statistics are refreshed after each bulk insert so that the joins below plan on real
-- sizes (the tables are still uncommitted and not yet seen by autovacuum).

-- The article search's trigram indexes are built once after the load: kept up to date row by
-- row they would double its time.
CREATE TEMP TABLE scale_trgm AS
SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'articol' AND indexdef LIKE '%gin_trgm_ops%';
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT indexname FROM scale_trgm LOOP EXECUTE format('DROP INDEX %I', r.indexname); END LOOP;
END $$;

-- Parts.
INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, gr_articol_pret, gr_art_contare, producator, brand,
                     da_nu_stocabil, moneda, pret_intrare_lei, pret_fara_adaos_lei, proc_adaos, pret_vanz_lei, proc_tva,
                     conts_cump, conta_cump, conts_venit, conta_venit, data_pret, emitent, data_ins)
SELECT 'Scala ' || t.tip || ' ' || m.maker || ' S' || lpad(n::text, 7, '0'), 'S' || lpad(n::text, 7, '0'),
       'Articol generat pentru volum', t.um, t.grupa, 'Piese', 'Marfuri', m.maker, m.maker, true, 'Lei',
       x.p, x.p, 35, round((x.p * 1.35)::numeric, 2), 21, '371', '371', '707', '707', current_date - n % 400, 'ZELTO',
       now() - (n % 1000) * interval '1 day'
  FROM generate_series(1, (SELECT articles FROM scale_par)) n
  JOIN (SELECT row_number() OVER () - 1 AS i, * FROM (VALUES
          ('Filtru ulei', 'Filtre', 'buc', 35), ('Filtru aer', 'Filtre', 'buc', 45), ('Plăcuțe frână', 'Frane', 'set', 160),
          ('Disc frână', 'Frane', 'buc', 190), ('Amortizor', 'Suspensie', 'buc', 290), ('Bieletă', 'Suspensie', 'buc', 65),
          ('Kit distribuție', 'Motor', 'set', 560), ('Pompă apă', 'Motor', 'buc', 270), ('Bujie', 'Electrice', 'buc', 35),
          ('Alternator', 'Electrice', 'buc', 980), ('Oglindă', 'Caroserie', 'buc', 310), ('Ulei motor', 'Lichide', 'l', 42)) v(tip, grupa, um, baza)) t
    ON t.i = n % 12
  JOIN (SELECT row_number() OVER () - 1 AS i, * FROM unnest(ARRAY['Bosch', 'Mann-Filter', 'TRW', 'Sachs', 'Valeo', 'NGK',
                                                                  'Febi Bilstein', 'SKF', 'Castrol', 'Mahle']) maker) m
    ON m.i = (n / 12) % 10
  CROSS JOIN LATERAL (SELECT round((t.baza * (0.7 + (n % 61) / 100.0))::numeric, 2)::double precision AS p) x;
SET LOCAL maintenance_work_mem = '256MB';
DO $$
DECLARE r record;
BEGIN
  FOR r IN SELECT indexdef FROM scale_trgm LOOP EXECUTE r.indexdef; END LOOP;
END $$;
ANALYZE articol;

-- Receipts: 1000 lines each, alternately in M1 and M2.
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, magazie_dest, eu_punct_lucru, data_emitere)
SELECT current_date - 200 + (r % 150), 'NIR', 'S' || r, 'ZELTO', 'ZELTO', 'Lei', 1, 'Inter Cars România SRL',
       CASE WHEN r % 2 = 0 THEN 'M1' ELSE 'M2' END, 'Sediu Cluj', now()
  FROM generate_series(0, ((SELECT articles FROM scale_par) - 1) / 1000) r;
ANALYZE doc;

ALTER TABLE doc_poz DISABLE TRIGGER doc_poz_valori_ins;
-- The generated lines name existing codes: their per-row check is left out of the bulk load.
ALTER TABLE doc_poz DISABLE TRIGGER doc_poz_verif_coduri;
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, cant_sold)
SELECT d.data_doc, 'NIR', d.nr_doc, a.n % 1000 + 1, a.articol, a.um, 2 + a.n % 9, a.pret_intrare_lei, 2 + a.n % 9
  FROM (SELECT substr(cod_art, 2)::int - 1 AS n, articol, um, pret_intrare_lei FROM articol WHERE cod_art LIKE 'S_______'
          AND articol LIKE 'Scala %') a
  JOIN doc d ON d.tip_doc = 'NIR' AND d.nr_doc = 'S' || (a.n / 1000);
ANALYZE doc_poz;

-- Customers: one in four a company with a valid fiscal code, the others private persons.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, da_nu_client, da_nu_persoana_juridica, da_nu_platitor_tva, gr_partener,
                      tara, localit, adresa, telefon, politica_pret, moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
SELECT CASE WHEN n % 4 = 0 THEN 'Scala Firma ' || lpad(n::text, 7, '0') || ' SRL'
            ELSE 'Scala ' || (ARRAY['Popescu', 'Pop', 'Moldovan', 'Rus', 'Mureșan', 'Sabău', 'Câmpean', 'Kovács'])[1 + n % 8] || ' '
                 || (ARRAY['Andrei', 'Ioana', 'Mihai', 'Elena', 'Radu', 'Ana', 'Ștefan', 'Maria'])[1 + (n / 8) % 8] || ' ' || n END,
       CASE WHEN n % 4 = 0 THEN 'RO' || pg_temp.cui(20000000 + n) END, CASE WHEN n % 4 = 0 THEN 'RO' END,
       true, n % 4 = 0, n % 4 = 0, CASE WHEN n % 4 = 0 THEN 'Clienti PJ' ELSE 'Clienti PF' END,
       'RO', (ARRAY['Cluj-Napoca', 'Florești', 'Apahida', 'Baciu', 'Turda', 'Dej', 'Gherla', 'Gilău'])[1 + n % 8],
       'Str. Exemplu nr. ' || (n % 200 + 1), '07' || lpad((n * 7919 % 100000000)::text, 8, '0'),
       CASE WHEN n % 10 = 0 THEN 'fidel' ELSE 'standard' END, 'Lei', 15, current_date - n % 2000, 'ZELTO'
  FROM generate_series(1, (SELECT partners FROM scale_par)) n;
-- The fleet customer whose ledger is the longest.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, da_nu_client, da_nu_persoana_juridica, da_nu_platitor_tva, gr_partener,
                      tara, localit, adresa, politica_pret, moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
VALUES ('Scala Flota Transport SA', 'RO' || pg_temp.cui(39999999), 'RO', true, true, true, 'Flote', 'RO', 'Cluj-Napoca',
        'Str. Exemplu nr. 1', 'fidel', 'Lei', 30, current_date - 2000, 'ZELTO');
ANALYZE partener;
-- The trigram indexes take the bulk load into their main structure now, as autovacuum soon
-- would, instead of keeping it in their list of pending entries.
SELECT gin_clean_pending_list(i.indexrelid)
  FROM pg_index i JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_am a ON a.oid = c.relam
 WHERE i.indrelid = 'partener'::regclass AND a.amname = 'gin';

INSERT INTO fisa_auto (id_auto, marca, model, tip_motor, tip_caroserie, nr_auto, proprietar, serie_caroserie, cod_culoare)
SELECT 'SF' || lpad(p.n::text, 7, '0'), m.marca, m.model, m.tip_motor, m.tip_caroserie,
       'CJ-' || lpad((10 + p.n % 90)::text, 2, '0') || '-' || chr(65 + p.n % 26) || chr(65 + (p.n / 26) % 26) || chr(65 + (p.n / 676) % 26),
       p.partener, upper(left(md5('s' || p.n), 17)), 'ALB-369'
  FROM (SELECT (row_number() OVER (ORDER BY partener))::int AS n, partener FROM partener WHERE partener LIKE 'Scala %') p
  JOIN (SELECT row_number() OVER (ORDER BY marca, model, tip_motor, tip_caroserie) - 1 AS i, * FROM model_auto) m
    ON m.i = p.n % (SELECT count(*) FROM model_auto);
ANALYZE fisa_auto;

-- Orders and their estimates.
INSERT INTO com_int (com_int, den_comanda, partener, id_auto, km_bord, data_incep, data_sf, data_sf_estimata, data_emitere,
                     eu_punct_lucru, loc, moneda, gr_com_int, emitent_com_int)
SELECT 'S' || lpad(k::text, 7, '0'), 'Reparație ' || f.nr_auto,
       CASE WHEN k % 50 = 1 THEN 'Scala Flota Transport SA' ELSE f.proprietar END, f.id_auto, 10000 + k % 250000,
       current_date - 730 + k % 730, CASE WHEN k % 20 <> 0 THEN current_date - 728 + k % 730 END,
       current_date - 728 + k % 730, current_date - 727 + k % 730, 'Sediu Cluj', 'Receptie', 'Lei', 'Service', 'ZELTO'
  FROM generate_series(1, (SELECT estimates FROM scale_par)) k
  JOIN (SELECT row_number() OVER (ORDER BY id_auto) AS n, * FROM fisa_auto WHERE id_auto LIKE 'SF%') f
    ON f.n = k % (SELECT count(*) FROM fisa_auto WHERE id_auto LIKE 'SF%') + 1;
ANALYZE com_int;

INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, loc, eu_punct_lucru, magazie_sursa,
                 data_scadenta, data_emitere, banca_eu, cont_banca_eu, da_nu_contare)
SELECT c.data_incep, 'DevAuto', c.com_int, 'ZELTO', 'ZELTO', 'Lei', 1, c.partener, c.com_int, 'Receptie', 'Sediu Cluj',
       CASE WHEN right(c.com_int, 1) IN ('0', '5') THEN 'M2' ELSE 'M1' END, c.data_incep + 15, c.data_incep::timestamp,
       'Banca Transilvania', 'RO49BTRL01301202925689XX', true
  FROM com_int c WHERE c.com_int ~ '^S[0-9]{7}$';
ANALYZE doc;

INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord, asigurator, nr_dosar_asig, data_dosar_asig, data_incep_gar,
                         nr_luni_gar_mat, nr_luni_gar_manop)
SELECT d.data_doc, d.tip_doc, d.nr_doc, c.km_bord,
       CASE WHEN substr(d.nr_doc, 2)::int % 3 = 0
            THEN (ARRAY['Allianz-Țiriac Asigurări SA', 'Groupama Asigurări SA', 'Omniasig VIG'])[1 + substr(d.nr_doc, 2)::int % 9 / 3] END,
       CASE WHEN substr(d.nr_doc, 2)::int % 3 = 0 THEN 'CJS' || substr(d.nr_doc, 2) END,
       CASE WHEN substr(d.nr_doc, 2)::int % 3 = 0 THEN d.data_doc - 1 END, d.data_doc, 24, 6
  FROM doc d JOIN com_int c ON c.com_int = d.com_int WHERE d.tip_doc = 'DevAuto' AND d.nr_doc ~ '^S[0-9]{7}$';

-- Estimate lines: :lines spread evenly; every fourth line a labour operation.
CREATE TEMP TABLE scale_ops AS SELECT row_number() OVER (ORDER BY articol) - 1 AS i, articol, um, timp_unitar, pret_vanz_lei
  FROM articol WHERE da_nu_operatie AND articol NOT LIKE 'Scala %';
CREATE TEMP TABLE scale_parts AS SELECT substr(cod_art, 2)::int - 1 AS i, articol, um, pret_vanz_lei, pret_fara_adaos_lei
  FROM articol WHERE articol LIKE 'Scala %' AND cod_art LIKE 'S_______';
CREATE UNIQUE INDEX ON scale_ops (i);
CREATE UNIQUE INDEX ON scale_parts (i);
ANALYZE scale_ops; ANALYZE scale_parts;

INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, detaliu_articol, um, cant, pret, pret_vanz_lei_initial,
                     pret_fara_adaos_lei_init, proc_discount_init, loc, nr_obiect, cant_sold)
SELECT d.data_doc, 'DevAuto', d.nr_doc, l.scv,
       coalesce(o.articol, p.articol), NULL, coalesce(o.um, p.um),
       CASE WHEN o.articol IS NOT NULL THEN o.timp_unitar ELSE 1 + l.g % 2 END,
       coalesce(o.pret_vanz_lei, p.pret_vanz_lei), coalesce(o.pret_vanz_lei, p.pret_vanz_lei), p.pret_fara_adaos_lei, 0,
       CASE WHEN o.articol IS NOT NULL THEN 'Atelier Mecanica' END, CASE WHEN o.articol IS NOT NULL THEN 'Echipa ' || (1 + l.g % 4) END, 0
  FROM (SELECT g, (g % (SELECT estimates FROM scale_par)) + 1 AS k, (g / (SELECT estimates FROM scale_par))::int + 1 AS scv
          FROM generate_series(0::bigint, (SELECT lines FROM scale_par) - 1) g) l
  JOIN doc d ON d.tip_doc = 'DevAuto' AND d.nr_doc = 'S' || lpad(l.k::text, 7, '0')
  LEFT JOIN scale_ops o ON l.scv % 4 = 0 AND o.i = l.g % 200
  LEFT JOIN scale_parts p ON l.scv % 4 <> 0 AND p.i = (l.g * 7919) % (SELECT articles FROM scale_par);
ALTER TABLE doc_poz ENABLE TRIGGER doc_poz_valori_ins;
ALTER TABLE doc_poz ENABLE TRIGGER doc_poz_verif_coduri;

-- Header values of the new documents, as the line triggers would keep them.
UPDATE doc d
   SET val_mon_marfa = s.marfa, val_mon_tva = s.tva,
       val_mon = s.marfa + CASE WHEN d.tip_doc = 'DevAuto' THEN s.tva ELSE 0 END
  FROM (SELECT r.data_doc, r.tip_doc, r.nr_doc, sum(r.marfa)::double precision AS marfa,
               sum(doc_tva_pe_cota(r.marfa, r.proc_tva))::double precision AS tva
          FROM (SELECT p.data_doc, p.tip_doc, p.nr_doc, a.proc_tva, sum(cast(p.cant * p.pret AS numeric(18,2))) AS marfa
                  FROM doc_poz p JOIN articol a ON a.articol = p.articol
                 WHERE p.nr_doc LIKE 'S%' AND p.tip_doc IN ('DevAuto', 'NIR')
                 GROUP BY p.data_doc, p.tip_doc, p.nr_doc, a.proc_tva) r
         GROUP BY r.data_doc, r.tip_doc, r.nr_doc) s
 WHERE d.data_doc = s.data_doc AND d.tip_doc = s.tip_doc AND d.nr_doc = s.nr_doc;

-- Invoices of the closed orders, the day after their estimate, at its value.
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, loc, eu_punct_lucru,
                 data_scadenta, data_emitere, data_doc_baza, tip_doc_baza, nr_doc_baza, val_mon_marfa, val_mon_tva, val_mon)
SELECT d.data_doc + 1, 'FactCI', 'SF' || substr(d.nr_doc, 2), 'ZELTO', 'ZELTO', 'Lei', 1, d.partener, d.com_int, 'Receptie',
       'Sediu Cluj', d.data_doc + 16, (d.data_doc + 1)::timestamp, d.data_doc, d.tip_doc, d.nr_doc, d.val_mon_marfa,
       d.val_mon_tva, d.val_mon
  FROM doc d JOIN com_int c ON c.com_int = d.com_int
 WHERE d.tip_doc = 'DevAuto' AND d.nr_doc ~ '^S[0-9]{7}$' AND c.data_sf IS NOT NULL;

-- Collections a week later: most invoices in full, one in ten in half, one in ten not yet.
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, eu_punct_lucru, data_emitere,
                 data_doc_baza, tip_doc_baza, nr_doc_baza, val_mon_marfa, val_mon)
SELECT f.data_doc + 7, 'ChitCI', 'CS' || substr(f.nr_doc, 3), 'ZELTO', 'ZELTO', 'Lei', 1, f.partener, f.com_int, 'Sediu Cluj',
       (f.data_doc + 7)::timestamp, f.data_doc, f.tip_doc, f.nr_doc, x.suma, x.suma
  FROM doc f
  CROSS JOIN LATERAL (SELECT substr(f.nr_doc, 3)::int % 97 % 10 AS fel) k
  CROSS JOIN LATERAL (SELECT CASE WHEN k.fel = 8 THEN round((f.val_mon / 2)::numeric, 2)::double precision
                                  ELSE f.val_mon END AS suma) x
 WHERE f.tip_doc = 'FactCI' AND f.nr_doc ~ '^SF[0-9]{7}$' AND k.fel <> 9;

COMMIT;
RESET ROLE;
ANALYZE;
SELECT (SELECT count(*) FROM articol) AS articole, (SELECT count(*) FROM partener) AS parteneri,
       (SELECT count(*) FROM doc WHERE tip_doc = 'DevAuto') AS devize, (SELECT count(*) FROM doc WHERE tip_doc = 'FactCI') AS facturi,
       (SELECT count(*) FROM doc_poz) AS pozitii;
