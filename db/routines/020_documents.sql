-- Document numbering, line numbering, header values and stock bookkeeping of lines.

-- Next number of a document type. The series row of (tip_doc, warehouse) is used when it
-- exists, else the type's row for all warehouses (magazie ''), created on first use with an
-- empty series prefix. The counter is incremented with UPDATE ... RETURNING, so concurrent
-- callers queue on the row lock and never receive the same number; numbers already taken
-- by a document of the type (typed by hand, imported) are skipped. A NULL warehouse counts
-- as '' (no warehouse). The issuer and the date are checked; they do not select the series.
CREATE FUNCTION o_gen_calc_nr_doc(ptip_doc text, pemitent text, pmagazie text, pdata_doc date)
RETURNS TABLE (vser_nr_doc varchar, vser_doc varchar, vnr_doc bigint)
LANGUAGE plpgsql AS $$
DECLARE
  v_mag text := coalesce(btrim(pmagazie), '');
  v_ser text;
  v_nr bigint;
  v_max bigint;
  v_candidate text;
BEGIN
  IF ptip_doc IS NULL OR btrim(ptip_doc) = '' THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: tip_doc must not be empty' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pemitent IS NULL OR btrim(pemitent) = '' THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: emitent must not be empty' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pdata_doc IS NULL THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: data_doc must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tip_doc t WHERE t.tip_doc = ptip_doc) THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: tip_doc "%" is not a known document type', ptip_doc
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM emitent e WHERE e.emitent = pemitent) THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: emitent "%" is not a known issuer', pemitent
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF v_mag <> '' AND NOT EXISTS (SELECT 1 FROM magazie m WHERE m.magazie = v_mag) THEN
    RAISE EXCEPTION 'o_gen_calc_nr_doc: magazie "%" is not a known warehouse', v_mag
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM serie_doc s WHERE s.tip_doc = ptip_doc AND s.magazie = v_mag) THEN
    v_mag := '';
    INSERT INTO serie_doc (tip_doc, magazie) VALUES (ptip_doc, '') ON CONFLICT DO NOTHING;
  END IF;
  LOOP
    UPDATE serie_doc s SET nr_curent = s.nr_curent + 1
     WHERE s.tip_doc = ptip_doc AND s.magazie = v_mag
    RETURNING s.ser_doc, s.nr_curent, s.nr_max INTO v_ser, v_nr, v_max;
    IF v_max IS NOT NULL AND v_nr > v_max THEN
      RAISE EXCEPTION 'o_gen_calc_nr_doc: the series "%" of % (warehouse "%") is exhausted at %',
        v_ser, ptip_doc, v_mag, v_max USING ERRCODE = 'program_limit_exceeded';
    END IF;
    v_candidate := v_ser || v_nr::text;
    IF length(v_candidate) > 15 THEN
      RAISE EXCEPTION 'o_gen_calc_nr_doc: number % of % is longer than 15 characters', v_candidate, ptip_doc
        USING ERRCODE = 'program_limit_exceeded';
    END IF;
    EXIT WHEN NOT EXISTS (SELECT 1 FROM doc d WHERE d.tip_doc = ptip_doc AND d.nr_doc = v_candidate);
  END LOOP;
  vser_nr_doc := v_candidate;
  vser_doc := v_ser;
  vnr_doc := v_nr;
  RETURN NEXT;
END $$;

-- Highest line number of a document so far (0 for a document without lines).
CREATE FUNCTION o_gen_scv(pdata_doc date, ptip_doc text, pnr_doc text) RETURNS bigint
LANGUAGE plpgsql STABLE AS $$
BEGIN
  IF pdata_doc IS NULL THEN
    RAISE EXCEPTION 'o_gen_scv: data_doc must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF ptip_doc IS NULL THEN
    RAISE EXCEPTION 'o_gen_scv: tip_doc must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pnr_doc IS NULL THEN
    RAISE EXCEPTION 'o_gen_scv: nr_doc must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  RETURN coalesce((SELECT max(p.scv) FROM doc_poz p
                    WHERE p.data_doc = pdata_doc AND p.tip_doc = ptip_doc AND p.nr_doc = pnr_doc), 0);
END $$;

-- VAT is reckoned per rate, as an e-invoice states it: the lines' values (cant*pret to 2
-- decimals each) of one rate are added, and their sum times the rate is rounded once to 2
-- decimals. The header's VAT, the printed VAT per rate and the e-invoice's VAT breakdown are the
-- same figures; rounding every line instead could leave them apart by cents.
CREATE FUNCTION doc_tva_pe_cota(pval_mon_marfa numeric, pproc_tva double precision)
RETURNS numeric LANGUAGE sql IMMUTABLE AS $$
  SELECT coalesce(round(pval_mon_marfa * pproc_tva::numeric / 100, 2), 0)
$$;

-- A document's lines per VAT rate: their value without VAT and their VAT. The header's
-- val_mon_marfa and val_mon_tva are the sums of these rows. A printed document shows one
-- VAT line per rate.
CREATE FUNCTION doc_valori_pe_cota(pdata_doc date, ptip_doc varchar, pnr_doc varchar)
RETURNS TABLE (proc_tva double precision, val_mon_marfa numeric, val_mon_tva numeric)
LANGUAGE sql STABLE AS $$
  SELECT r.proc_tva, r.marfa, doc_tva_pe_cota(r.marfa, r.proc_tva)
    FROM (SELECT a.proc_tva, sum(cast(p.cant * p.pret AS numeric(18,2))) AS marfa
            FROM doc_poz p
            JOIN articol a ON a.articol = p.articol
           WHERE p.data_doc = pdata_doc AND p.tip_doc = ptip_doc AND p.nr_doc = pnr_doc
           GROUP BY a.proc_tva) r
   ORDER BY r.proc_tva
