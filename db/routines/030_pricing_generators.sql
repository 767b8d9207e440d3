-- Pricing of a document line and generation of the follow-up documents of an estimate.

-- Price of an article for a partner on a document.
--   1. List price: the work point's own price (articol_pret_punct_lucru) when the work point
--      sells at its own prices (eu_punct_lucru.da_nu_pret_pe_punct_lucru), else
--      articol.pret_vanz_lei. Price without mark-up: articol.pret_fara_adaos_lei (the list
--      price when not set).
--   2. A partner of a policy with da_nu_pret_client (policy 'client') who has a client price
--      for the article (partener_articol.pret_la_client_lei) gets that price, no discount.
--   3. Otherwise, when the article allows discounts (da_nu_discount), the discount percent
--      is the first set of: the article's percent for the partner's dealer type
--      (articol_tip_dealer), the dealer type's percent (tip_dealer.proc_dealer), the price
--      policy's percent (politica_pret.proc_discount); else 0. The price is the list price
--      less the discount, rounded to articol.rotunjire_lei decimals (2 when not set).
--   4. nr_um_ambalare > 1 prices a package of that many units.
-- Result: pret_vanz_lei (the price), cant (the price without mark-up for the same
-- quantity), discount (percent), plus proc_tva and sursa_pret (which rule gave the price).
-- An unknown article or one without a price gives one row with price 0.
CREATE FUNCTION o_pos_proceseaza_pret(pcod_art text, particol text, ppartener text, peu_punct_lucru text,
                                      pdata_doc date, pnr_doc text, ptip_doc text, ppartener_punct_lucru text,
                                      pnr_um_ambalare integer)
RETURNS TABLE (pret_vanz_lei double precision, cant double precision, discount double precision,
               proc_tva double precision, sursa_pret varchar)
LANGUAGE plpgsql STABLE AS $$
DECLARE
  a record;
  p record;
  v_list double precision;
  v_fara_adaos double precision;
  v_disc double precision;
  v_client double precision;
  v_dec integer;
  v_mult integer := CASE WHEN coalesce(pnr_um_ambalare, 0) > 1 THEN pnr_um_ambalare ELSE 1 END;
BEGIN
  IF particol IS NULL AND (pcod_art IS NULL OR btrim(pcod_art) = '') THEN
    RAISE EXCEPTION 'o_pos_proceseaza_pret: articol must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  IF pnr_um_ambalare < 0 THEN
    RAISE EXCEPTION 'o_pos_proceseaza_pret: nr_um_ambalare must not be negative (%)', pnr_um_ambalare
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF particol IS NOT NULL THEN
    SELECT * INTO a FROM articol x WHERE x.articol = particol;
  ELSE
    SELECT * INTO a FROM articol x WHERE x.cod_art = btrim(pcod_art) ORDER BY x.discontinued, x.articol LIMIT 1;
  END IF;
  IF a.articol IS NULL OR a.pret_vanz_lei IS NULL THEN
    RETURN QUERY SELECT 0::double precision, 0::double precision, 0::double precision,
                        a.proc_tva, 'fara pret'::varchar;
    RETURN;
  END IF;

  v_dec := coalesce(a.rotunjire_lei, 2);
  v_list := a.pret_vanz_lei;
  IF peu_punct_lucru IS NOT NULL THEN
    SELECT ap.pret_vanz_lei INTO v_client
      FROM eu_punct_lucru w JOIN articol_pret_punct_lucru ap ON ap.eu_punct_lucru = w.eu_punct_lucru
     WHERE w.eu_punct_lucru = peu_punct_lucru AND w.da_nu_pret_pe_punct_lucru AND ap.articol = a.articol;
    IF v_client IS NOT NULL THEN v_list := v_client; END IF;
  END IF;
  v_fara_adaos := coalesce(a.pret_fara_adaos_lei, v_list);

  SELECT pa.politica_pret, pa.tip_dealer, coalesce(pp.da_nu_pret_client, false) AS pret_client,
         pp.proc_discount AS proc_politica
    INTO p
    FROM partener pa LEFT JOIN politica_pret pp ON pp.politica_pret = pa.politica_pret AND NOT pp.discontinued
   WHERE pa.partener = ppartener;

  IF p.pret_client THEN
    SELECT x.pret_la_client_lei INTO v_client FROM partener_articol x
     WHERE x.partener = ppartener AND x.articol = a.articol AND x.pret_la_client_lei IS NOT NULL;
    IF v_client IS NOT NULL THEN
      RETURN QUERY SELECT v_client * v_mult, v_fara_adaos * v_mult, 0::double precision, a.proc_tva,
                          'pret client'::varchar;
      RETURN;
    END IF;
  END IF;

  v_disc := 0;
  IF a.da_nu_discount THEN
    v_disc := coalesce((SELECT td.proc_dealer FROM articol_tip_dealer td
                         WHERE td.articol = a.articol AND td.tip_dealer = p.tip_dealer),
                       (SELECT t.proc_dealer FROM tip_dealer t WHERE t.tip_dealer = p.tip_dealer AND NOT t.discontinued),
                       p.proc_politica, 0);
  END IF;
  RETURN QUERY SELECT round((v_list * (100 - v_disc) / 100 * v_mult)::numeric, v_dec)::double precision,
                      round((v_fara_adaos * v_mult)::numeric, v_dec)::double precision,
                      v_disc, a.proc_tva,
                      (CASE WHEN v_disc <> 0 THEN 'discount' ELSE 'pret lista' END)::varchar;
