-- Company barcodes, catalogue import, currency repricing, legal-person correction and VAT on
-- collection.
DO $$
DECLARE
  c1 text; c2 text; s int;
BEGIN
  UPDATE eu SET prefix_cod_bare = '594123', contor_cod_bare = 41;
  INSERT INTO articol (articol, um, cod_bare) VALUES ('B Ocupat', 'buc', '5941230000437');  -- the code of counter 43
  c1 := (SELECT o_gen_generare_cod_bare_firma FROM o_gen_generare_cod_bare_firma());
  c2 := o_gen_generare_cod_bare_firma();
  IF (c1, c2) IS DISTINCT FROM ('5941230000420', '5941230000444') THEN RAISE EXCEPTION 'barcodes %, %', c1, c2; END IF;
  IF (SELECT contor_cod_bare FROM eu) <> 44 THEN RAISE EXCEPTION 'counter not advanced'; END IF;
  UPDATE eu SET prefix_cod_bare = NULL;
  BEGIN
    PERFORM o_gen_generare_cod_bare_firma();
    RAISE EXCEPTION 'no error without a prefix' USING ERRCODE = 'TE001';
  EXCEPTION WHEN invalid_parameter_value THEN NULL;
  END;
END $$;

DO $$
DECLARE
  n text;
  eur double precision := (SELECT curs_bnr FROM curs WHERE moneda = 'EUR' ORDER BY data_curs DESC LIMIT 1);
BEGIN
  n := o_import_articol_din_catalog('AM-00002');
  IF n <> 'Plăcuțe frână față Müller AM-00002' THEN RAISE EXCEPTION 'imported name %', n; END IF;
  IF (SELECT (um, grupa_articol, moneda, pret_intrare_mon, pret_intrare_lei, proc_tva, producator) FROM articol WHERE articol = n)
     IS DISTINCT FROM ('buc'::varchar, 'Frane'::varchar, 'EUR'::varchar, 11.4::float8, round((11.4 * 0.95 * eur)::numeric, 2)::float8,
                       21::float8, 'Müller Teile'::varchar) THEN
    RAISE EXCEPTION 'imported article %', (SELECT row(a.*) FROM articol a WHERE articol = n);
  END IF;
  IF NOT EXISTS (SELECT 1 FROM partener_articol WHERE articol = n AND partener = 'Autoteile Müller GmbH' AND pret_la_furnizor = 11.4) THEN
    RAISE EXCEPTION 'supplier price not recorded';
  END IF;
  -- AM-00001 is offered by two suppliers: the cheaper offer in lei wins (40 lei against 9.70 EUR less 5%).
  UPDATE catalog_pret_furn SET pret = 40 WHERE partener = 'Inter Cars România SRL' AND cod_art = 'AM-00001';
  IF o_import_articol_din_catalog('AM-00001') <> 'Filtru ulei Müller AM-00001 (Inter Cars)' THEN RAISE EXCEPTION 'cheapest offer not taken'; END IF;
  BEGIN
    PERFORM o_import_articol_din_catalog('AM-00002');
    RAISE EXCEPTION 'imported twice' USING ERRCODE = 'TE001';
  EXCEPTION WHEN unique_violation THEN NULL;
  END;
  BEGIN
    PERFORM o_import_articol_din_catalog('NU-EXISTA');
    RAISE EXCEPTION 'unknown code imported' USING ERRCODE = 'TE001';
  EXCEPTION WHEN no_data_found THEN NULL;
  END;
END $$;

-- Repricing from the work table the client creates.
DO $$
BEGIN
  BEGIN
    PERFORM o_gen_actualizare_articol_pret_mon();
    RAISE EXCEPTION 'no error without temp_art' USING ERRCODE = 'TE001';
  EXCEPTION WHEN undefined_table THEN NULL;
  END;
