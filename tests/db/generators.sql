-- Consumption voucher and client invoice generated from an estimate: contents, stock
-- effects, header values, and bad calls that must write nothing.
INSERT INTO articol (articol, um, da_nu_stocabil, da_nu_operatie, pret_vanz_lei, pret_intrare_lei, proc_tva)
VALUES ('T Filtru', 'buc', true, false, 25, 10, 21), ('T Amortizor', 'buc', true, false, 80, 50, 21),
       ('T Montaj', 'ora', false, true, 180, NULL, 21);
INSERT INTO doc (data_doc, tip_doc, nr_doc, magazie_dest, partener) VALUES
  (date '2026-01-10', 'NIR', 'T1', 'M1', 'Materom SRL'), (date '2026-01-20', 'NIR', 'T2', 'M1', 'Materom SRL');
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret) VALUES
  (date '2026-01-10', 'NIR', 'T1', 1, 'T Filtru', 3, 10),
  (date '2026-01-20', 'NIR', 'T2', 1, 'T Filtru', 5, 16),
  (date '2026-01-20', 'NIR', 'T2', 2, 'T Amortizor', 1, 50);
INSERT INTO doc (data_doc, tip_doc, nr_doc, partener, com_int, loc, eu_punct_lucru, magazie_sursa, emitent, operator)
VALUES (date '2026-02-01', 'DevAuto', 'T-DEV', 'Transilvania Logistic SRL', '10001', 'Receptie', 'Sediu Cluj', 'M1', 'ZELTO', 'ZELTO'),
       (date '2026-02-01', 'DevAuto', 'T-MANOP', 'Transilvania Logistic SRL', '10001', 'Receptie', 'Sediu Cluj', 'M1', 'ZELTO', 'ZELTO');
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, loc, nr_obiect) VALUES
  (date '2026-02-01', 'DevAuto', 'T-DEV', 1, 'T Filtru', 'buc', 4, 25, NULL, NULL),
  (date '2026-02-01', 'DevAuto', 'T-DEV', 2, 'T Montaj', 'ora', 1.5, 180, 'Atelier Mecanica', 'Echipa 1'),
  (date '2026-02-01', 'DevAuto', 'T-DEV', 3, 'T Amortizor', 'buc', 2, 80, NULL, NULL),
  (date '2026-02-01', 'DevAuto', 'T-MANOP', 1, 'T Montaj', 'ora', 2, 180, 'Atelier Mecanica', 'Echipa 1');

CREATE FUNCTION pg_temp.stoc(p text) RETURNS double precision LANGUAGE sql AS
  $$ SELECT coalesce((SELECT cant_sold FROM view_stoc_curent_ma WHERE magazie_sursa = 'M1' AND articol = p), 0) $$;
CREATE FUNCTION pg_temp.amprenta() RETURNS text LANGUAGE sql AS
  $$ SELECT (SELECT count(*) FROM doc)::text || '/' || (SELECT count(*) FROM doc_poz)::text || '/' ||
            (SELECT sum(cant_sold) FROM doc_poz)::text || '/' || (SELECT sum(nr_curent) FROM serie_doc)::text $$;

-- The estimate's header values come from its lines (VAT included on an estimate).
DO $$
BEGIN
  IF (SELECT (val_mon_marfa, val_mon_tva, val_mon) FROM doc WHERE nr_doc = 'T-DEV')
     IS DISTINCT FROM (530::float8, 111.30::float8, 641.30::float8) THEN
    RAISE EXCEPTION 'estimate values %', (SELECT (val_mon_marfa, val_mon_tva, val_mon) FROM doc WHERE nr_doc = 'T-DEV');
  END IF;
  IF (pg_temp.stoc('T Filtru'), pg_temp.stoc('T Amortizor')) IS DISTINCT FROM (8::float8, 1::float8) THEN
    RAISE EXCEPTION 'stock before the voucher';
  END IF;
END $$;

-- Strict stock operation refuses the missing shock absorber and writes nothing.
DO $$
DECLARE
  a text := pg_temp.amprenta();
