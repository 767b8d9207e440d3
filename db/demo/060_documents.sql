-- Demo documents: insurer tariffs, stock receipts in M1 and M2, 60 service orders with
-- their lists, estimates for 58 of them, vouchers, invoices and collections issued through
-- the database routines.

-- Insurer tariffs per operation group and labour-price group (lei per hour).
INSERT INTO tarif_asigurator (asigurator, tip_operatie, gr_pret_manopera_service, tarif_lei, tarif_mon, moneda, data_tarif_lei)
SELECT a.asig, g.grupa, l.grp, round((g.baza * a.f * l.f)::numeric, 0), round((g.baza * a.f * l.f / 5.085)::numeric, 2), 'EUR', '2025-09-01'
  FROM (VALUES ('Allianz-Țiriac Asigurări SA', 1.00), ('Groupama Asigurări SA', 0.95), ('Omniasig VIG', 0.92)) a(asig, f),
       (VALUES ('Mecanica', 170), ('Electrica', 185), ('Tinichigerie', 180), ('Vopsitorie', 195), ('Diagnoza', 150)) g(grupa, baza),
       (VALUES ('Autoturisme mici', 1.00), ('Autoturisme medii', 1.15), ('SUV / Utilitare', 1.30)) l(grp, f);

-- Receipts: 30 in M1, 10 in M2, from the Romanian suppliers.
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, magazie_dest,
                 data_emitere, data_scadenta, obs_txt, da_nu_contare, data_stoc, jurnal)
SELECT current_date - 160 + i * 3, 'NIR', i::text, 'ZELTO', 'ZELTO', 'Lei', 1,
       (SELECT partener FROM partener WHERE da_nu_furnizor AND tara = 'RO' ORDER BY partener OFFSET i % 10 LIMIT 1),
       CASE WHEN i <= 30 THEN 'Sediu Cluj' ELSE 'Atelier Florești' END, CASE WHEN i <= 30 THEN 'M1' ELSE 'M2' END,
       (current_date - 160 + i * 3)::timestamp + interval '10 hours', current_date - 130 + i * 3,
       'Recepție marfă factura furnizor ' || (7000 + i * 13)::text, true, (current_date - 160 + i * 3)::timestamp, 'JC'
  FROM generate_series(1, 40) i;
UPDATE serie_doc SET nr_curent = 40 WHERE tip_doc = 'NIR' AND magazie = '';

WITH piese AS (SELECT row_number() OVER (ORDER BY articol) AS j, articol, um, pret_intrare_lei
                 FROM articol WHERE NOT da_nu_operatie)
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, cant_sold)
SELECT d.data_doc, 'NIR', d.nr_doc, row_number() OVER (PARTITION BY d.nr_doc ORDER BY p.articol), p.articol, p.um,
       q.cant, p.pret_intrare_lei, q.cant
  FROM piese p
  CROSS JOIN LATERAL (SELECT CASE WHEN p.um IN ('l', 'kg') THEN 10 + p.j % 21 ELSE 2 + p.j % 9 END::double precision AS cant) q
  JOIN doc d ON d.tip_doc = 'NIR'
            AND ((p.j % 4 <> 0 AND d.nr_doc = ((p.j % 30) + 1)::text) OR (p.j % 5 = 0 AND d.nr_doc = (31 + p.j % 10)::text));

-- Service orders 10001..10060; the last fifteen (and 10003) are still open.
INSERT INTO com_int (com_int, den_comanda, partener, id_auto, km_bord, da_nu_returnare_piese_inlocuite, data_incep, data_sf,
                     data_sf_estimata, data_emitere, eu_punct_lucru, loc, moneda, gr_com_int, emitent_com_int, nr_ore_manopera)
SELECT (10000 + k)::text, 'Reparație ' || f.marca || ' ' || f.model || ' ' || f.nr_auto, f.proprietar, f.id_auto,
       20000 + (k * 23117) % 180000, k % 4 = 0, current_date - 120 + 2 * k,
       CASE WHEN k > 45 OR k = 3 THEN NULL ELSE current_date - 118 + 2 * k END,
       current_date - 118 + 2 * k, current_date - 117 + 2 * k, 'Sediu Cluj', 'Receptie', 'Lei',
       CASE WHEN k % 17 = 0 THEN 'Garantie' ELSE 'Service' END, CASE WHEN k % 2 = 0 THEN 'ZELTO' ELSE 'JOHN' END, NULL
  FROM generate_series(1, 60) k
  JOIN (SELECT row_number() OVER (ORDER BY id_auto) AS n, * FROM fisa_auto) f ON f.n = (k * 7) % (SELECT count(*) FROM fisa_auto) + 1;