END $$;

-- Checks shared by the generators: a required text argument.
CREATE FUNCTION gen_cere_text(prutina text, pnume text, pvaloare text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
  IF pvaloare IS NULL OR btrim(pvaloare) = '' THEN
    RAISE EXCEPTION '%: % must not be empty', prutina, pnume USING ERRCODE = 'null_value_not_allowed';
  END IF;
  RETURN pvaloare;
END $$;

-- Consumption voucher of an estimate. Writes the header (warehouse magazie_sursa = pmag,
-- base document = the estimate, order and place as given) and one line per material line of
-- the estimate (articles that are not labour operations), in the estimate's line order.
-- Stock: each stock-kept article is taken out of the warehouse from the receipt lines with
-- remaining quantity (cant_sold), oldest first; the line's price is the average cost of the
-- quantities taken (the article's purchase price, else the estimate price, when nothing
-- could be taken). A quantity that cannot be covered raises an error when poperarestoc is
-- true; otherwise it stays on the voucher line as cant_sold (a shortage, shown as negative
-- stock). Everything is written or nothing. Returns the number of lines written.
CREATE FUNCTION o_gen_generare_BC(pdata_doc date, ptip_doc text, pnr_doc text, pmag text, pemitent text,
                                  poperator text, pcom_int text, ploc text, peu_punct_lucru text,
                                  pdata_doc_sursa date, ptip_doc_sursa text, pnr_doc_sursa text,
                                  poperarestoc boolean)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  r constant text := 'o_gen_generare_BC';
  src doc%ROWTYPE;
  l record;
  lot record;
  v_rest double precision;
  v_take double precision;
  v_cost double precision;
  v_luat double precision;
  v_pret double precision;
  n integer := 0;
BEGIN
  IF pdata_doc IS NULL THEN RAISE EXCEPTION '%: data_doc must not be null', r USING ERRCODE = 'null_value_not_allowed'; END IF;
  IF pdata_doc_sursa IS NULL THEN RAISE EXCEPTION '%: data_doc_sursa must not be null', r USING ERRCODE = 'null_value_not_allowed'; END IF;
  IF poperarestoc IS NULL THEN RAISE EXCEPTION '%: operarestoc must not be null', r USING ERRCODE = 'null_value_not_allowed'; END IF;
  PERFORM gen_cere_text(r, 'tip_doc', ptip_doc), gen_cere_text(r, 'nr_doc', pnr_doc), gen_cere_text(r, 'mag', pmag),
          gen_cere_text(r, 'emitent', pemitent), gen_cere_text(r, 'operator', poperator),
          gen_cere_text(r, 'tip_doc_sursa', ptip_doc_sursa), gen_cere_text(r, 'nr_doc_sursa', pnr_doc_sursa);
  IF length(pnr_doc) > 15 THEN
    RAISE EXCEPTION '%: nr_doc "%" is longer than 15 characters', r, pnr_doc USING ERRCODE = 'string_data_right_truncation';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tip_doc t WHERE t.tip_doc = ptip_doc AND t.stoc_iesire) THEN
    RAISE EXCEPTION '%: tip_doc "%" is not a stock exit document type', r, ptip_doc USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM magazie m WHERE m.magazie = pmag) THEN
    RAISE EXCEPTION '%: mag "%" is not a known warehouse', r, pmag USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF pcom_int IS NOT NULL AND NOT EXISTS (SELECT 1 FROM com_int c WHERE c.com_int = pcom_int) THEN
    RAISE EXCEPTION '%: com_int "%" is not a known order', r, pcom_int USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT * INTO src FROM doc d WHERE d.data_doc = pdata_doc_sursa AND d.tip_doc = ptip_doc_sursa AND d.nr_doc = pnr_doc_sursa;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%: source document % % of % does not exist', r, ptip_doc_sursa, pnr_doc_sursa, pdata_doc_sursa
      USING ERRCODE = 'no_data_found';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM doc_poz p JOIN articol a ON a.articol = p.articol
                  WHERE p.data_doc = src.data_doc AND p.tip_doc = src.tip_doc AND p.nr_doc = src.nr_doc
                    AND NOT a.da_nu_operatie) THEN
    RAISE EXCEPTION '%: source document % % has no material lines', r, ptip_doc_sursa, pnr_doc_sursa
      USING ERRCODE = 'no_data_found';
  END IF;
  IF EXISTS (SELECT 1 FROM doc d WHERE d.data_doc = pdata_doc AND d.tip_doc = ptip_doc AND d.nr_doc = pnr_doc) THEN
    RAISE EXCEPTION '%: document % % of % already exists', r, ptip_doc, pnr_doc, pdata_doc USING ERRCODE = 'unique_violation';
  END IF;

  INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, partener_punct_lucru,
                   com_int, loc, eu_punct_lucru, magazie_sursa, data_emitere, data_stoc, obs_txt,
                   data_doc_baza, tip_doc_baza, nr_doc_baza, da_nu_contare, cine_preda, cine_primeste)
  VALUES (pdata_doc, ptip_doc, pnr_doc, pemitent, poperator, 'Lei', 1, src.partener, src.partener_punct_lucru,
          pcom_int, ploc, peu_punct_lucru, pmag, now(), now(),
          left('Consum pentru ' || src.tip_doc || ' ' || src.nr_doc, 200),
          src.data_doc, src.tip_doc, src.nr_doc, true, pemitent, ploc);

  FOR l IN SELECT p.*, a.da_nu_stocabil, a.pret_intrare_lei
             FROM doc_poz p JOIN articol a ON a.articol = p.articol
            WHERE p.data_doc = src.data_doc AND p.tip_doc = src.tip_doc AND p.nr_doc = src.nr_doc
              AND NOT a.da_nu_operatie
            ORDER BY p.scv LOOP
    v_rest := CASE WHEN l.da_nu_stocabil AND coalesce(l.cant, 0) > 0 THEN l.cant ELSE 0 END;
    v_cost := 0;
    v_luat := 0;
    IF v_rest > 0 THEN
      FOR lot IN SELECT p.data_doc, p.tip_doc, p.nr_doc, p.scv, p.cant_sold, p.pret
                   FROM doc_poz p
                   JOIN doc d ON d.data_doc = p.data_doc AND d.tip_doc = p.tip_doc AND d.nr_doc = p.nr_doc
                   JOIN tip_doc t ON t.tip_doc = p.tip_doc AND t.stoc_intrare
                  WHERE p.articol = l.articol AND p.cant_sold > 0
                    AND coalesce(d.magazie_dest, d.magazie_sursa) = pmag
                  ORDER BY p.data_doc, p.nr_doc, p.scv
                    FOR UPDATE OF p LOOP
        v_take := least(v_rest, lot.cant_sold);
        UPDATE doc_poz SET cant_sold = cant_sold - v_take
         WHERE data_doc = lot.data_doc AND tip_doc = lot.tip_doc AND nr_doc = lot.nr_doc AND scv = lot.scv;
        v_cost := v_cost + v_take * coalesce(lot.pret, 0);
        v_luat := v_luat + v_take;
        v_rest := v_rest - v_take;
        EXIT WHEN v_rest <= 0;
      END LOOP;
      IF v_rest > 0 AND poperarestoc THEN
        RAISE EXCEPTION '%: not enough stock of "%" in warehouse % (missing %)', r, l.articol, pmag, v_rest
          USING ERRCODE = 'check_violation';
      END IF;
    END IF;
    v_pret := CASE WHEN v_luat > 0 THEN round((v_cost / v_luat)::numeric, 4)::double precision
                   ELSE coalesce(l.pret_intrare_lei, l.pret) END;
    n := n + 1;
    INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, detaliu_articol, um, cant, pret,
                         pret_vanz_lei_initial, pret_fara_adaos_lei_init, proc_discount_init, loc, nr_obiect, cant_sold)
    VALUES (pdata_doc, ptip_doc, pnr_doc, n, l.articol, l.detaliu_articol, l.um, l.cant, v_pret,
            l.pret, l.pret_fara_adaos_lei_init, l.proc_discount_init, coalesce(ploc, l.loc), l.nr_obiect, greatest(v_rest, 0));
  END LOOP;
  RETURN n;
