-- Demo articles: 200 labour operations in five groups and 2000 parts (40 part types from
-- 10 makers for 5 car families), client and supplier prices, a supplier catalogue.

-- Labour operations: action x component per group.
INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, gr_articol_pret, gr_chelt_ven_postc, gr_art_contare,
                     da_nu_stocabil, da_nu_operatie, da_nu_serial_no, apare_furn, apare_client, moneda, pret_vanz_lei,
                     pret_fara_adaos_lei, proc_tva, timp_unitar, conts_venit, conta_venit, data_pret, emitent, data_ins)
SELECT o.nume, 'OP' || lpad(o.n::text, 4, '0'), NULL, 'ora', o.grupa, 'Manopera', 'Venituri manopera', 'Servicii',
       false, true, false, false, false, 'Lei', o.tarif, o.tarif, 21, o.timp, '704', '704', '2025-09-01', 'ZELTO',
       '2020-01-15'::timestamp + o.n * interval '1 day'
  FROM (SELECT row_number() OVER (ORDER BY g.ord, a.ord, c.ord) AS n, g.grupa,
               a.act || ' ' || c.comp AS nume, g.tarif,
               round((c.timp * a.coef)::numeric, 1)::double precision AS timp
          FROM (VALUES (1, 'Mecanica', 180.0), (2, 'Electrica', 200.0), (3, 'Tinichigerie', 190.0),
                       (4, 'Vopsitorie', 210.0), (5, 'Diagnoza', 160.0)) g(ord, grupa, tarif)
          JOIN LATERAL (SELECT * FROM (VALUES
                 ('Mecanica', 1, 'Înlocuire', 1.0), ('Mecanica', 2, 'Verificare', 0.4), ('Mecanica', 3, 'Reglaj', 0.6),
                 ('Mecanica', 4, 'Demontare/montare', 0.8),
                 ('Electrica', 1, 'Înlocuire', 1.0), ('Electrica', 2, 'Verificare', 0.4), ('Electrica', 3, 'Reparație', 1.4),
                 ('Electrica', 4, 'Demontare/montare', 0.8),
                 ('Tinichigerie', 1, 'Îndreptare', 1.5), ('Tinichigerie', 2, 'Înlocuire', 1.0), ('Tinichigerie', 3, 'Demontare/montare', 0.6),
                 ('Vopsitorie', 1, 'Vopsire', 1.0), ('Vopsitorie', 2, 'Pregătire pentru vopsire', 0.6), ('Vopsitorie', 3, 'Polish', 0.3),
                 ('Diagnoza', 1, 'Diagnoză', 1.0), ('Diagnoza', 2, 'Verificare', 0.5)
               ) x(grupa, ord, act, coef) WHERE x.grupa = g.grupa) a ON true
          JOIN LATERAL (SELECT * FROM (VALUES
                 ('Mecanica', 1, 'plăcuțe frână față', 0.8), ('Mecanica', 2, 'plăcuțe frână spate', 0.9), ('Mecanica', 3, 'discuri frână față', 1.2),
                 ('Mecanica', 4, 'saboți frână spate', 1.5), ('Mecanica', 5, 'kit distribuție', 3.5), ('Mecanica', 6, 'pompă apă', 2.0),
                 ('Mecanica', 7, 'kit ambreiaj', 4.5), ('Mecanica', 8, 'amortizoare față', 1.8), ('Mecanica', 9, 'amortizoare spate', 1.2),
                 ('Mecanica', 10, 'bieletă antiruliu', 0.5), ('Mecanica', 11, 'pivot suspensie', 0.9), ('Mecanica', 12, 'brat suspensie', 1.1),
                 ('Mecanica', 13, 'cap de bară', 0.7), ('Mecanica', 14, 'rulment roată', 1.3), ('Mecanica', 15, 'toba finală', 0.8),
                 ('Mecanica', 16, 'filtru ulei și ulei motor', 0.5), ('Mecanica', 17, 'filtru aer', 0.2), ('Mecanica', 18, 'filtru combustibil', 0.6),
                 ('Mecanica', 19, 'curea accesorii', 0.7), ('Mecanica', 20, 'termostat', 1.0),
                 ('Electrica', 1, 'baterie', 0.3), ('Electrica', 2, 'alternator', 1.6), ('Electrica', 3, 'electromotor', 1.4),
                 ('Electrica', 4, 'bujii', 0.6), ('Electrica', 5, 'bobină inducție', 0.5), ('Electrica', 6, 'far', 0.8),
                 ('Electrica', 7, 'stop spate', 0.4), ('Electrica', 8, 'senzor ABS', 0.7), ('Electrica', 9, 'motoraș ștergătoare', 0.9),
                 ('Electrica', 10, 'instalație climatizare', 1.5),
                 ('Tinichigerie', 1, 'bară protecție față', 1.5), ('Tinichigerie', 2, 'bară protecție spate', 1.5), ('Tinichigerie', 3, 'aripă față', 2.0),
                 ('Tinichigerie', 4, 'aripă spate', 3.0), ('Tinichigerie', 5, 'ușă față', 2.5), ('Tinichigerie', 6, 'ușă spate', 2.5),
                 ('Tinichigerie', 7, 'capotă motor', 1.8), ('Tinichigerie', 8, 'hayon', 2.2), ('Tinichigerie', 9, 'prag lateral', 3.5),
                 ('Tinichigerie', 10, 'plafon', 4.0),
                 ('Vopsitorie', 1, 'bară protecție față', 2.5), ('Vopsitorie', 2, 'bară protecție spate', 2.5), ('Vopsitorie', 3, 'aripă față', 2.2),
                 ('Vopsitorie', 4, 'aripă spate', 2.6), ('Vopsitorie', 5, 'ușă față', 2.8), ('Vopsitorie', 6, 'ușă spate', 2.8),
                 ('Vopsitorie', 7, 'capotă motor', 3.0), ('Vopsitorie', 8, 'hayon', 2.8), ('Vopsitorie', 9, 'prag lateral', 1.8),
                 ('Vopsitorie', 10, 'oglindă exterioară', 0.8),
                 ('Diagnoza', 1, 'computerizată motor', 0.5), ('Diagnoza', 2, 'sistem ABS/ESP', 0.5), ('Diagnoza', 3, 'sistem airbag', 0.4),
                 ('Diagnoza', 4, 'climatizare', 0.4), ('Diagnoza', 5, 'geometrie roți', 1.0), ('Diagnoza', 6, 'emisii poluante', 0.5),
                 ('Diagnoza', 7, 'tren rulare', 0.6), ('Diagnoza', 8, 'instalație electrică', 0.8), ('Diagnoza', 9, 'pre-ITP', 0.7),
                 ('Diagnoza', 10, 'sistem injecție', 0.9)
               ) y(grupa, ord, comp, timp) WHERE y.grupa = g.grupa) c ON true) o;

