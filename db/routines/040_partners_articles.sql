-- Partner ledger and corrections, VAT on collection, exchange rates, company barcodes,
-- catalogue import and currency repricing.

-- Customer ledger of one partner into fisa_client (the table then holds only that partner):
-- every invoice (types with da_nu_val_cu_tva that are not estimates) with its value, and
-- every collection (types with da_nu_incasare, linked to the invoice through the base
-- document columns) with its amount, in date order (invoices before collections of the same
-- day), with the running balance sold = invoiced - collected. Returns the number of rows.
-- The rows go into the session's own temporary fisa_client, which "select * from fisa_client"
-- of the same session finds before the shared table: another user preparing another ledger
-- meanwhile neither empties nor joins this one.
CREATE FUNCTION o_fisa_client(ppartener text, OUT nr integer)
LANGUAGE plpgsql AS $$
BEGIN
  IF ppartener IS NULL OR btrim(ppartener) = '' THEN
    RAISE EXCEPTION 'o_fisa_client: ppartener must not be empty' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM partener p WHERE p.partener = ppartener) THEN
    RAISE EXCEPTION 'o_fisa_client: ppartener "%" is not a known partner', ppartener USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF to_regclass('pg_temp.fisa_client') IS NULL THEN
    CREATE TEMPORARY TABLE fisa_client (LIKE public.fisa_client INCLUDING ALL);
  END IF;
  TRUNCATE pg_temp.fisa_client;
  INSERT INTO pg_temp.fisa_client (rand, data_doc, tip_doc, nr_doc, val_mon, data_inc, tip_doc_inc, nr_doc_inc,
                                   val_mon_inc, data_sort, sold, sort_doc)
  SELECT row_number() OVER w, m.data_doc, m.tip_doc, m.nr_doc, m.val_mon, m.data_inc, m.tip_doc_inc,
         m.nr_doc_inc, m.val_mon_inc, m.data_sort,
         round(sum(coalesce(m.val_mon, 0) - coalesce(m.val_mon_inc, 0)) OVER w::numeric, 2)::double precision,
         m.sort_doc
    FROM (SELECT d.data_doc, d.tip_doc, d.nr_doc, coalesce(d.val_mon, 0) * coalesce(d.curs, 1) AS val_mon,
                 NULL::date AS data_inc, NULL::varchar AS tip_doc_inc, NULL::varchar AS nr_doc_inc,
                 NULL::double precision AS val_mon_inc, d.data_doc AS data_sort, 1 AS sort_doc
            FROM doc d JOIN tip_doc t ON t.tip_doc = d.tip_doc
           WHERE d.partener = ppartener AND t.da_nu_val_cu_tva AND d.tip_doc <> 'DevAuto' AND d.data_anulare IS NULL
          UNION ALL
          SELECT i.data_doc_baza, i.tip_doc_baza, i.nr_doc_baza, NULL, i.data_doc, i.tip_doc, i.nr_doc,
                 coalesce(i.val_mon, 0) * coalesce(i.curs, 1), i.data_doc, 2
            FROM doc i JOIN tip_doc t ON t.tip_doc = i.tip_doc
           WHERE i.partener = ppartener AND t.da_nu_incasare AND i.data_anulare IS NULL) m
  WINDOW w AS (ORDER BY m.data_sort, m.sort_doc, m.tip_doc, m.nr_doc, m.tip_doc_inc, m.nr_doc_inc
               ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW);
  GET DIAGNOSTICS nr = ROW_COUNT;
END $$;

-- Legal-person correction: proposes, in corectie_pj, the partners marked as legal persons
-- whose fiscal code is in fact a valid personal numeric code, among the partners added in
-- the period or named on a document of the period. Returns true when it proposes any.
CREATE FUNCTION o_corectare_da_nu_persoana_juridica(pdata_incep date, pdata_sf date) RETURNS boolean
LANGUAGE plpgsql AS $$
BEGIN
  IF pdata_incep IS NULL THEN
    RAISE EXCEPTION 'o_corectare_da_nu_persoana_juridica: pdata_incep must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pdata_sf IS NULL THEN
    RAISE EXCEPTION 'o_corectare_da_nu_persoana_juridica: pdata_sf must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pdata_sf < pdata_incep THEN
    RAISE EXCEPTION 'o_corectare_da_nu_persoana_juridica: pdata_sf (%) is before pdata_incep (%)', pdata_sf, pdata_incep
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  DELETE FROM corectie_pj;
  INSERT INTO corectie_pj (partener, cod_cci, da_nu_persoana_juridica)
  SELECT p.partener, p.cod_cci, p.da_nu_persoana_juridica
    FROM partener p
   WHERE p.da_nu_persoana_juridica
     AND p.cod_cci ~ '^[1-9][0-9]{12}$' AND s_este_cnp(p.cod_cci)
     AND (p.data_ins BETWEEN pdata_incep AND pdata_sf
          OR EXISTS (SELECT 1 FROM doc d WHERE d.partener = p.partener AND d.data_doc BETWEEN pdata_incep AND pdata_sf))
   ORDER BY p.partener;
  RETURN FOUND;
