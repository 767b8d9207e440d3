-- Demo history: the earlier visits of the vehicles serviced lately, about once a year over
-- the last years, each an order with its estimate (labour and parts), so that a vehicle's
-- history, its odometer and its coming services look like a real shop's. FA00003's card
-- carries one reading typed with a digit too many.

-- Two operations the service plans name.
INSERT INTO articol (articol, cod_art, um, grupa_articol, gr_articol_pret, gr_chelt_ven_postc, gr_art_contare, da_nu_stocabil,
                     da_nu_operatie, apare_furn, apare_client, moneda, pret_vanz_lei, pret_fara_adaos_lei, proc_tva,
                     timp_unitar, conts_venit, conta_venit, data_pret, emitent, data_ins)
VALUES ('Înlocuire lichid frână', 'OP0201', 'ora', 'Mecanica', 'Manopera', 'Venituri manopera', 'Servicii', false, true,
        false, false, 'Lei', 180, 180, 21, 0.8, '704', '704', '2025-09-01', 'ZELTO', '2021-03-01'),
       ('Înlocuire lichid răcire', 'OP0202', 'ora', 'Mecanica', 'Manopera', 'Venituri manopera', 'Servicii', false, true,
        false, false, 'Lei', 180, 180, 21, 1.0, '704', '704', '2025-09-01', 'ZELTO', '2021-03-01');

-- Visits: n-th vehicle serviced lately, i-th visit back; each vehicle runs its own kilometres a day.
CREATE TEMP TABLE demo_vizita AS
SELECT v.id_auto, v.proprietar, v.n, i,
       '9' || lpad((v.n * 10 + i)::text, 3, '0') AS com_int,
       v.data_incep - (i * 330 + (v.n * 17) % 60) AS data_incep,
       v.km_bord - (20 + (v.n * 13) % 50) * (i * 330 + (v.n * 17) % 60)
         + CASE WHEN v.id_auto = 'FA00003' AND i = 2 THEN 90000 ELSE 0 END AS km_bord,
       CASE WHEN v.n % 3 = 0 THEN 'Atelier Florești' ELSE 'Sediu Cluj' END AS eu_punct_lucru
  FROM (SELECT cast(row_number() OVER (ORDER BY c.com_int) AS integer) AS n, c.id_auto, c.km_bord, c.data_incep, f.proprietar
          FROM com_int c JOIN fisa_auto f ON f.id_auto = c.id_auto
         WHERE c.com_int BETWEEN '10001' AND '10060' AND c.km_bord IS NOT NULL) v
 CROSS JOIN generate_series(1, 4) i
 WHERE i <= 1 + v.n % 4;
DELETE FROM demo_vizita WHERE km_bord < 3000;

INSERT INTO com_int (com_int, den_comanda, partener, id_auto, km_bord, da_nu_returnare_piese_inlocuite, data_incep, data_sf,
                     data_sf_estimata, data_emitere, eu_punct_lucru, loc, moneda, gr_com_int, emitent_com_int)
SELECT v.com_int, 'Revizie ' || f.marca || ' ' || f.model || ' ' || f.nr_auto, v.proprietar, v.id_auto, v.km_bord, false,
       v.data_incep, v.data_incep + 1, v.data_incep + 1, v.data_incep, v.eu_punct_lucru, 'Receptie', 'Lei', 'Service',
       CASE WHEN v.n % 2 = 0 THEN 'ZELTO' ELSE 'JOHN' END
  FROM demo_vizita v JOIN fisa_auto f ON f.id_auto = v.id_auto;

INSERT INTO cisa_lucrare_solicitata (com_int, scv, lucrare_service, obs)
SELECT v.com_int, 1, CASE WHEN v.i % 2 = 1 THEN 'Revizie periodică' ELSE 'Schimb ulei și filtre' END, NULL
  FROM demo_vizita v;

INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, com_int, loc, eu_punct_lucru,
                 magazie_sursa, data_scadenta, data_emitere, banca_eu, cont_banca_eu, da_nu_contare, data_inchidere)
SELECT v.data_incep, 'DevAuto', v.com_int, 'ZELTO', 'ZELTO', 'Lei', 1, v.proprietar, v.com_int, 'Receptie', v.eu_punct_lucru,
       'M1', v.data_incep + 15, v.data_incep::timestamp + interval '9 hours', 'Banca Transilvania', 'RO49BTRL01301202925689XX',
       true, v.data_incep + 1
  FROM demo_vizita v;
INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord, data_incep_gar, nr_luni_gar_mat, nr_luni_gar_manop)
SELECT v.data_incep, 'DevAuto', v.com_int, v.km_bord, v.data_incep + 1, 24, 6 FROM demo_vizita v;

-- Labour: the oil change on every visit, the rest by turns (air filter every other visit,
-- brake fluid and the pre-inspection check every second, the timing belt on the fourth back,
-- the air conditioning checked on the last visit, fuel filter, plugs and brake pads now and then).
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial, loc, nr_obiect)
SELECT v.data_incep, 'DevAuto', v.com_int, 10 + o.k, a.articol, a.um, a.timp_unitar, a.pret_vanz_lei, a.pret_vanz_lei,
       'Atelier Mecanica', CASE WHEN v.n % 2 = 0 THEN 'Echipa 1' ELSE 'Echipa 2' END
  FROM demo_vizita v
  JOIN (VALUES (1, 'Înlocuire filtru ulei și ulei motor'), (2, 'Înlocuire filtru aer'), (3, 'Înlocuire lichid frână'),
               (4, 'Diagnoză pre-ITP'), (5, 'Înlocuire kit distribuție'), (6, 'Verificare plăcuțe frână față'),
               (7, 'Verificare instalație climatizare'), (8, 'Înlocuire filtru combustibil'), (9, 'Înlocuire bujii'),
               (10, 'Înlocuire plăcuțe frână față')) o(k, op)
    ON o.k = 1 OR (o.k = 2 AND v.i % 2 = 1) OR (o.k IN (3, 4) AND v.i % 2 = 0) OR (o.k = 5 AND v.i = 4)
       OR (o.k = 6 AND (v.n + v.i) % 3 = 0) OR (o.k = 7 AND v.i = 1) OR (o.k IN (8, 9) AND v.i = 2)
       OR (o.k = 10 AND v.i = 1 AND v.n % 2 = 0)
  JOIN articol a ON a.articol = o.op;

-- Parts: oil filter and oil always, an air filter with the air-filter job, a timing-belt kit with its job.
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, detaliu_articol, um, cant, pret, pret_vanz_lei_initial,
                     pret_fara_adaos_lei_init, proc_discount_init)
SELECT v.data_incep, 'DevAuto', v.com_int, p.k, a.articol, a.detaliu_articol, a.um,
       CASE WHEN a.um = 'l' THEN 4.5 ELSE 1 END, a.pret_vanz_lei, a.pret_vanz_lei, a.pret_fara_adaos_lei, 0
  FROM demo_vizita v
  JOIN (VALUES (1, 'Filtru ulei %'), (2, 'Ulei motor 5W30 %'), (3, 'Filtru aer %'), (4, 'Kit distribuție %')) p(k, tip)
    ON p.k IN (1, 2) OR (p.k = 3 AND v.i % 2 = 1) OR (p.k = 4 AND v.i = 4)
  CROSS JOIN LATERAL (SELECT * FROM articol x WHERE x.articol LIKE p.tip AND NOT x.da_nu_operatie
                       ORDER BY x.articol OFFSET v.n % 10 LIMIT 1) a;

DROP TABLE demo_vizita;