-- Parts: 40 types x 10 makers x 5 car families = 2000 articles.
INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, gr_articol_pret, gr_art_contare, producator,
                     cod_la_producator, brand, cod_bare, da_nu_stocabil, da_nu_operatie, da_nu_serial_no, moneda,
                     curs_de_schimb, pret_intrare_lei, pret_intrare_mon, pret_fara_adaos_lei, proc_adaos, pret_vanz_lei,
                     pret_vanz_mon, proc_tva, rotunjire_lei, nr_luni_garantie, stoc_min, locatie_linie, locatie_coloana,
                     conts_cump, conta_cump, conts_chelt, conta_chelt, conts_venit, conta_venit, data_pret, emitent, data_ins)
SELECT t.tip || ' ' || m.maker || ' ' || m.pref || '-' || lpad((t.n * 10 + f.n)::text, 4, '0') || ' (' || f.fam || ')',
       m.pref || lpad((t.n * 100 + f.n * 10 + m.n)::text, 5, '0'),
       'Compatibil ' || f.fam, t.um, t.grupa, CASE WHEN m.premium THEN 'Piese premium' ELSE 'Piese' END, 'Marfuri',
       m.maker, m.pref || '-' || lpad((t.n * 10 + f.n)::text, 4, '0'), m.maker,
       CASE WHEN (t.n + f.n + m.n) % 2 = 0 THEN pg_temp.demo_ean('594' || lpad((t.n * 1000 + f.n * 100 + m.n * 10 + 7)::text, 9, '0')) END,
       true, false, false,
       CASE WHEN m.eur THEN 'EUR' ELSE 'Lei' END, CASE WHEN m.eur THEN 5.0850 END,
       x.intrare, CASE WHEN m.eur THEN round((x.intrare / 5.085)::numeric, 2)::double precision END,
       x.intrare, 35, round((x.intrare * 1.35)::numeric, 2)::double precision,
       CASE WHEN m.eur THEN round((x.intrare * 1.35 / 5.085)::numeric, 2)::double precision END,
       CASE WHEN (t.n * f.n * m.n) % 97 = 0 THEN 19 ELSE 21 END, 2, 24, CASE WHEN t.n <= 10 THEN 2 END,
       'R' || (1 + t.n % 8)::text, 'C' || f.n::text,
       '371', '371', '607', '607', '707', '707', '2025-09-01', 'ZELTO', '2021-01-04'::timestamp + (t.n * 50 + f.n * 10 + m.n) * interval '1 hour'
  FROM (SELECT row_number() OVER () AS n, v.* FROM (VALUES
          ('Filtru ulei', 'Filtre', 'buc', 35.0), ('Filtru aer', 'Filtre', 'buc', 45.0), ('Filtru habitaclu', 'Filtre', 'buc', 40.0),
          ('Filtru combustibil', 'Filtre', 'buc', 70.0), ('Plăcuțe frână față', 'Frane', 'set', 160.0), ('Plăcuțe frână spate', 'Frane', 'set', 130.0),
          ('Disc frână față', 'Frane', 'buc', 190.0), ('Disc frână spate', 'Frane', 'buc', 160.0), ('Saboți frână', 'Frane', 'set', 150.0),
          ('Lichid frână DOT4', 'Lichide', 'l', 30.0), ('Amortizor față', 'Suspensie', 'buc', 290.0), ('Amortizor spate', 'Suspensie', 'buc', 230.0),
          ('Bieletă antiruliu', 'Suspensie', 'buc', 65.0), ('Pivot', 'Suspensie', 'buc', 85.0), ('Braț suspensie', 'Suspensie', 'buc', 260.0),
          ('Cap de bară', 'Suspensie', 'buc', 75.0), ('Rulment roată', 'Suspensie', 'buc', 180.0), ('Burduf planetară', 'Suspensie', 'set', 60.0),
          ('Kit distribuție', 'Motor', 'set', 560.0), ('Pompă apă', 'Motor', 'buc', 270.0), ('Kit ambreiaj', 'Motor', 'set', 780.0),
          ('Curea accesorii', 'Motor', 'buc', 90.0), ('Termostat', 'Motor', 'buc', 110.0), ('Garnitură chiulasă', 'Motor', 'buc', 140.0),
          ('Bujie', 'Electrice', 'buc', 35.0), ('Bobină inducție', 'Electrice', 'buc', 230.0), ('Baterie 60Ah', 'Electrice', 'buc', 420.0),
          ('Alternator', 'Electrice', 'buc', 980.0), ('Electromotor', 'Electrice', 'buc', 820.0), ('Bec far H7', 'Electrice', 'buc', 25.0),
          ('Senzor ABS', 'Electrice', 'buc', 150.0), ('Lamelă ștergător', 'Caroserie', 'set', 70.0), ('Oglindă exterioară', 'Caroserie', 'buc', 310.0),
          ('Far stânga', 'Caroserie', 'buc', 690.0), ('Stop spate', 'Caroserie', 'buc', 340.0), ('Bară protecție față', 'Caroserie', 'buc', 620.0),
          ('Ulei motor 5W30', 'Lichide', 'l', 42.0), ('Antigel concentrat G12', 'Lichide', 'l', 24.0), ('Lichid parbriz', 'Lichide', 'l', 9.0),
          ('Freon R134a', 'Lichide', 'kg', 160.0)) v(tip, grupa, um, baza)) t
 CROSS JOIN (VALUES (1, 'Dacia Logan/Sandero'), (2, 'Renault Clio/Megane'), (3, 'VW Golf/Passat'), (4, 'Skoda Octavia/Fabia'),
                    (5, 'Ford Focus/Fiesta')) f(n, fam)
 CROSS JOIN (VALUES (1, 'Bosch', 'BSH', true, false), (2, 'Mann-Filter', 'MNF', false, true), (3, 'TRW', 'TRW', true, false),
                    (4, 'Sachs', 'SCH', false, true), (5, 'Valeo', 'VAL', false, false), (6, 'NGK', 'NGK', false, false),
                    (7, 'Febi Bilstein', 'FEB', false, true), (8, 'SKF', 'SKF', false, false), (9, 'Castrol', 'CST', false, false),
                    (10, 'Mahle', 'MHL', true, true)) m(n, maker, pref, premium, eur)
 CROSS JOIN LATERAL (SELECT round((t.baza * (0.85 + 0.05 * f.n) * (0.9 + 0.03 * m.n))::numeric, 2)::double precision AS intrare) x;

