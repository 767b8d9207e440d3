-- When each vehicle is due for each plan item: a table of cases on vehicles of their own,
-- seen on 01.06.2026, with the demo plan set aside.
UPDATE ruvazur.plan_revizie SET discontinued = true;
INSERT INTO grupa_articol (grupa_articol) VALUES ('T Frane');
INSERT INTO articol (articol, um, da_nu_operatie, grupa_articol) VALUES
  ('T Schimb ulei', 'ora', true, 'Mecanica'), ('T Lichid frana', 'l', false, 'T Frane');
INSERT INTO model_auto (marca, model, tip_motor, tip_caroserie, auto_gr_clasificare)
SELECT 'TMarca', m, '1.0', 'Berlina', (SELECT min(auto_gr_clasificare) FROM auto_gr_clasificare)
  FROM unnest(ARRAY['TModel1', 'TModel2']) m;
INSERT INTO fisa_auto (id_auto, marca, model, tip_motor, tip_caroserie, nr_auto, proprietar)
SELECT id, 'TMarca', CASE WHEN id = 'T6' THEN 'TModel2' ELSE 'TModel1' END, '1.0', 'Berlina', 'CJ-00-' || id,
       (SELECT min(partener) FROM partener)
  FROM unnest(ARRAY['T1', 'T2', 'T3', 'T4', 'T5', 'T6']) id;

-- Oil every 15000 km or 12 months; the same oil change for TModel2 every 30000 km or 24 months;
-- any article of the brake group every 24 months.
INSERT INTO ruvazur.plan_revizie (id_plan, denumire, articol, grupa_articol, interval_km, interval_luni, marca, model) VALUES
  (901, 'Ulei', 'T Schimb ulei', NULL, 15000, 12, NULL, NULL),
  (902, 'Ulei TModel2', 'T Schimb ulei', NULL, 30000, 24, 'TMarca', 'TModel2'),
  (903, 'Frana', NULL, 'T Frane', NULL, 24, NULL, NULL);

-- Visits: (order, vehicle, day, odometer, work done on its estimate).
CREATE TEMP TABLE t_vizita (com_int text, id_auto text, zi date, km integer, lucrari text[]);
INSERT INTO t_vizita VALUES
  -- one reading, nothing done
  ('T2a', 'T2', '2026-01-10', 50000, '{}'),
  -- the reading of 01.07.2025 is a digit off: the next one goes backwards
  ('T3a', 'T3', '2025-01-01', 10000, '{}'), ('T3b', 'T3', '2025-07-01', 20000, '{}'),
  ('T3c', 'T3', '2026-01-01', 15000, '{T Schimb ulei}'), ('T3d', 'T3', '2026-05-01', 28000, '{}'),
  -- its plate changes below
  ('T4a', 'T4', '2025-03-01', 40000, '{T Schimb ulei}'), ('T4b', 'T4', '2025-09-01', 43000, '{}'),
  -- the oil changed again early, 9000 km after the last time
  ('T5a', 'T5', '2025-06-01', 30000, '{T Schimb ulei}'), ('T5b', 'T5', '2025-09-01', 39000, '{T Schimb ulei,T Lichid frana}'),
  ('T5c', 'T5', '2026-03-01', 57000, '{}'),
  -- a TModel2: the model's own oil item wins over the general one
  ('T6a', 'T6', '2025-06-01', 20000, '{T Schimb ulei}'), ('T6b', 'T6', '2026-02-01', 30000, '{}');
INSERT INTO com_int (com_int, id_auto, km_bord, data_incep) SELECT com_int, id_auto, km, zi FROM t_vizita;
INSERT INTO doc (data_doc, tip_doc, nr_doc, com_int) SELECT zi, 'DevAuto', com_int, com_int FROM t_vizita WHERE lucrari <> '{}';
INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord) SELECT zi, 'DevAuto', com_int, km FROM t_vizita WHERE lucrari <> '{}';
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret)
SELECT v.zi, 'DevAuto', v.com_int, l.n, l.articol, 1, 100 FROM t_vizita v, unnest(v.lucrari) WITH ORDINALITY l(articol, n);

CREATE TEMP TABLE t_inainte AS SELECT * FROM ruvazur.scadente('2026-06-01') WHERE id_auto LIKE 'T_';
UPDATE fisa_auto SET nr_auto = 'CJ-99-NOU' WHERE id_auto = 'T4';

DO $$
DECLARE
  diferente text;
