-- The demo database: every object the client uses exists and the demo shop holds what the
-- windows and the other tests expect.
DO $$
DECLARE
  o text;
BEGIN
  FOREACH o IN ARRAY ARRAY['view_devauto', 'view_com_int_sevice', 'view_doc_com_rest_curent_cu_previz', 'view_stoc_curent_ma',
                           'view_stoc_curent_map', 'view_uj_fisamag', 'view_uj_situatie_titlu',
                           'view_articol_cu_grupa_articol_non_frunza', 'view_grupa_articol_nivele'] LOOP
    IF to_regclass(o) IS NULL THEN RAISE EXCEPTION 'view % missing', o; END IF;
    EXECUTE format('SELECT * FROM %I LIMIT 1', o);
  END LOOP;
  FOREACH o IN ARRAY ARRAY['o_gen_calc_nr_doc(text,text,text,date)', 'o_gen_scv(date,text,text)',
      'o_pos_proceseaza_pret(text,text,text,text,date,text,text,text,integer)',
      'o_gen_generare_bc(date,text,text,text,text,text,text,text,text,date,text,text,boolean)',
      'o_gen_generare_fact_deviz_atasat(date,text,text,text,text,text,text,text,text,text,date,text,text)',
      'o_gen_is_valid_cui(text)', 's_este_cnp(text)', 'o_cui_atribut_fiscal(text)', 'o_partener_aplic_tva_la_incas_mf_zelto(text)',
      'o_corectare_da_nu_persoana_juridica(date,date)', 'o_fisa_client(text)', 'o_verif_iban(text)',
      'o_preluare_curs_bnr_valabil_in_data(text,date)', 'o_gen_generare_cod_bare_firma()', 'o_import_articol_din_catalog(text)',
      'o_gen_actualizare_articol_pret_mon()'] LOOP
    PERFORM to_regprocedure(o)::oid;
    IF to_regprocedure(o) IS NULL THEN RAISE EXCEPTION 'routine % missing', o; END IF;
  END LOOP;
END $$;