-- Parts bought in euro keep their price before markup in euro too, so that a new markup moves
-- the euro sale price and, through the rate, the lei price.
UPDATE articol SET pret_fara_adaos_mon = pret_intrare_mon, rotunjire_mon = 2
 WHERE moneda = 'EUR' AND pret_intrare_mon IS NOT NULL;

-- English names of the labour operations (dictionary of one foreign language).
INSERT INTO articol_lang (articol, lang, articol_lang, um_lang)
SELECT a.articol, 'EN',
       left(replace(replace(replace(replace(replace(replace(replace(a.articol, 'Înlocuire', 'Replace'), 'Verificare', 'Check'),
            'Demontare/montare', 'Remove/refit'), 'Reglaj', 'Adjust'), 'Vopsire', 'Paint'), 'Diagnoză', 'Diagnose'), 'Îndreptare', 'Straighten'), 80),
       'hour'
  FROM articol a WHERE a.da_nu_operatie;

-- A few extra EAN codes, dealer-type discounts and work-point prices.
INSERT INTO articol_cod_ean (articol, cod_ean, detalii_cod_ean)
SELECT articol, pg_temp.demo_ean('400' || lpad((row_number() OVER (ORDER BY articol))::text, 9, '0')), 'Cod EAN producător'
  FROM articol WHERE producator = 'Bosch' AND grupa_articol = 'Filtre';