END $$;

-- VAT on collection of a supplier, checked against registru_tva_incasare: writes (or
-- corrects) the partner's turnover-history row of today with da_nu_tva_la_incasare = true
-- when the code is registered today, false otherwise, for every partner with that fiscal
-- code ("RO" prefix and blanks ignored). Returns whether VAT on collection applies.
CREATE FUNCTION o_partener_aplic_tva_la_incas_mf_zelto(pcodcci text) RETURNS boolean
LANGUAGE plpgsql AS $$
DECLARE
  v_cod text;
  v_aplica boolean;
BEGIN
  IF pcodcci IS NULL THEN
    RAISE EXCEPTION 'o_partener_aplic_tva_la_incas_mf_zelto: pcodcci must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  SELECT x.pcui INTO v_cod FROM o_cui_atribut_fiscal(pcodcci) x;
  IF v_cod !~ '^[0-9]{2,13}$' THEN
    RAISE EXCEPTION 'o_partener_aplic_tva_la_incas_mf_zelto: pcodcci "%" is not a fiscal code', pcodcci
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  v_aplica := EXISTS (SELECT 1 FROM registru_tva_incasare r
                       WHERE r.cod_cci = v_cod AND r.data_inceput <= current_date
                         AND (r.data_sfarsit IS NULL OR r.data_sfarsit >= current_date));
  INSERT INTO partener_cifra_afaceri (partener, data_schimbare_plafon, da_nu_tva_la_incasare)
  SELECT p.partener, current_date, v_aplica
    FROM partener p
   WHERE regexp_replace(upper(coalesce(p.cod_cci, '')), '^[A-Z]+|\s', '', 'g') = v_cod
  ON CONFLICT (partener, data_schimbare_plafon) DO UPDATE SET da_nu_tva_la_incasare = EXCLUDED.da_nu_tva_la_incasare;
  RETURN v_aplica;
END $$;

-- National bank daily rates: the document (namespace http://www.bnr.ro/xsd,
-- DataSet/Body/Cube/Rate with attributes currency and optional multiplier) becomes the
-- rates valid on pdatacurs. Rate / multiplier is the rate of one unit. Only currencies of
-- the moneda list are stored; curs_bnr, and curs_contabil/curs_vinzare/curs_vama when not
-- yet set, are written. Returns the number of rates stored. Its refusals are for the user, in
-- Romanian.
CREATE FUNCTION o_preluare_curs_bnr_valabil_in_data(pfisierxml text, pdatacurs date) RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  doc xml;
  ns constant text[][] := ARRAY[ARRAY['b', 'http://www.bnr.ro/xsd']];
  n integer;
BEGIN
  IF pfisierxml IS NULL OR btrim(pfisierxml) = '' THEN
    RAISE EXCEPTION 'Fisierul de curs BNR este gol.' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pdatacurs IS NULL THEN
    RAISE EXCEPTION 'Data cursului BNR lipseste.' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  BEGIN
    doc := xmlparse(DOCUMENT regexp_replace(pfisierxml, '^\s*<\?xml[^>]*\?>', ''));
  EXCEPTION WHEN OTHERS THEN
    RAISE EXCEPTION 'Fisierul de curs BNR nu este un document XML corect.' USING ERRCODE = 'invalid_xml_document';
  END;
  CREATE TEMP TABLE IF NOT EXISTS pg_temp.curs_bnr_import (moneda text, curs double precision) ON COMMIT DROP;
  DELETE FROM pg_temp.curs_bnr_import;
  BEGIN
    INSERT INTO pg_temp.curs_bnr_import (moneda, curs)
    SELECT upper(btrim(x.moneda)), x.valoare::numeric / coalesce(nullif(btrim(x.mult), ''), '1')::numeric
      FROM xmltable(XMLNAMESPACES('http://www.bnr.ro/xsd' AS b),
                    '/b:DataSet/b:Body/b:Cube/b:Rate' PASSING doc
                    COLUMNS moneda text PATH '@currency', mult text PATH '@multiplier', valoare text PATH '.') x;
  EXCEPTION WHEN invalid_text_representation OR division_by_zero THEN
    RAISE EXCEPTION 'Fisierul de curs BNR are un curs sau un multiplicator care nu este un numar pozitiv.'
      USING ERRCODE = 'invalid_parameter_value';
  END;
  IF NOT EXISTS (SELECT 1 FROM pg_temp.curs_bnr_import) THEN
    RAISE EXCEPTION 'Fisierul nu este un fisier de curs BNR: nu contine niciun curs (DataSet/Body/Cube/Rate).'
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF EXISTS (SELECT 1 FROM pg_temp.curs_bnr_import WHERE curs IS NULL OR curs <= 0 OR moneda IS NULL) THEN
    RAISE EXCEPTION 'Fisierul de curs BNR are un curs fara moneda sau cu o valoare care nu este pozitiva.'
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  INSERT INTO curs AS c (data_curs, moneda, curs_bnr, curs_contabil, curs_vinzare, curs_vama)
  SELECT pdatacurs, m.moneda, i.curs, i.curs, i.curs, i.curs
    FROM pg_temp.curs_bnr_import i JOIN moneda m ON upper(m.moneda) = i.moneda
  ON CONFLICT (moneda, data_curs) DO UPDATE
     SET curs_bnr = EXCLUDED.curs_bnr,
         curs_contabil = coalesce(c.curs_contabil, EXCLUDED.curs_contabil),
         curs_vinzare = coalesce(c.curs_vinzare, EXCLUDED.curs_vinzare),
         curs_vama = coalesce(c.curs_vama, EXCLUDED.curs_vama);
  GET DIAGNOSTICS n = ROW_COUNT;
  DELETE FROM pg_temp.curs_bnr_import;
  RETURN n;
