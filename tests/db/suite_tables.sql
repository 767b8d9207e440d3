-- The suite's tables that the client reads without a key hold exactly the columns the suite
-- gives them, in its order; data_list keeps to one row.
DO $$
DECLARE
  t record;
  got text;
BEGIN
  FOR t IN SELECT * FROM (VALUES
      ('grid_style', 'grid_name,style_name,data_creare,emitent,grid_style_string,discontinued,grid_style_bytea,grid_style_lo'),
      ('data_list', 'data_incep,data_sf,data_incep_f,data_sf_f,data_incep_bal,data_sf_bal,moneda_raportare,curs_raportare'),
      ('fisa_client', 'rand,data_doc,tip_doc,nr_doc,val_mon,data_inc,tip_doc_inc,nr_doc_inc,val_mon_inc,data_sort,sold,sort_doc'),
      ('clienti_nesolvabili', 'partener,obs,emitent,data_ins')) v(name, columns)
  LOOP
    SELECT string_agg(attname, ',' ORDER BY attnum) INTO got
      FROM pg_attribute WHERE attrelid = t.name::regclass AND attnum > 0 AND NOT attisdropped;
    IF got IS DISTINCT FROM t.columns THEN
      RAISE EXCEPTION '% has columns %', t.name, got;
    END IF;
  END LOOP;
  BEGIN
    INSERT INTO data_list (moneda_raportare) VALUES ('EUR');
    RAISE EXCEPTION 'a second data_list row was taken' USING ERRCODE = 'TE001';
  EXCEPTION WHEN unique_violation THEN NULL;
  END;
END $$;