INSERT INTO articol_tip_dealer (articol, tip_dealer, proc_dealer)
SELECT articol, 'Flota', 15 FROM articol WHERE grupa_articol = 'Lichide';
INSERT INTO articol_pret_punct_lucru (articol, eu_punct_lucru, pret_vanz_lei)
SELECT articol, 'Atelier Florești', round((pret_vanz_lei * 0.95)::numeric, 2) FROM articol WHERE grupa_articol = 'Filtre';

-- Client price list of the 'client' policy customer (negotiated prices, 12% under list).
INSERT INTO partener_articol (partener, articol, cod_art_la_client, pret_la_client, curs, pret_la_client_lei, emitent, data_pret, moneda, um_la_client)
SELECT 'Transilvania Logistic SRL', a.articol, 'TL-' || a.cod_art, round((a.pret_vanz_lei * 0.88)::numeric, 2), 1,
       round((a.pret_vanz_lei * 0.88)::numeric, 2), 'ZELTO', '2025-10-01', 'Lei', a.um
  FROM articol a WHERE NOT a.da_nu_operatie AND a.articol LIKE '%(Dacia Logan/Sandero)' AND a.grupa_articol IN ('Filtre', 'Frane', 'Lichide');

-- Supplier prices (the makers' usual distributor) and a small supplier catalogue.
INSERT INTO partener_articol (partener, articol, cod_art_la_furnizor, pret_la_furnizor, curs, pret_la_furnizor_lei, emitent, data_pret, moneda, um_la_furnizor)
SELECT CASE WHEN a.moneda = 'EUR' THEN 'Autoteile Müller GmbH' ELSE (ARRAY['Inter Cars România SRL', 'Materom SRL', 'Elit România SRL'])[1 + length(a.articol) % 3] END,
       a.articol, a.cod_la_producator, coalesce(a.pret_intrare_mon, a.pret_intrare_lei), coalesce(a.curs_de_schimb, 1),
       a.pret_intrare_lei, 'ZELTO', '2025-09-01', a.moneda, a.um
  FROM articol a WHERE NOT a.da_nu_operatie AND a.articol LIKE '%(VW Golf/Passat)';

INSERT INTO catalog_pret_furn (partener, cod_art, articol, articol_romana, detaliu_articol, detaliu_articol_romana, um, grupa_articol,
                               greutate_neta, pret, discount, moneda, producator, cod_bare, tip_cod_bare)
SELECT 'Autoteile Müller GmbH', 'AM-' || lpad(n::text, 5, '0'),
       (ARRAY['Ölfilter', 'Luftfilter', 'Bremsbeläge vorne', 'Zündkerze', 'Wasserpumpe'])[1 + n % 5] || ' ' || n,
       (ARRAY['Filtru ulei', 'Filtru aer', 'Plăcuțe frână față', 'Bujie', 'Pompă apă'])[1 + n % 5] || ' Müller AM-' || lpad(n::text, 5, '0'),
       'Passend für VW/Skoda', 'Compatibil VW/Skoda', 'buc',
       (ARRAY['Filtre', 'Filtre', 'Frane', 'Electrice', 'Motor'])[1 + n % 5], 0.4 + n % 3,
       round((8 + n * 1.7)::numeric, 2), 5, 'EUR', 'Müller Teile', pg_temp.demo_ean('401' || lpad(n::text, 9, '0')), 'EAN13'
  FROM generate_series(1, 30) n;
INSERT INTO catalog_pret_furn (partener, cod_art, articol, articol_romana, um, grupa_articol, pret, discount, moneda, producator)
VALUES ('Inter Cars România SRL', 'AM-00001', 'Filtru ulei IC', 'Filtru ulei Müller AM-00001 (Inter Cars)', 'buc', 'Filtre', 60, 0, 'Lei', 'Müller Teile');

-- Two articles still filed under the top group (listed by the non-leaf group view).
INSERT INTO articol (articol, cod_art, um, grupa_articol, gr_art_contare, moneda, pret_intrare_lei, pret_fara_adaos_lei, proc_adaos,
                     pret_vanz_lei, proc_tva, emitent)
VALUES ('Set clipsuri fixare tapițerie', 'DIV001', 'set', 'Piese auto', 'Marfuri', 'Lei', 28, 28, 35, 37.80, 21, 'ZELTO'),
       ('Soluție curățat frâne 500 ml', 'DIV002', 'buc', 'Piese auto', 'Marfuri', 'Lei', 16, 16, 35, 21.60, 21, 'ZELTO');

-- Imported goods priced in dollars and pounds (repriced at new rates with the currency
-- articles in euro), car paints with their colour, a name with an apostrophe, and articles
-- withdrawn from sale.
INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, gr_articol_pret, gr_art_contare, producator, brand,
                     moneda, curs_de_schimb, pret_intrare_mon, pret_intrare_lei, pret_fara_adaos_mon, pret_fara_adaos_lei, proc_adaos,
                     pret_vanz_mon, pret_vanz_lei, proc_tva, rotunjire_lei, rotunjire_mon, cod_culoare, discontinued, data_pret, emitent)