$$;

-- Header values from the lines, for the documents named in a key set:
--   val_mon_marfa = sum of cast(cant*pret as numeric(18,2))            (value without VAT)
--   val_mon_tva   = per VAT rate, the rate's line values times the rate, rounded to 2 decimals;
--                   the sum over the rates
--   val_mon       = val_mon_marfa + val_mon_tva for types billed with VAT
--                   (tip_doc.da_nu_val_cu_tva: DevAuto, FactCI), val_mon_marfa otherwise.
CREATE FUNCTION doc_recalc_valori(keys jsonb) RETURNS void
LANGUAGE sql AS $$
  UPDATE doc d
     SET val_mon_marfa = s.marfa,
         val_mon_tva   = s.tva,
         val_mon       = s.marfa + CASE WHEN coalesce(t.da_nu_val_cu_tva, false) THEN s.tva ELSE 0 END
    FROM (SELECT r.data_doc, r.tip_doc, r.nr_doc,
                 coalesce(sum(r.marfa), 0)::double precision AS marfa,
                 coalesce(sum(doc_tva_pe_cota(r.marfa, r.proc_tva)), 0)::double precision AS tva
            FROM (SELECT k.data_doc, k.tip_doc, k.nr_doc, a.proc_tva,
                         sum(cast(p.cant * p.pret AS numeric(18,2))) AS marfa
                    FROM (SELECT DISTINCT (e->>'data_doc')::date AS data_doc, e->>'tip_doc' AS tip_doc,
                                 e->>'nr_doc' AS nr_doc
                            FROM jsonb_array_elements(keys) e) k
                    LEFT JOIN doc_poz p ON p.data_doc = k.data_doc AND p.tip_doc = k.tip_doc AND p.nr_doc = k.nr_doc
                    LEFT JOIN articol a ON a.articol = p.articol
                   GROUP BY k.data_doc, k.tip_doc, k.nr_doc, a.proc_tva) r
           GROUP BY r.data_doc, r.tip_doc, r.nr_doc) s
    LEFT JOIN tip_doc t ON t.tip_doc = s.tip_doc
   WHERE d.data_doc = s.data_doc AND d.tip_doc = s.tip_doc AND d.nr_doc = s.nr_doc
$$;

CREATE FUNCTION doc_poz_valori_ins() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM doc_recalc_valori((SELECT jsonb_agg(DISTINCT jsonb_build_object('data_doc', data_doc, 'tip_doc', tip_doc, 'nr_doc', nr_doc))
                               FROM new_rows));
  RETURN NULL;
END $$;

CREATE FUNCTION doc_poz_valori_del() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM doc_recalc_valori((SELECT jsonb_agg(DISTINCT jsonb_build_object('data_doc', data_doc, 'tip_doc', tip_doc, 'nr_doc', nr_doc))
                               FROM old_rows));
  RETURN NULL;
END $$;

CREATE FUNCTION doc_poz_valori_upd() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM doc_recalc_valori((SELECT jsonb_agg(DISTINCT jsonb_build_object('data_doc', data_doc, 'tip_doc', tip_doc, 'nr_doc', nr_doc))
                               FROM (SELECT data_doc, tip_doc, nr_doc FROM new_rows
                                     UNION SELECT data_doc, tip_doc, nr_doc FROM old_rows) k));
  RETURN NULL;
END $$;

CREATE TRIGGER doc_poz_valori_ins AFTER INSERT ON doc_poz
  REFERENCING NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION doc_poz_valori_ins();
CREATE TRIGGER doc_poz_valori_del AFTER DELETE ON doc_poz
  REFERENCING OLD TABLE AS old_rows FOR EACH STATEMENT EXECUTE FUNCTION doc_poz_valori_del();
CREATE TRIGGER doc_poz_valori_upd AFTER UPDATE ON doc_poz
  REFERENCING OLD TABLE AS old_rows NEW TABLE AS new_rows FOR EACH STATEMENT EXECUTE FUNCTION doc_poz_valori_upd();

-- A new receipt line without cant_sold has all its quantity in stock; a new line of any
-- other document has no shortage.
CREATE FUNCTION doc_poz_cant_sold_implicit() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF EXISTS (SELECT 1 FROM tip_doc t WHERE t.tip_doc = NEW.tip_doc AND t.stoc_intrare) THEN
    NEW.cant_sold := NEW.cant;
  ELSE
    NEW.cant_sold := 0;
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER doc_poz_cant_sold_implicit BEFORE INSERT ON doc_poz
  FOR EACH ROW WHEN (NEW.cant_sold IS NULL) EXECUTE FUNCTION doc_poz_cant_sold_implicit();

-- Price journal: one row per change of articol.pret_vanz_lei, stamped with the writer
-- (articol.emitent) and that issuer's work point.
CREATE FUNCTION articol_jurnal_pret() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO jurnal_modif_preturi (eu_punct_lucru, data_modif, articol, pret_vanz_lei_ant, pret_vanz_lei, emitent)
  VALUES ((SELECT e.eu_punct_lucru FROM emitent e WHERE e.emitent = NEW.emitent),
          clock_timestamp(), left(NEW.articol, 100), OLD.pret_vanz_lei, NEW.pret_vanz_lei, NEW.emitent);
  RETURN NULL;
END $$;
CREATE TRIGGER articol_jurnal_pret AFTER UPDATE OF pret_vanz_lei ON articol
  FOR EACH ROW WHEN (OLD.pret_vanz_lei IS DISTINCT FROM NEW.pret_vanz_lei) EXECUTE FUNCTION articol_jurnal_pret();