INSERT INTO cisa_lucrare_solicitata (com_int, scv, lucrare_service, obs)
SELECT c.com_int, s, (SELECT lucrare_service FROM lucrare_service WHERE NOT discontinued ORDER BY lucrare_service
                       OFFSET (c.k * 3 + s * 5) % 20 LIMIT 1),
       CASE WHEN s = 1 THEN 'Reclamat de client la recepție' END
  FROM (SELECT com_int, com_int::int - 10000 AS k FROM com_int) c, generate_series(1, 2) s
 WHERE s = 1 OR c.k % 2 = 0;
INSERT INTO cisa_lucrare_recomandata (com_int, scv, lucrare_service, obs, da_nu_acceptata)
SELECT c.com_int, 1, (SELECT lucrare_service FROM lucrare_service WHERE NOT discontinued ORDER BY lucrare_service
                       OFFSET (c.k * 7) % 20 LIMIT 1), 'Recomandat de mecanic', c.k % 2 = 0
  FROM (SELECT com_int, com_int::int - 10000 AS k FROM com_int) c WHERE c.k % 3 = 0;
INSERT INTO cisa_piese_client (com_int, scv, articol, cant_n, obs)
SELECT c.com_int, 1, (SELECT articol FROM articol WHERE grupa_articol = 'Lichide' ORDER BY articol OFFSET c.k LIMIT 1), 4,
       'Adus de client, sigilat'
  FROM (SELECT com_int, com_int::int - 10000 AS k FROM com_int) c WHERE c.k % 10 = 0;

-- Estimates: one per order except the two newest, numbered with the order code.
INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, titular_contract, com_int, loc,
                 eu_punct_lucru, magazie_sursa, data_scadenta, data_emitere, obs_txt, banca_eu, cont_banca_eu,
                 da_nu_jurnal_tva, da_nu_nevoi_firma, da_nu_dvi, da_nu_contare, data_inchidere)
SELECT c.data_incep, 'DevAuto', c.com_int, c.emitent_com_int, c.emitent_com_int, 'Lei', 1, c.partener,
       (SELECT pc.persoana_contact FROM partener_contact pc WHERE pc.partener = c.partener ORDER BY pc.scv LIMIT 1),
       c.com_int, 'Receptie', 'Sediu Cluj', CASE WHEN k % 6 = 0 THEN 'M2' ELSE 'M1' END, c.data_incep + 15,
       c.data_incep::timestamp + interval '9 hours', CASE WHEN k % 5 = 0 THEN 'Client informat telefonic' END,
       'Banca Transilvania', 'RO49BTRL01301202925689XX', false, false, false, true, c.data_sf
  FROM (SELECT *, com_int::int - 10000 AS k FROM com_int) c WHERE c.k <= 58;
UPDATE serie_doc SET nr_curent = 10060 WHERE tip_doc = 'DevAuto' AND magazie = '';

INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord, asigurator, nr_dosar_asig, data_dosar_asig, inspector_daune,
                         data_incep_gar, nr_luni_gar_mat, nr_luni_gar_manop)
SELECT d.data_doc, d.tip_doc, d.nr_doc, c.km_bord,
       CASE WHEN k % 3 = 0 THEN (ARRAY['Allianz-Țiriac Asigurări SA', 'Groupama Asigurări SA', 'Omniasig VIG'])[1 + (k / 3) % 3] END,
       CASE WHEN k % 3 = 0 THEN 'CJ' || (250000 + k * 97)::text END, CASE WHEN k % 3 = 0 THEN d.data_doc - 2 END,
       CASE WHEN k % 3 = 0 THEN (ARRAY['Ilieș Sorin', 'Cozma Raluca', 'Nagy Ilona'])[1 + (k / 3) % 3] END,
       d.data_doc + 2, 24, 6
  FROM (SELECT *, nr_doc::int - 10000 AS k FROM doc WHERE tip_doc = 'DevAuto') d JOIN com_int c ON c.com_int = d.com_int;