END $$;
INSERT INTO articol (articol, um, moneda, curs_de_schimb, pret_vanz_mon, pret_intrare_mon, pret_vanz_lei, pret_intrare_lei, rotunjire_lei)
VALUES ('R Euro', 'buc', 'EUR', 5, 10, 8, 50, 40, NULL), ('R Dolar', 'buc', 'USD', 4, 10, NULL, 40, 30, 0);
CREATE TABLE temp_art AS SELECT DISTINCT articol.moneda, max(articol.curs_de_schimb) AS curs_vechi, cast(NULL AS float8) AS curs_nou
  FROM articol GROUP BY articol.moneda HAVING articol.moneda <> 'Lei' AND articol.moneda IS NOT NULL;
UPDATE temp_art SET curs_nou = 5.1234 WHERE moneda = 'EUR';
DO $$
BEGIN
  PERFORM o_gen_actualizare_articol_pret_mon();
  IF (SELECT (curs_de_schimb, pret_vanz_lei, pret_intrare_lei) FROM articol WHERE articol = 'R Euro')
     IS DISTINCT FROM (5.1234::float8, 51.23::float8, 40.99::float8) THEN
    RAISE EXCEPTION 'EUR article %', (SELECT (curs_de_schimb, pret_vanz_lei, pret_intrare_lei) FROM articol WHERE articol = 'R Euro');
  END IF;
  IF (SELECT pret_vanz_lei FROM articol WHERE articol = 'R Dolar') <> 40 THEN RAISE EXCEPTION 'a currency without new rate was repriced'; END IF;
  IF NOT EXISTS (SELECT 1 FROM jurnal_modif_preturi WHERE articol = 'R Euro' AND pret_vanz_lei = 51.23) THEN
    RAISE EXCEPTION 'repricing not journaled';
  END IF;
END $$;

-- Legal-person correction: a legal person whose code is a personal numeric code.
DO $$
BEGIN
  INSERT INTO partener (partener, cod_cci, da_nu_persoana_juridica, data_ins) VALUES
    ('C Persoana', '1900507123458', true, date '2030-01-10'), ('C Firma', 'RO14399840', true, date '2030-01-10'),
    ('C Veche', '2981231123455', true, date '2020-01-10');
  PERFORM o_corectare_da_nu_persoana_juridica(date '2030-01-01', date '2030-01-31');
  IF (SELECT string_agg(partener, ',') FROM corectie_pj) <> 'C Persoana' THEN
    RAISE EXCEPTION 'proposed %', (SELECT string_agg(partener, ',') FROM corectie_pj);
  END IF;
  BEGIN
    PERFORM o_corectare_da_nu_persoana_juridica(date '2030-01-31', date '2030-01-01');
    RAISE EXCEPTION 'no error for a reversed period' USING ERRCODE = 'TE001';
  EXCEPTION WHEN invalid_parameter_value THEN NULL;
  END;
END $$;

-- VAT on collection against the register.
DO $$
DECLARE
  r record;
  aplica boolean;
BEGIN
  FOR r IN SELECT * FROM (VALUES ('Lubrifianți Someș SRL', true), ('Baterii Expert SRL', false)) v(p, expected) LOOP
    aplica := o_partener_aplic_tva_la_incas_mf_zelto((SELECT cod_cci FROM partener WHERE partener = r.p));
    IF aplica IS DISTINCT FROM r.expected
       OR (SELECT da_nu_tva_la_incasare FROM partener_cifra_afaceri WHERE partener = r.p AND data_schimbare_plafon = current_date)
          IS DISTINCT FROM r.expected THEN
      RAISE EXCEPTION 'VAT on collection of %', r.p;
    END IF;
  END LOOP;
  BEGIN
    PERFORM o_partener_aplic_tva_la_incas_mf_zelto(NULL);
    RAISE EXCEPTION 'no error for NULL' USING ERRCODE = 'TE001';
  EXCEPTION WHEN null_value_not_allowed THEN NULL;
  END;
END $$;