DO $$
BEGIN
  IF (SELECT count(*) FROM partener WHERE da_nu_asigurator) <> 3 THEN RAISE EXCEPTION 'three insurers expected'; END IF;
  IF (SELECT count(*) FROM raport_tipizate WHERE tipizat = 'Dev_Auto' AND NOT da_nu_valuta AND NOT discontinued) <> 2 THEN
    RAISE EXCEPTION 'two active estimate templates expected';
  END IF;
  IF (SELECT count(*) FROM raport_tipizate WHERE tipizat = 'EtichetaArt' AND NOT da_nu_valuta AND NOT discontinued
        AND r_java_service = 'EtichetaArticol') <> 1 THEN
    RAISE EXCEPTION 'exactly one label template expected';
  END IF;
  IF (SELECT count(*) FROM data_list) <> 1 THEN RAISE EXCEPTION 'one data_list row expected'; END IF;
  -- Issuer defaults point at existing records.
  IF EXISTS (SELECT 1 FROM emitent e WHERE (e.magazie_sursa_default IS NOT NULL AND NOT EXISTS (SELECT 1 FROM magazie m WHERE m.magazie = e.magazie_sursa_default))
                                        OR (e.loc IS NOT NULL AND NOT EXISTS (SELECT 1 FROM loc l WHERE l.loc = e.loc))
                                        OR (e.moneda IS NOT NULL AND NOT EXISTS (SELECT 1 FROM moneda m WHERE m.moneda = e.moneda))
                                        OR (e.banca_eu_default IS NOT NULL AND NOT EXISTS (SELECT 1 FROM banca b WHERE b.banca = e.banca_eu_default))) THEN
    RAISE EXCEPTION 'an issuer default names a missing record';
  END IF;
  -- Estimates carry their order's code, and their header values match their lines.
  IF EXISTS (SELECT 1 FROM doc WHERE tip_doc = 'DevAuto' AND nr_doc IS DISTINCT FROM com_int) THEN RAISE EXCEPTION 'estimate number <> order'; END IF;
  IF EXISTS (SELECT 1 FROM doc d WHERE d.val_mon_marfa IS DISTINCT FROM
               (SELECT coalesce(sum(cast(p.cant * p.pret AS numeric(18,2))), 0)::float8 FROM doc_poz p
                 WHERE (p.data_doc, p.tip_doc, p.nr_doc) = (d.data_doc, d.tip_doc, d.nr_doc))
               AND EXISTS (SELECT 1 FROM doc_poz p WHERE (p.data_doc, p.tip_doc, p.nr_doc) = (d.data_doc, d.tip_doc, d.nr_doc))) THEN
    RAISE EXCEPTION 'header values out of date';
  END IF;
  -- An open order whose vehicle model and insurer have a matching tariff.
  IF NOT EXISTS (SELECT 1 FROM com_int c JOIN doc d ON d.com_int = c.com_int AND d.tip_doc = 'DevAuto'
                   JOIN doc_devauto dv USING (data_doc, tip_doc, nr_doc) JOIN fisa_auto f ON f.id_auto = c.id_auto
                   JOIN model_auto m USING (marca, model, tip_motor, tip_caroserie)
                   JOIN tarif_asigurator t ON t.asigurator = dv.asigurator AND t.gr_pret_manopera_service = m.gr_pret_manopera_service
                  WHERE c.data_sf IS NULL) THEN
    RAISE EXCEPTION 'no open order with a matching insurer tariff';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM partener p JOIN partener_articol pa USING (partener) WHERE p.politica_pret = 'client' AND pa.pret_la_client_lei IS NOT NULL) THEN
    RAISE EXCEPTION 'no client price list for the client policy';
  END IF;
  IF (SELECT count(*) FROM view_stoc_curent_ma WHERE magazie_sursa = 'M1' AND cant_sold > 0) < 1000 THEN RAISE EXCEPTION 'M1 stock'; END IF;
  IF EXISTS (SELECT 1 FROM articol WHERE cod_bare IS NOT NULL AND length(cod_bare) = 13 AND
             (10 - (SELECT sum(substr(cod_bare, i, 1)::int * CASE WHEN i % 2 = 0 THEN 3 ELSE 1 END) FROM generate_series(1, 12) i) % 10) % 10
               <> right(cod_bare, 1)::int) THEN
    RAISE EXCEPTION 'an EAN-13 with a wrong check digit';
  END IF;
  -- An article kept in two warehouses, one of them by a partner's work point; receipts partly
  -- used by vouchers; medicines named in the demo medicines list.
  IF NOT EXISTS (SELECT 1 FROM view_stoc_curent_map s JOIN partener_punct_lucru pl ON pl.magazie_pl = s.magazie_sursa
                  WHERE EXISTS (SELECT 1 FROM view_stoc_curent_map o WHERE o.articol = s.articol AND o.magazie_sursa = 'M1')) THEN
    RAISE EXCEPTION 'no article kept both in M1 and by a partner work point';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM doc_poz WHERE tip_doc = 'NIR' AND cant_sold > 0 AND cant_sold < cant) THEN
    RAISE EXCEPTION 'no receipt partly used';
  END IF;
  IF (SELECT count(*) FROM articol WHERE cod_cnpm IS NOT NULL) < 3 THEN RAISE EXCEPTION 'medicines with a CNPM code'; END IF;
END $$;

-- The partner views have something to show: an invoice partly collected, a ledger whose
-- balance moves both ways, products that went to a customer on a voucher and an invoice, and
-- private customers recorded as legal persons since the accounting close.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM view_doc_com_rest_curent_cu_previz WHERE val_mon_inc > 0 AND rest_mon_com > 0) THEN
    RAISE EXCEPTION 'no open invoice partly collected';
  END IF;
  PERFORM o_fisa_client('Transilvania Logistic SRL');
  IF NOT EXISTS (SELECT 1 FROM fisa_client WHERE val_mon_inc > 0) OR (SELECT count(DISTINCT sold) FROM fisa_client) < 2 THEN
    RAISE EXCEPTION 'the fleet customer''s ledger has no running balance';
  END IF;
  IF NOT EXISTS (SELECT partener FROM view_uj_fisamag f JOIN articol a USING (articol)
                  WHERE a.da_nu_stocabil AND f.tip_doc IN ('BC', 'FactCI')
                  GROUP BY partener HAVING count(DISTINCT f.tip_doc) = 2) THEN
    RAISE EXCEPTION 'no products sold to a customer';
  END IF;
  PERFORM o_corectare_da_nu_persoana_juridica((SELECT data_co FROM aplicatie WHERE aplicatie = 'Contabilitate'), current_date);
  IF (SELECT count(*) FROM corectie_pj) < 2 THEN RAISE EXCEPTION 'no legal-person corrections proposed'; END IF;
END $$;