BEGIN
  BEGIN
    PERFORM o_gen_generare_BC(date '2026-02-01', 'BC', 'T-BC0', 'M1', 'ZELTO', 'ZELTO', '10001', 'Receptie', 'Sediu Cluj',
                              date '2026-02-01', 'DevAuto', 'T-DEV', true);
    RAISE EXCEPTION 'strict voucher without stock was written' USING ERRCODE = 'TE001';
  EXCEPTION WHEN check_violation THEN
    IF position('T Amortizor' IN SQLERRM) = 0 THEN RAISE EXCEPTION 'message does not name the article: %', SQLERRM; END IF;
  END;
  IF pg_temp.amprenta() <> a THEN RAISE EXCEPTION 'refused voucher left traces'; END IF;
END $$;

-- The voucher: materials only, FIFO cost, stock taken out, the shortage kept on its line.
DO $$
DECLARE
  n integer;
BEGIN
  SELECT o_gen_generare_BC INTO n FROM o_gen_generare_BC(date '2026-02-01', 'BC', 'T-BC1', 'M1', 'ZELTO', 'JOHN', '10002', 'Atelier Mecanica',
                                                         'Sediu Cluj', date '2026-02-01', 'DevAuto', 'T-DEV', false);
  IF n <> 2 THEN RAISE EXCEPTION 'voucher lines: %', n; END IF;
  IF (SELECT (magazie_sursa, data_doc_baza, tip_doc_baza, nr_doc_baza, com_int, loc, emitent, operator, partener, val_mon_marfa, val_mon)
        FROM doc WHERE tip_doc = 'BC' AND nr_doc = 'T-BC1')
     IS DISTINCT FROM ('M1'::varchar, date '2026-02-01', 'DevAuto'::varchar, 'T-DEV'::varchar, '10002'::varchar, 'Atelier Mecanica'::varchar,
                       'ZELTO'::varchar, 'JOHN'::varchar, 'Transilvania Logistic SRL'::varchar, 146::float8, 146::float8) THEN
    RAISE EXCEPTION 'voucher header %', (SELECT row(d.*) FROM doc d WHERE tip_doc = 'BC' AND nr_doc = 'T-BC1');
  END IF;
  IF EXISTS (SELECT scv, articol, cant, pret, cant_sold FROM doc_poz WHERE tip_doc = 'BC' AND nr_doc = 'T-BC1'
             EXCEPT SELECT * FROM (VALUES (1, 'T Filtru', 4::float8, 11.5::float8, 0::float8),
                                          (2, 'T Amortizor', 2::float8, 50::float8, 1::float8)) v(a, b, c, d, e)) THEN
    RAISE EXCEPTION 'voucher lines wrong';
  END IF;
  IF (SELECT (cant_sold) FROM doc_poz WHERE nr_doc = 'T1') <> 0 OR (SELECT cant_sold FROM doc_poz WHERE nr_doc = 'T2' AND scv = 1) <> 4 THEN
    RAISE EXCEPTION 'the oldest receipt was not used first';
  END IF;
  IF (pg_temp.stoc('T Filtru'), pg_temp.stoc('T Amortizor')) IS DISTINCT FROM (4::float8, -1::float8) THEN
    RAISE EXCEPTION 'stock after the voucher: %, %', pg_temp.stoc('T Filtru'), pg_temp.stoc('T Amortizor');
  END IF;
  IF (SELECT pret FROM view_stoc_curent_ma WHERE magazie_sursa = 'M1' AND articol = 'T Filtru') <> 16 THEN
    RAISE EXCEPTION 'stock price of the remaining lot';
  END IF;
END $$;