END $$;

-- Client invoice of an estimate ("attached estimate"): the header (partner, order, place,
-- work point, base document = the estimate, due date from the partner's payment term) and
-- every line of the estimate, materials and labour, at the estimate's quantities and prices.
-- VAT comes from articol.proc_tva; the header values (val_mon_marfa without VAT,
-- val_mon_tva, val_mon with VAT) are kept by the line triggers. The invoice has no
-- warehouse: the materials leave stock through the estimate's consumption voucher.
-- Everything is written or nothing. Returns the number of lines written.
CREATE FUNCTION o_gen_generare_fact_deviz_atasat(pdata_doc date, ptip_doc text, pnr_doc text, ppartener text,
                                                 pemitent text, poperator text, pcom_int text, ploc text,
                                                 pid_auto text, peu_punct_lucru text, pdata_doc_sursa date,
                                                 ptip_doc_sursa text, pnr_doc_sursa text)
RETURNS integer
LANGUAGE plpgsql AS $$
DECLARE
  r constant text := 'o_gen_generare_fact_deviz_atasat';
  src doc%ROWTYPE;
  v_partener text;
  v_zile integer;
  v_nr_auto text;
  n integer;
BEGIN
  IF pdata_doc IS NULL THEN RAISE EXCEPTION '%: data_doc must not be null', r USING ERRCODE = 'null_value_not_allowed'; END IF;
  IF pdata_doc_sursa IS NULL THEN RAISE EXCEPTION '%: data_doc_sursa must not be null', r USING ERRCODE = 'null_value_not_allowed'; END IF;
  PERFORM gen_cere_text(r, 'tip_doc', ptip_doc), gen_cere_text(r, 'nr_doc', pnr_doc),
          gen_cere_text(r, 'emitent', pemitent), gen_cere_text(r, 'operator', poperator),
          gen_cere_text(r, 'tip_doc_sursa', ptip_doc_sursa), gen_cere_text(r, 'nr_doc_sursa', pnr_doc_sursa);
  IF length(pnr_doc) > 15 THEN
    RAISE EXCEPTION '%: nr_doc "%" is longer than 15 characters', r, pnr_doc USING ERRCODE = 'string_data_right_truncation';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM tip_doc t WHERE t.tip_doc = ptip_doc AND NOT t.stoc_intrare AND t.da_nu_val_cu_tva) THEN
    RAISE EXCEPTION '%: tip_doc "%" is not an invoice document type', r, ptip_doc USING ERRCODE = 'invalid_parameter_value';
  END IF;
  SELECT * INTO src FROM doc d WHERE d.data_doc = pdata_doc_sursa AND d.tip_doc = ptip_doc_sursa AND d.nr_doc = pnr_doc_sursa;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%: source document % % of % does not exist', r, ptip_doc_sursa, pnr_doc_sursa, pdata_doc_sursa
      USING ERRCODE = 'no_data_found';
  END IF;
  IF NOT EXISTS (SELECT 1 FROM doc_poz p WHERE p.data_doc = src.data_doc AND p.tip_doc = src.tip_doc AND p.nr_doc = src.nr_doc) THEN
    RAISE EXCEPTION '%: source document % % has no lines', r, ptip_doc_sursa, pnr_doc_sursa USING ERRCODE = 'no_data_found';
  END IF;
  v_partener := coalesce(nullif(btrim(ppartener), ''), src.partener);
  IF v_partener IS NULL THEN
    RAISE EXCEPTION '%: partener must not be empty (the source has no partner either)', r USING ERRCODE = 'null_value_not_allowed';
  END IF;
  SELECT pa.nr_zile_scadenta_default INTO v_zile FROM partener pa WHERE pa.partener = v_partener;
  IF NOT FOUND THEN
    RAISE EXCEPTION '%: partener "%" is not a known partner', r, v_partener USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF pcom_int IS NOT NULL AND NOT EXISTS (SELECT 1 FROM com_int c WHERE c.com_int = pcom_int) THEN
    RAISE EXCEPTION '%: com_int "%" is not a known order', r, pcom_int USING ERRCODE = 'invalid_parameter_value';
  END IF;
  IF pid_auto IS NOT NULL THEN
    SELECT f.nr_auto INTO v_nr_auto FROM fisa_auto f WHERE f.id_auto = pid_auto;
    IF NOT FOUND THEN
      RAISE EXCEPTION '%: id_auto "%" is not a known vehicle card', r, pid_auto USING ERRCODE = 'invalid_parameter_value';
    END IF;
  END IF;
  IF EXISTS (SELECT 1 FROM doc d WHERE d.data_doc = pdata_doc AND d.tip_doc = ptip_doc AND d.nr_doc = pnr_doc) THEN
    RAISE EXCEPTION '%: document % % of % already exists', r, ptip_doc, pnr_doc, pdata_doc USING ERRCODE = 'unique_violation';
  END IF;

  INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, partener_punct_lucru,
                   titular_contract, com_int, loc, eu_punct_lucru, data_emitere, data_scadenta, obs_txt,
                   banca_eu, cont_banca_eu, data_doc_baza, tip_doc_baza, nr_doc_baza, da_nu_jurnal_tva, da_nu_contare)
  VALUES (pdata_doc, ptip_doc, pnr_doc, pemitent, poperator, coalesce(src.moneda, 'Lei'), coalesce(src.curs, 1),
          v_partener, CASE WHEN v_partener = src.partener THEN src.partener_punct_lucru END,
          src.titular_contract, pcom_int, ploc, peu_punct_lucru, now(), pdata_doc + coalesce(v_zile, 0),
          left('Conform deviz ' || src.nr_doc || ' din ' || to_char(src.data_doc, 'DD.MM.YYYY')
               || coalesce(', auto ' || v_nr_auto, ''), 200),
          src.banca_eu, src.cont_banca_eu, src.data_doc, src.tip_doc, src.nr_doc, true, true);

  INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, detaliu_articol, um, cant, pret,
                       pret_vanz_lei_initial, pret_fara_adaos_lei_init, proc_discount_init, loc, nr_obiect, cant_sold)
  SELECT pdata_doc, ptip_doc, pnr_doc, row_number() OVER (ORDER BY a.da_nu_operatie, p.scv), p.articol,
         p.detaliu_articol, p.um, p.cant, p.pret, p.pret_vanz_lei_initial, p.pret_fara_adaos_lei_init,
         p.proc_discount_init, p.loc, p.nr_obiect, 0
    FROM doc_poz p JOIN articol a ON a.articol = p.articol
   WHERE p.data_doc = src.data_doc AND p.tip_doc = src.tip_doc AND p.nr_doc = src.nr_doc;
  GET DIAGNOSTICS n = ROW_COUNT;
  RETURN n;
END $$;