VALUES
  ('Ulei transmisie automată ATF Dexron VI 1 l', 'IMP001', 'Import SUA', 'l', 'Lichide', 'Consumabile', 'Marfuri', 'Valvoline', NULL,
   'USD', 4.3710, 9.20, 40.21, 9.20, 40.21, 45, 13.34, 58.31, 21, 2, 2, NULL, false, '2025-09-01', 'ZELTO'),
  ('Kit reparație etrier frână față (import SUA)', 'IMP002', 'Import SUA', 'set', 'Frane', 'Piese', 'Marfuri', 'ACDelco', NULL,
   'USD', 4.3710, 31.50, 137.69, 31.50, 137.69, 35, 42.53, 185.90, 21, 2, 2, NULL, false, '2025-09-01', 'ZELTO'),
  ('Set chei tubulare 1/2" 24 piese Britool', 'IMP003', 'Import Marea Britanie', 'set', 'Piese auto', 'Piese', 'Marfuri', 'Britool', NULL,
   'GBP', 5.8320, 62.00, 361.58, 62.00, 361.58, 30, 80.60, 470.06, 21, 2, 2, NULL, false, '2025-09-01', 'ZELTO'),
  ('Vopsea auto Negru Nacré 1 l', 'VOP001', 'Bază de culoare', 'l', 'Lichide', 'Consumabile', 'Marfuri', 'Standox', NULL,
   'Lei', NULL, NULL, 180.00, NULL, 180.00, 45, NULL, 261.00, 21, 2, NULL, '000000', false, '2025-09-01', 'ZELTO'),
  ('Vopsea auto Gri Platine 1 l', 'VOP002', 'Bază de culoare', 'l', 'Lichide', 'Consumabile', 'Marfuri', 'Standox', NULL,
   'Lei', NULL, NULL, 195.00, NULL, 195.00, 45, NULL, 282.75, 21, 2, NULL, 'C0C0C0', false, '2025-09-01', 'ZELTO'),
  ('Spray contacte electrice ''Contact Cleaner'' 200 ml', 'DIV003', NULL, 'buc', 'Piese auto', 'Consumabile', 'Marfuri', 'CRC', NULL,
   'Lei', NULL, NULL, 24.00, NULL, 24.00, 45, NULL, 34.80, 21, 2, NULL, NULL, false, '2025-09-01', 'ZELTO'),
  ('Filtru ulei Bosch BSH-0011 (model vechi, retras)', 'RET001', 'Înlocuit de BSH-0011 (Dacia Logan/Sandero)', 'buc', 'Filtre', 'Piese',
   'Marfuri', 'Bosch', 'Bosch', 'Lei', NULL, NULL, 30.00, NULL, 30.00, 35, NULL, 40.50, 21, 2, NULL, NULL, true, '2023-03-01', 'ZELTO'),
  ('Bujie NGK NGK-0251 (retrasă din fabricație)', 'RET002', NULL, 'buc', 'Electrice', 'Piese', 'Marfuri', 'NGK', 'NGK',
   'Lei', NULL, NULL, 28.00, NULL, 28.00, 35, NULL, 37.80, 21, 2, NULL, NULL, true, '2022-11-15', 'ZELTO');