-- Material lines: parts in stock in the estimate's warehouse.
WITH piese AS (SELECT row_number() OVER (ORDER BY articol) AS j, * FROM articol WHERE NOT da_nu_operatie)
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, detaliu_articol, um, cant, pret, pret_vanz_lei_initial,
                     pret_fara_adaos_lei_init, proc_discount_init)
SELECT d.data_doc, d.tip_doc, d.nr_doc, s, p.articol, p.detaliu_articol, p.um,
       CASE WHEN p.um IN ('l', 'kg') THEN 4 WHEN s = 1 AND d.k % 2 = 0 THEN 2 ELSE 1 END,
       coalesce(pa.pret_la_client_lei, p.pret_vanz_lei), coalesce(pa.pret_la_client_lei, p.pret_vanz_lei), p.pret_fara_adaos_lei, 0
  FROM (SELECT *, nr_doc::int - 10000 AS k FROM doc WHERE tip_doc = 'DevAuto') d
  CROSS JOIN generate_series(1, 5) s
  JOIN piese p ON p.j = CASE WHEN d.magazie_sursa = 'M2' THEN (((d.k * 13 + s * 7) % 400) + 1) * 5
                             ELSE (d.k * 131 + s * 577) % 1999 + 1 + CASE WHEN ((d.k * 131 + s * 577) % 1999 + 1) % 4 = 0 THEN 1 ELSE 0 END END
  LEFT JOIN partener_articol pa ON pa.partener = d.partener AND pa.articol = p.articol
 WHERE s <= 2 + d.k % 4;

-- Labour lines: the operation's standard time at the insurer's tariff for the car's
-- labour-price group, or at the operation's list price when there is no insurer.
WITH op AS (SELECT row_number() OVER (ORDER BY articol) AS j, * FROM articol WHERE da_nu_operatie)
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial, loc, nr_obiect)
SELECT d.data_doc, d.tip_doc, d.nr_doc, 10 + s, o.articol, o.um, o.timp_unitar,
       coalesce(t.tarif_lei, o.pret_vanz_lei), o.pret_vanz_lei,
       CASE o.grupa_articol WHEN 'Tinichigerie' THEN 'Atelier Tinichigerie' WHEN 'Vopsitorie' THEN 'Vopsitorie' ELSE 'Atelier Mecanica' END,
       CASE o.grupa_articol WHEN 'Tinichigerie' THEN 'Echipa 3' WHEN 'Vopsitorie' THEN 'Echipa 4'
                            ELSE CASE WHEN d.k % 2 = 0 THEN 'Echipa 1' ELSE 'Echipa 2' END END
  FROM (SELECT *, nr_doc::int - 10000 AS k FROM doc WHERE tip_doc = 'DevAuto') d
  JOIN doc_devauto dv ON dv.data_doc = d.data_doc AND dv.tip_doc = d.tip_doc AND dv.nr_doc = d.nr_doc
  JOIN com_int c ON c.com_int = d.com_int
  JOIN fisa_auto f ON f.id_auto = c.id_auto
  JOIN model_auto m ON (m.marca, m.model, m.tip_motor, m.tip_caroserie) = (f.marca, f.model, f.tip_motor, f.tip_caroserie)
  CROSS JOIN generate_series(1, 3) s
  JOIN op o ON o.j = (d.k * 37 + s * 61) % 200 + 1
  LEFT JOIN tarif_asigurator t ON t.asigurator = dv.asigurator AND t.tip_operatie = o.grupa_articol
                              AND t.gr_pret_manopera_service = m.gr_pret_manopera_service
 WHERE s <= 1 + d.k % 3;

-- Labour splits of the first ten estimates: the whole line to its crew.
INSERT INTO doc_poz_det_postc (data_doc, tip_doc, nr_doc, scv, scv_det, proc, val_mon, nr_obiect, com_int, loc, gr_chelt_ven_postc)
SELECT p.data_doc, p.tip_doc, p.nr_doc, p.scv, 1, 100, round(cast(p.cant * p.pret AS numeric), 2), p.nr_obiect, d.com_int, p.loc,
       'Venituri manopera'
  FROM doc_poz p JOIN doc d USING (data_doc, tip_doc, nr_doc) JOIN articol a ON a.articol = p.articol
 WHERE p.tip_doc = 'DevAuto' AND a.da_nu_operatie AND p.nr_doc::int <= 10010;