END $$;

-- Next barcode of the company: EAN-13 made of the company prefix (eu.prefix_cod_bare,
-- 6 to 9 digits), the next value of eu.contor_cod_bare padded to fill 12 digits, and the
-- EAN check digit. Values already held by an article are skipped. The counter row is
-- locked, so concurrent callers get different codes.
CREATE FUNCTION o_gen_generare_cod_bare_firma() RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  v_prefix text;
  v_contor bigint;
  v_cod text;
  s integer;
BEGIN
  SELECT e.prefix_cod_bare, e.contor_cod_bare INTO v_prefix, v_contor FROM eu e ORDER BY e.cod_cci LIMIT 1 FOR UPDATE;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'o_gen_generare_cod_bare_firma: the company record (eu) is missing' USING ERRCODE = 'no_data_found';
  END IF;
  IF v_prefix IS NULL OR v_prefix !~ '^[0-9]{6,9}$' THEN
    RAISE EXCEPTION 'o_gen_generare_cod_bare_firma: eu.prefix_cod_bare "%" must be 6 to 9 digits', v_prefix
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  LOOP
    v_contor := v_contor + 1;
    IF length(v_contor::text) > 12 - length(v_prefix) THEN
      RAISE EXCEPTION 'o_gen_generare_cod_bare_firma: the barcodes of prefix % are exhausted', v_prefix
        USING ERRCODE = 'program_limit_exceeded';
    END IF;
    v_cod := v_prefix || lpad(v_contor::text, 12 - length(v_prefix), '0');
    s := 0;
    FOR i IN 1..12 LOOP
      s := s + substr(v_cod, i, 1)::integer * CASE WHEN i % 2 = 0 THEN 3 ELSE 1 END;
    END LOOP;
    v_cod := v_cod || ((10 - s % 10) % 10)::text;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM articol a WHERE a.cod_bare = v_cod);
  END LOOP;
  UPDATE eu SET contor_cod_bare = v_contor WHERE cod_cci = (SELECT cod_cci FROM eu ORDER BY cod_cci LIMIT 1);
  RETURN v_cod;
END $$;

-- Creates an article from the supplier catalogue row of code pcodart (the cheapest offer
-- when several suppliers list it): name = the Romanian name (else the catalogue name),
-- unit, group (when it is a known group), weights, producer, barcode, purchase price in lei
-- (price less discount, at the latest rate of the catalogue currency), VAT at the current
-- standard rate, and the supplier price in partener_articol. Returns the article's name.
CREATE FUNCTION o_import_articol_din_catalog(pcodart text) RETURNS text
LANGUAGE plpgsql AS $$
DECLARE
  c catalog_pret_furn%ROWTYPE;
  v_nume text;
  v_curs double precision := 1;
  v_pret double precision;
  v_tva double precision;
