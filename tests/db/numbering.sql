-- Document numbering series and line numbers.
DO $$
DECLARE
  n1 text; n2 text; n3 text; nf text; nf2 text; c bigint;
BEGIN
  UPDATE serie_doc SET nr_curent = 1000 WHERE tip_doc = 'BC' AND magazie = 'M1';
  UPDATE serie_doc SET nr_curent = 3 WHERE tip_doc = 'BC' AND magazie = '';
  SELECT o_gen_calc_nr_doc INTO n1 FROM (SELECT cast(vser_nr_doc AS varchar(15)) AS o_gen_calc_nr_doc, cast(vser_doc AS varchar(5)), vnr_doc
                                          FROM o_gen_calc_nr_doc('BC', 'ZELTO', 'M1', date '2026-03-02')) x;
  SELECT vser_nr_doc INTO n2 FROM o_gen_calc_nr_doc('BC', 'ZELTO', 'M1', date '2026-03-02');
  SELECT vser_nr_doc INTO n3 FROM o_gen_calc_nr_doc('BC', 'ZELTO', 'M3', date '2026-03-02');  -- M3 has no series of its own
  IF (n1, n2, n3) IS DISTINCT FROM ('BC11001', 'BC11002', 'BC4') THEN
    RAISE EXCEPTION 'warehouse series: got %, %, %', n1, n2, n3;
  END IF;
  IF (SELECT (vser_doc, vnr_doc) FROM o_gen_calc_nr_doc('BC', 'MIHAI', 'M1', date '2026-03-02')) IS DISTINCT FROM ('BC1'::varchar, 1003::bigint) THEN
    RAISE EXCEPTION 'series and counter columns wrong';
  END IF;

  -- Empty and NULL warehouse both use the type's general series; used numbers are skipped.
  SELECT nr_curent INTO c FROM serie_doc WHERE tip_doc = 'FactCI' AND magazie = '';
  INSERT INTO doc (data_doc, tip_doc, nr_doc, partener) VALUES (date '2026-01-05', 'FactCI', 'RUV' || (c + 1), 'Omniasig VIG');
  SELECT vser_nr_doc INTO nf FROM o_gen_calc_nr_doc('FactCI', 'ZELTO', '', date '2026-03-02');
  SELECT vser_nr_doc INTO nf2 FROM o_gen_calc_nr_doc('FactCI', 'ZELTO', NULL, date '2026-03-02');
  IF (nf, nf2) IS DISTINCT FROM ('RUV' || (c + 2), 'RUV' || (c + 3)) THEN
    RAISE EXCEPTION 'general series / skip of used numbers: got %, % after %', nf, nf2, c;
  END IF;

  -- A type without any series row starts its own at 1.
  INSERT INTO tip_doc (tip_doc, den_tip_doc) VALUES ('TEST', 'Tip de test');
  IF (SELECT vser_nr_doc FROM o_gen_calc_nr_doc('TEST', 'ZELTO', 'M2', date '2026-03-02')) <> '1' THEN
    RAISE EXCEPTION 'new series does not start at 1';
  END IF;

  -- An exhausted series refuses.
  UPDATE serie_doc SET nr_curent = 5, nr_max = 5 WHERE tip_doc = 'TEST';
  BEGIN
    PERFORM o_gen_calc_nr_doc('TEST', 'ZELTO', '', date '2026-03-02');
    RAISE EXCEPTION 'exhausted series gave a number' USING ERRCODE = 'TE001';
  EXCEPTION WHEN program_limit_exceeded THEN NULL;
  END;
END $$;

-- Bad arguments: a clear error naming the argument, and no counter moves.
DO $$
DECLARE
  r record;
  before bigint;
BEGIN
  SELECT sum(nr_curent) INTO before FROM serie_doc;
  FOR r IN SELECT * FROM (VALUES
      (NULL, 'ZELTO', 'M1', date '2026-03-02', 'tip_doc'), ('', 'ZELTO', 'M1', date '2026-03-02', 'tip_doc'),
      ('NUEXISTA', 'ZELTO', 'M1', date '2026-03-02', 'tip_doc'), ('BC', NULL, 'M1', date '2026-03-02', 'emitent'),
      ('BC', 'NIMENI', 'M1', date '2026-03-02', 'emitent'), ('BC', 'ZELTO', 'M9', date '2026-03-02', 'magazie'),
      ('BC', 'ZELTO', 'M1', NULL, 'data_doc')) v(t, e, m, d, arg) LOOP
    BEGIN
      PERFORM o_gen_calc_nr_doc(r.t, r.e, r.m, r.d);
      RAISE EXCEPTION 'no error for %', r USING ERRCODE = 'TE001';
    EXCEPTION WHEN null_value_not_allowed OR invalid_parameter_value THEN
      IF position(r.arg IN SQLERRM) = 0 THEN RAISE EXCEPTION 'message "%" does not name %', SQLERRM, r.arg; END IF;
    END;
  END LOOP;
  IF (SELECT sum(nr_curent) FROM serie_doc) <> before THEN RAISE EXCEPTION 'a refused call moved a counter'; END IF;
END $$;

-- Line numbers: 0 for a document without lines, else the highest scv (not the count).
DO $$
BEGIN
  INSERT INTO doc (data_doc, tip_doc, nr_doc) VALUES (date '2026-02-01', 'DevAuto', 'T-SCV');
  IF (SELECT o_gen_scv FROM o_gen_scv(date '2026-02-01', 'DevAuto', 'T-SCV')) <> 0 THEN RAISE EXCEPTION 'scv of an empty document'; END IF;
  INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret)
  SELECT date '2026-02-01', 'DevAuto', 'T-SCV', s, (SELECT articol FROM articol ORDER BY articol LIMIT 1), 1, 1 FROM unnest(ARRAY[1, 2, 7]) s;
  IF o_gen_scv(date '2026-02-01', 'DevAuto', 'T-SCV') <> 7 THEN RAISE EXCEPTION 'scv is not the highest line number'; END IF;
  BEGIN
    PERFORM o_gen_scv(NULL, 'DevAuto', 'T-SCV');
    RAISE EXCEPTION 'no error for NULL data_doc' USING ERRCODE = 'TE001';
  EXCEPTION WHEN null_value_not_allowed THEN NULL;
  END;
END $$;