-- Follow-up documents of the closed orders, issued through the routines: vouchers for the
-- even orders up to 10040, invoices for those and for every fifth; collections for some.
DO $$
DECLARE
  e record;
  nr text;
  inv text;
BEGIN
  FOR e IN SELECT d.*, d.nr_doc::int - 10000 AS k, c.id_auto FROM doc d JOIN com_int c ON c.com_int = d.com_int
            WHERE d.tip_doc = 'DevAuto' AND d.nr_doc::int <= 10040 ORDER BY d.data_doc, d.nr_doc LOOP
    IF e.k % 2 = 0 THEN
      SELECT o_gen_calc_nr_doc INTO nr
        FROM (SELECT cast(vser_nr_doc AS varchar(15)) AS o_gen_calc_nr_doc
                FROM o_gen_calc_nr_doc('BC', e.emitent, e.magazie_sursa, e.data_doc)) x;
      PERFORM o_gen_generare_BC(e.data_doc, 'BC', nr, e.magazie_sursa, e.emitent, e.emitent, e.com_int, e.loc,
                                e.eu_punct_lucru, e.data_doc, 'DevAuto', e.nr_doc, false);
    END IF;
    IF e.k % 2 = 0 OR e.k % 5 = 0 THEN
      SELECT vser_nr_doc INTO inv FROM o_gen_calc_nr_doc('FactCI', e.emitent, '', e.data_doc);
      PERFORM o_gen_generare_fact_deviz_atasat(e.data_doc + 1, 'FactCI', inv, e.partener, e.emitent, e.emitent, e.com_int,
                                               e.loc, e.id_auto, e.eu_punct_lucru, e.data_doc, 'DevAuto', e.nr_doc);
      IF e.k % 4 = 0 OR e.k % 10 = 0 THEN
        SELECT vser_nr_doc INTO nr FROM o_gen_calc_nr_doc(CASE WHEN e.k % 4 = 0 THEN 'ChitCI' ELSE 'ExtrCI' END, e.emitent, '', e.data_doc);
        INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, eu_punct_lucru,
                         data_emitere, val_mon, val_mon_marfa, data_doc_baza, tip_doc_baza, nr_doc_baza, obs_txt, casa)
        SELECT f.data_doc + 3, CASE WHEN e.k % 4 = 0 THEN 'ChitCI' ELSE 'ExtrCI' END, nr, e.emitent, e.emitent, 'Lei', 1,
               f.partener, f.com_int, f.eu_punct_lucru, (f.data_doc + 3)::timestamp,
               CASE WHEN e.k % 4 = 0 THEN f.val_mon ELSE round((f.val_mon / 2)::numeric, 2)::double precision END,
               CASE WHEN e.k % 4 = 0 THEN f.val_mon ELSE round((f.val_mon / 2)::numeric, 2)::double precision END,
               f.data_doc, f.tip_doc, f.nr_doc, 'Încasare factura ' || f.nr_doc,
               CASE WHEN e.k % 4 = 0 THEN 'Casa Sediu Cluj' END
          FROM doc f WHERE f.data_doc = e.data_doc + 1 AND f.tip_doc = 'FactCI' AND f.nr_doc = inv;
      END IF;
    END IF;
  END LOOP;
END $$;

-- The shop's own internal orders beside the service orders: overheads with a parent order,
-- tools, and staff trips whose destinations were typed in several spellings (the destination
-- correction puts them right). A trip carries its booking to-do list.
INSERT INTO gr_com_int (gr_com_int, discontinued) VALUES ('Regie', false), ('Deplasari', false), ('Deplasare', false), ('Vechi', true);
INSERT INTO com_int (com_int, den_comanda, data_incep, data_sf, data_emitere, com_int_sup, gr_com_int, tip_com_int,
                     eu_punct_lucru, loc, moneda, tip_centru_cost, da_nu_regie, val_comanda, emitent_com_int,
                     tara_plecare, oras_plecare, aeroport_plecare, tara_destinatie, oras_destinatie,
                     aeroport_destinatie, to_do_list_mod_transport, nume_hotel, da_nu_returnare_piese_inlocuite,
                     discontinued)