BEGIN
  IF pcodart IS NULL OR btrim(pcodart) = '' THEN
    RAISE EXCEPTION 'o_import_articol_din_catalog: pcodart must not be empty' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  SELECT * INTO c FROM catalog_pret_furn x WHERE x.cod_art = pcodart
   ORDER BY x.pret * (100 - coalesce(x.discount, 0))
            * CASE WHEN coalesce(x.moneda, 'Lei') = 'Lei' THEN 1
                   ELSE (SELECT k.curs_bnr FROM curs k WHERE k.moneda = x.moneda ORDER BY k.data_curs DESC LIMIT 1) END NULLS LAST,
            x.partener LIMIT 1;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'o_import_articol_din_catalog: pcodart "%" is not in the supplier catalogue', pcodart
      USING ERRCODE = 'no_data_found';
  END IF;
  v_nume := coalesce(nullif(btrim(c.articol_romana), ''), nullif(btrim(c.articol), ''));
  IF v_nume IS NULL THEN
    RAISE EXCEPTION 'o_import_articol_din_catalog: the catalogue row of "%" has no article name', pcodart
      USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF EXISTS (SELECT 1 FROM articol a WHERE a.articol = v_nume) THEN
    RAISE EXCEPTION 'o_import_articol_din_catalog: article "%" already exists', v_nume USING ERRCODE = 'unique_violation';
  END IF;
  IF coalesce(c.moneda, 'Lei') <> 'Lei' THEN
    SELECT k.curs_bnr INTO v_curs FROM curs k WHERE k.moneda = c.moneda ORDER BY k.data_curs DESC LIMIT 1;
    IF v_curs IS NULL THEN
      RAISE EXCEPTION 'o_import_articol_din_catalog: no exchange rate for currency % of "%"', c.moneda, pcodart
        USING ERRCODE = 'no_data_found';
    END IF;
  END IF;
  v_pret := round((c.pret * (100 - coalesce(c.discount, 0)) / 100 * v_curs)::numeric, 2);
  SELECT t.proc_tva INTO v_tva FROM tva t
   WHERE NOT t.discontinued AND (t.data_aplicare IS NULL OR t.data_aplicare <= current_date)
     AND (t.data_sf_aplicare IS NULL OR t.data_sf_aplicare >= current_date)
   ORDER BY t.proc_tva DESC LIMIT 1;
  INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, greutate_neta, greutate_bruta,
                       producator, cod_la_producator, cod_bare, moneda, curs_de_schimb, pret_intrare_mon,
                       pret_intrare_lei, proc_tva, data_pret, emitent)
  VALUES (v_nume, left(c.cod_art, 20), coalesce(c.detaliu_articol_romana, c.detaliu_articol), left(coalesce(c.um, 'buc'), 4),
          (SELECT g.grupa_articol FROM grupa_articol g WHERE g.grupa_articol = c.grupa_articol),
          c.greutate_neta, c.greutate_bruta, c.producator, left(c.cod_art, 25), nullif(btrim(c.cod_bare), ''),
          coalesce(c.moneda, 'Lei'), v_curs, c.pret, v_pret, coalesce(v_tva, 21), current_date, NULL);
  INSERT INTO partener_articol (partener, articol, cod_art_la_furnizor, pret_la_furnizor, curs, pret_la_furnizor_lei,
                                moneda, data_pret, um_la_furnizor)
  SELECT c.partener, v_nume, c.cod_art, c.pret, v_curs, v_pret, coalesce(c.moneda, 'Lei'), current_date, c.um
   WHERE EXISTS (SELECT 1 FROM partener p WHERE p.partener = c.partener);
  RETURN v_nume;
END $$;

-- Repricing of currency articles from the rates typed into temp_art(moneda, curs_vechi,
-- curs_nou), a work table the client creates. For every article in a currency with a
-- curs_nou: curs_de_schimb = curs_nou and the lei prices recomputed from the currency ones
-- (sale, purchase, before mark-up), rounded to rotunjire_lei decimals (2 when not set).
-- Returns the number of articles repriced.
CREATE FUNCTION o_gen_actualizare_articol_pret_mon() RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  n integer;
BEGIN
  IF to_regclass('temp_art') IS NULL THEN
    RAISE EXCEPTION 'o_gen_actualizare_articol_pret_mon: work table temp_art does not exist' USING ERRCODE = 'undefined_table';
  END IF;
  EXECUTE $sql$
    UPDATE articol a
       SET curs_de_schimb = t.curs_nou,
           pret_vanz_lei = CASE WHEN a.pret_vanz_mon IS NOT NULL
                                THEN round((a.pret_vanz_mon * t.curs_nou)::numeric, coalesce(a.rotunjire_lei, 2))::double precision
                                ELSE a.pret_vanz_lei END,
           pret_intrare_lei = CASE WHEN a.pret_intrare_mon IS NOT NULL
                                   THEN round((a.pret_intrare_mon * t.curs_nou)::numeric, coalesce(a.rotunjire_lei, 2))::double precision
                                   ELSE a.pret_intrare_lei END,
           pret_fara_adaos_lei = CASE WHEN a.pret_fara_adaos_mon IS NOT NULL
                                      THEN round((a.pret_fara_adaos_mon * t.curs_nou)::numeric, coalesce(a.rotunjire_lei, 2))::double precision
                                      ELSE a.pret_fara_adaos_lei END,
           data_pret = current_date
      FROM temp_art t
     WHERE a.moneda = t.moneda AND t.curs_nou IS NOT NULL AND t.curs_nou > 0 AND a.moneda <> 'Lei'
  $sql$;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $$;