-- The invoice: every line, VAT, values with VAT, due date from the partner's term; no stock move.
DO $$
BEGIN
  PERFORM o_gen_generare_fact_deviz_atasat(date '2026-02-03', 'FactCI', 'T-F1', 'Transilvania Logistic SRL', 'ZELTO', 'ZELTO',
                                           '10001', 'Receptie', (SELECT id_auto FROM com_int WHERE com_int = '10001'), 'Sediu Cluj',
                                           date '2026-02-01', 'DevAuto', 'T-DEV');
  IF (SELECT (val_mon_marfa, val_mon_tva, val_mon, data_scadenta, nr_doc_baza, magazie_sursa)
        FROM doc WHERE tip_doc = 'FactCI' AND nr_doc = 'T-F1')
     IS DISTINCT FROM (530::float8, 111.30::float8, 641.30::float8, date '2026-03-05', 'T-DEV'::varchar, NULL::varchar) THEN
    RAISE EXCEPTION 'invoice header %', (SELECT row(d.*) FROM doc d WHERE tip_doc = 'FactCI' AND nr_doc = 'T-F1');
  END IF;
  IF (SELECT string_agg(articol || ':' || cant || 'x' || pret, ' ' ORDER BY scv) FROM doc_poz WHERE nr_doc = 'T-F1')
     <> 'T Filtru:4x25 T Amortizor:2x80 T Montaj:1.5x180' THEN
    RAISE EXCEPTION 'invoice lines %', (SELECT string_agg(articol || ':' || cant || 'x' || pret, ' ' ORDER BY scv) FROM doc_poz WHERE nr_doc = 'T-F1');
  END IF;
  IF pg_temp.stoc('T Filtru') <> 4 THEN RAISE EXCEPTION 'the invoice moved stock'; END IF;
  -- Header values follow later edits of the lines.
  UPDATE doc_poz SET cant = 1 WHERE nr_doc = 'T-F1' AND articol = 'T Montaj';
  DELETE FROM doc_poz WHERE nr_doc = 'T-F1' AND articol = 'T Amortizor';
  IF (SELECT (val_mon_marfa, val_mon) FROM doc WHERE nr_doc = 'T-F1') IS DISTINCT FROM (280::float8, 338.80::float8) THEN
    RAISE EXCEPTION 'values after editing lines %', (SELECT (val_mon_marfa, val_mon) FROM doc WHERE nr_doc = 'T-F1');
  END IF;
END $$;

-- Bad calls: a clear error naming what is wrong, nothing written.
DO $$
DECLARE
  r record;
  a text := pg_temp.amprenta();
BEGIN
  FOR r IN SELECT * FROM (VALUES
      ('BC', 'T-BC9', 'M1', date '2026-02-01', 'NU-EXISTA', 'does not exist'),
      ('BC', 'T-BC9', 'M1', date '2026-02-01', 'T-MANOP', 'no material lines'),
      ('BC', 'T-BC9', NULL, date '2026-02-01', 'T-DEV', 'mag'),
      ('BC', 'T-BC9', 'MX', date '2026-02-01', 'T-DEV', 'mag'),
      ('BC', NULL, 'M1', date '2026-02-01', 'T-DEV', 'nr_doc'),
      ('BC', 'T-BC1', 'M1', date '2026-02-01', 'T-DEV', 'already exists'),
      ('NIR', 'T-BC9', 'M1', date '2026-02-01', 'T-DEV', 'tip_doc'),
      ('BC', 'T-BC9', 'M1', NULL, 'T-DEV', 'data_doc_sursa')) v(tip, nr, mag, dsursa, nrsursa, msg) LOOP
    BEGIN
      PERFORM o_gen_generare_BC(date '2026-02-01', r.tip, r.nr, r.mag, 'ZELTO', 'ZELTO', NULL, NULL, NULL,
                                r.dsursa, 'DevAuto', r.nrsursa, false);
      RAISE EXCEPTION 'no error for voucher %', r USING ERRCODE = 'TE001';
    EXCEPTION WHEN SQLSTATE 'TE001' THEN RAISE;
              WHEN OTHERS THEN
      IF position(r.msg IN SQLERRM) = 0 THEN RAISE EXCEPTION 'voucher %: message "%" lacks "%"', r.nr, SQLERRM, r.msg; END IF;
    END;
  END LOOP;
  FOR r IN SELECT * FROM (VALUES
      ('T-F9', 'Nimeni SRL', NULL, 'partener'), ('T-F9', 'Omniasig VIG', 'FA99999', 'id_auto'),
      ('T-F1', 'Omniasig VIG', NULL, 'already exists')) v(nr, partener, id_auto, msg) LOOP
    BEGIN
      PERFORM o_gen_generare_fact_deviz_atasat(date '2026-02-03', 'FactCI', r.nr, r.partener, 'ZELTO', 'ZELTO', NULL, NULL,
                                               r.id_auto, NULL, date '2026-02-01', 'DevAuto', 'T-DEV');
      RAISE EXCEPTION 'no error for invoice %', r USING ERRCODE = 'TE001';
    EXCEPTION WHEN SQLSTATE 'TE001' THEN RAISE;
              WHEN OTHERS THEN
      IF position(r.msg IN SQLERRM) = 0 THEN RAISE EXCEPTION 'invoice %: message "%" lacks "%"', r.nr, SQLERRM, r.msg; END IF;
    END;
  END LOOP;
  IF pg_temp.amprenta() <> a THEN RAISE EXCEPTION 'a refused call left traces'; END IF;
END $$;