BEGIN
  -- T1, never seen in the shop, is due for nothing.
  WITH asteptat (id_auto, id_plan, data_scadenta, efectuat, km_pe_zi) AS (VALUES
    -- one reading: the months alone (no average yet), counted from the first visit
    ('T2', 901, date '2027-01-10', false, NULL::numeric), ('T2', 903, date '2028-01-10', false, NULL),
    -- oil at 15000 km + 15000; 84.6 km a day from the trusted readings (the twelve months
    -- 13000 km / 120 days twice, the whole 18000 km / 485 days once): 2000 km left on 01.05.2026
    ('T3', 901, date '2026-05-25', true, 84.6), ('T3', 903, date '2027-01-01', false, 84.6),
    -- the months come first; the new plate changes nothing
    ('T4', 901, date '2026-03-01', true, 16.3), ('T4', 903, date '2027-03-01', false, 16.3),
    -- from the early change (39000 km): 54000 km passed 3000 km before the reading of 01.03.2026
    ('T5', 901, date '2026-01-30', true, 98.9), ('T5', 903, date '2027-09-01', true, 98.9),
    -- 24 months from 01.06.2025 come before 50000 km at 40.8 km a day
    ('T6', 902, date '2027-06-01', true, 40.8), ('T6', 903, date '2027-06-01', false, 40.8)),
  calculat AS (SELECT id_auto, id_plan, data_scadenta, efectuat, km_pe_zi FROM ruvazur.scadente('2026-06-01')
                WHERE id_auto LIKE 'T_')
  SELECT string_agg(x, '; ') INTO diferente
    FROM (SELECT 'lipseste ' || a::text AS x FROM (SELECT * FROM asteptat EXCEPT SELECT * FROM calculat) a
          UNION ALL
          SELECT 'in plus ' || c::text FROM (SELECT * FROM calculat EXCEPT SELECT * FROM asteptat) c) d;
  IF diferente IS NOT NULL THEN
    RAISE EXCEPTION 'due dates: %', diferente;
  END IF;
  IF EXISTS (SELECT * FROM t_inainte EXCEPT SELECT * FROM ruvazur.scadente('2026-06-01') WHERE id_auto LIKE 'T_') THEN
    RAISE EXCEPTION 'a new plate changed the due dates';
  END IF;
  -- Days and kilometres left as seen on the day asked.
  IF (SELECT (zile_ramase, km_estimat, km_ramasi) FROM ruvazur.scadente('2026-06-01') WHERE id_auto = 'T3' AND id_plan = 901)
     IS DISTINCT FROM (-7, 30623, -623) THEN
    RAISE EXCEPTION 'T3 left: %', (SELECT (zile_ramase, km_estimat, km_ramasi) FROM ruvazur.scadente('2026-06-01')
                                    WHERE id_auto = 'T3' AND id_plan = 901);
  END IF;
END $$;

-- After the list was read: an oil change written for T2 on 01.05.2026 at 52000 km, and the
-- brake item shortened to 12 months.
INSERT INTO com_int (com_int, id_auto, km_bord, data_incep) VALUES ('T2b', 'T2', 52000, '2026-05-01');
INSERT INTO doc (data_doc, tip_doc, nr_doc, com_int) VALUES ('2026-05-01', 'DevAuto', 'T2b', 'T2b');
INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, km_bord) VALUES ('2026-05-01', 'DevAuto', 'T2b', 52000);
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret)
VALUES ('2026-05-01', 'DevAuto', 'T2b', 1, 'T Schimb ulei', 1, 100);
UPDATE ruvazur.plan_revizie SET interval_luni = 12 WHERE id_plan = 903;

DO $$
DECLARE
  diferente text;
BEGIN
  WITH asteptat (id_auto, id_plan, data_baza, data_scadenta, efectuat, km_pe_zi) AS (VALUES
    -- counted from the new oil change; 2000 km in 111 days make 18.0 km a day
    ('T2', 901, date '2026-05-01', date '2027-05-01', true, 18.0),
    -- the brake fluid from the first reading, now every 12 months
    ('T2', 903, date '2026-01-10', date '2027-01-10', false, 18.0),
    ('T3', 903, date '2025-01-01', date '2026-01-01', false, 84.6),
    ('T5', 903, date '2025-09-01', date '2026-09-01', true, 98.9)),
  calculat AS (SELECT id_auto, id_plan, data_baza, data_scadenta, efectuat, km_pe_zi FROM ruvazur.scadente('2026-06-01')
                WHERE (id_auto = 'T2' OR id_plan = 903) AND id_auto IN ('T2', 'T3', 'T5'))
  SELECT string_agg(x, '; ') INTO diferente
    FROM (SELECT 'lipseste ' || a::text AS x FROM (SELECT * FROM asteptat EXCEPT SELECT * FROM calculat) a
          UNION ALL
          SELECT 'in plus ' || c::text FROM (SELECT * FROM calculat EXCEPT SELECT * FROM asteptat) c) d;
  IF diferente IS NOT NULL THEN
    RAISE EXCEPTION 'due dates after a new document and a plan change: %', diferente;
  END IF;
END $$;