VALUES
  ('REGIE-2026', 'Regie generală 2026', '2026-01-01', '2026-12-31', '2026-01-05', NULL, 'Regie', 'Regie',
   'Sediu Cluj', 'Receptie', 'Lei', 'Regie', true, 180000, 'ZELTO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, false),
  ('REGIE-UTIL', 'Utilități atelier Florești', '2026-01-01', '2026-12-31', '2026-01-05', 'REGIE-2026', 'Regie', 'Regie',
   'Atelier Florești', 'Vopsitorie', 'Lei', 'Regie', true, 36000, 'MIHAI', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, false),
  ('REGIE-2025', 'Regie generală 2025', '2025-01-01', '2025-12-31', '2025-01-06', NULL, 'Regie', 'Regie',
   'Sediu Cluj', 'Receptie', 'Lei', 'Regie', true, 165000, 'ZELTO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, false),
  ('SDV-2026', 'Scule și dispozitive atelier', '2026-03-01', '2026-10-15', '2026-03-01', NULL, 'Intern', 'Investitie',
   'Atelier Florești', 'Vopsitorie', 'Lei', 'Productie', false, 24500, 'MIHAI', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, false),
  ('INSTR-BOSCH', 'Instruire diagnoză Bosch', '2027-02-08', '2027-02-12', '2026-11-20', NULL, 'Deplasari', 'Deplasare',
   'Sediu Cluj', 'Receptie', 'EUR', 'Regie', false, 2400, 'ZELTO', 'Romania', 'Cluj-Napoca', 'CLJ', 'Germania', 'Karlsruhe',
   'FKB', 'Avion', 'Hotel am Schloss', true, false),
  ('INSTR-VAG', 'Curs sisteme VAG', '2027-03-15', '2027-03-19', '2026-12-01', NULL, 'Deplasari', 'Deplasare',
   'Atelier Florești', 'Vopsitorie', 'EUR', 'Regie', false, 1900, 'MIHAI', 'Romania', 'Cluj-Napoca', 'CLJ', 'germania',
   'Wolfsburg', 'HAJ', 'Avion', 'Global Inn', true, false),
  ('TARG-AUTO', 'Târg Automechanika', '2026-09-08', '2026-09-12', '2026-06-10', NULL, 'Deplasari', 'Deplasare',
   'Sediu Cluj', 'Receptie', 'EUR', 'Regie', false, 3100, 'ZELTO', 'Romania', 'Cluj-Napoca', 'CLJ', 'Germania',
   'Frankfurt', 'FRA', 'Avion', 'Maritim', true, false),
  ('VIZITA-HU', 'Vizită furnizor piese', '2027-01-20', '2027-01-21', '2026-12-05', NULL, 'Deplasare', 'Deplasare',
   'Sediu Cluj', 'Receptie', 'Lei', 'Regie', false, 800, 'JOHN', 'Romania', 'Cluj-Napoca', NULL, 'Ungaria', 'Budapest',
   NULL, 'Autoturism', NULL, true, false),
  ('CONF-HU', 'Conferință service independent', '2027-04-02', '2027-04-03', '2026-12-10', NULL, 'Deplasari', 'Deplasare',
   'Sediu Cluj', 'Receptie', 'Lei', 'Regie', false, 1200, 'ZELTO', 'Romania', 'Cluj-Napoca', NULL, 'Ungaria', 'Budapesta',
   NULL, 'Autocar', 'Hotel Astoria', true, false),
  ('ARHIVA-2020', 'Comenzi interne arhivate 2020', '2020-01-01', '2020-12-31', '2020-01-02', NULL, 'Vechi', 'Regie',
   'Sediu Cluj', 'Receptie', 'Lei', 'Regie', true, 0, 'ZELTO', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, false, true);

INSERT INTO to_do_list_ag_turism_rezervare (com_int, operatie, data_limita_rezolvare, data_rezolvare, agent_rezolvat, obs)
VALUES ('INSTR-BOSCH', 'Confirmare rezervare', '2027-01-09', '2026-11-25 11:20', 'ZELTO', 'Confirmat de Bosch Training Center'),
       ('INSTR-BOSCH', 'Emitere bilete', '2027-02-01', NULL, NULL, 'Zbor CLJ-FKB, 2 persoane'),
       ('INSTR-VAG', 'Confirmare rezervare', '2027-02-13', NULL, NULL, NULL);
