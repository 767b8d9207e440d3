-- Customer ledger, open documents, estimate analysis, service order print list, price
-- journal and article group views against hand-computed figures.
INSERT INTO partener (partener, da_nu_client) VALUES ('L Client', true);
INSERT INTO articol (articol, um, pret_vanz_lei, proc_tva, da_nu_operatie) VALUES ('L Piesa', 'buc', 100, 21, false),
                                                                                  ('L Manopera', 'ora', 4.115, 21, true);
INSERT INTO doc (data_doc, tip_doc, nr_doc, partener) VALUES
  (date '2026-01-10', 'FactCI', 'L-A', 'L Client'), (date '2026-01-20', 'FactCI', 'L-B', 'L Client');
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret, proc_discount_init) VALUES
  (date '2026-01-10', 'FactCI', 'L-A', 1, 'L Piesa', 1, 100, 0), (date '2026-01-20', 'FactCI', 'L-B', 1, 'L Piesa', 2, 50, 0);
INSERT INTO doc (data_doc, tip_doc, nr_doc, partener, val_mon, data_doc_baza, tip_doc_baza, nr_doc_baza) VALUES
  (date '2026-01-15', 'ChitCI', 'L-C1', 'L Client', 100, date '2026-01-10', 'FactCI', 'L-A'),
  (date '2026-01-20', 'ExtrCI', 'L-C2', 'L Client', 21, date '2026-01-10', 'FactCI', 'L-A');

DO $$
DECLARE
  got text;
BEGIN
  IF (SELECT nr FROM o_fisa_client('L Client')) <> 4 THEN RAISE EXCEPTION 'ledger rows'; END IF;
  SELECT string_agg(concat_ws(':', rand, coalesce(nr_doc_inc, nr_doc), coalesce(val_mon, -val_mon_inc), sold), ' ' ORDER BY rand) INTO got
    FROM fisa_client;
  IF got <> '1:L-A:121:121 2:L-C1:-100:21 3:L-B:121:142 4:L-C2:-21:121' THEN RAISE EXCEPTION 'ledger %', got; END IF;
  -- Another partner's ledger replaces the rows.
  PERFORM o_fisa_client('Omniasig VIG');
  IF EXISTS (SELECT 1 FROM fisa_client WHERE coalesce(nr_doc_inc, nr_doc) LIKE 'L-%') THEN RAISE EXCEPTION 'old ledger rows stayed'; END IF;
  -- The rows are the session's own; the shared table stays empty.
  IF EXISTS (SELECT 1 FROM public.fisa_client) THEN RAISE EXCEPTION 'ledger rows in the shared table'; END IF;
  BEGIN
    PERFORM o_fisa_client('Nimeni');
    RAISE EXCEPTION 'no error for an unknown partner' USING ERRCODE = 'TE001';
  EXCEPTION WHEN invalid_parameter_value THEN NULL;
  END;

  SELECT string_agg(nr_doc || ':' || val_mon || ':' || val_mon_inc || ':' || rest_mon_com, ' ' ORDER BY nr_doc) INTO got
    FROM view_doc_com_rest_curent_cu_previz WHERE partener = 'L Client';
  IF got <> 'L-B:121:0:121' THEN RAISE EXCEPTION 'open documents %', got; END IF;

  SELECT string_agg(partener || ':' || articol || ':' || cant_vandut || ':' || val_vanzare, ' ') INTO got
    FROM view_uj_situatie_titlu WHERE articol = 'L Piesa';
  IF got <> 'L Client:L Piesa:3:200.00' THEN RAISE EXCEPTION 'stock situation %', got; END IF;
END $$;

-- Estimate analysis: only the period written last into data_list.
INSERT INTO doc (data_doc, tip_doc, nr_doc, partener, com_int) VALUES
  (date '2031-05-05', 'DevAuto', 'V-1', 'L Client', '10001'), (date '2031-07-01', 'DevAuto', 'V-2', 'L Client', '10001');
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, cant, pret) VALUES
  (date '2031-05-05', 'DevAuto', 'V-1', 1, 'L Manopera', 3, 4.115), (date '2031-05-05', 'DevAuto', 'V-1', 2, 'L Piesa', 1, 100),
  (date '2031-07-01', 'DevAuto', 'V-2', 1, 'L Piesa', 1, 100);
INSERT INTO doc_devauto (data_doc, tip_doc, nr_doc, asigurator, km_bord) VALUES (date '2031-05-05', 'DevAuto', 'V-1', 'Omniasig VIG', 1234);
UPDATE data_list SET data_incep = date '2031-05-01', data_sf = date '2031-05-31';
DO $$
DECLARE
  got text;
BEGIN
  SELECT string_agg(concat_ws(':', nr_doc, tip, scv, val_poz, valoare_deviz, asigurator, km_bord, com_int_doc,
                              gr_pret_manopera_service IS NOT NULL, data_incep_list, data_sf_list), ' ') INTO got
    FROM view_devauto;
  IF got <> 'V-1:Manopera:1:12.35:112.35:Omniasig VIG:1234:10001:t:2031-05-01:2031-05-31 V-1:Material:2:100:112.35:Omniasig VIG:1234:10001:t:2031-05-01:2031-05-31' THEN
    RAISE EXCEPTION 'view_devauto %', got;
  END IF;
END $$;

-- Service order print list: one row per list row, requested first, parts last.
INSERT INTO com_int (com_int, partener, id_auto) SELECT 'V-CMD', proprietar, id_auto FROM fisa_auto ORDER BY id_auto LIMIT 1;
INSERT INTO cisa_lucrare_solicitata (com_int, scv, lucrare_service) VALUES ('V-CMD', 1, 'Revizie periodică');
INSERT INTO cisa_lucrare_recomandata (com_int, scv, lucrare_service, da_nu_acceptata) VALUES
  ('V-CMD', 2, 'Geometrie roți', false), ('V-CMD', 1, 'Înlocuire baterie', true);
INSERT INTO cisa_piese_client (com_int, scv, articol, cant_n) VALUES ('V-CMD', 1, 'L Piesa', 2.5);
DO $$
DECLARE
  got text;
BEGIN
  SELECT string_agg(concat_ws(':', tip_inreg, s_lucrare_service, r_lucrare_service, r_da_nu_acceptata, p_articol, p_cant_n,
                              nr_auto IS NOT NULL), ' ') INTO got
    FROM view_com_int_sevice WHERE com_int = 'V-CMD';
  IF got <> 'solicitata:Revizie periodică:t recomandata:Înlocuire baterie:t:t recomandata:Geometrie roți:f:t piese:L Piesa:2.5000000:t' THEN
    RAISE EXCEPTION 'view_com_int_sevice %', got;
  END IF;
END $$;

-- Price journal: a row per change of the sale price, none for other changes.
DO $$
BEGIN
  UPDATE articol SET pret_vanz_lei = 110, emitent = 'MIHAI' WHERE articol = 'L Piesa';
  UPDATE articol SET detaliu_articol = 'nou', emitent = 'MIHAI' WHERE articol = 'L Piesa';
  UPDATE articol SET pret_vanz_lei = 110 WHERE articol = 'L Piesa';
  IF (SELECT string_agg(concat_ws(':', pret_vanz_lei_ant, pret_vanz_lei, emitent, eu_punct_lucru), ' ') FROM jurnal_modif_preturi
       WHERE articol = 'L Piesa') <> '100:110:MIHAI:Atelier Florești' THEN
    RAISE EXCEPTION 'price journal %', (SELECT string_agg(row(j.*)::text, ' ') FROM jurnal_modif_preturi j WHERE articol = 'L Piesa');
  END IF;
END $$;

-- Group levels and articles filed under a non-leaf group.
INSERT INTO grupa_articol (grupa_articol, grupa_articol_sup) VALUES ('Filtre ulei', 'Filtre');
DO $$
BEGIN
  IF (SELECT grupa_articol_sup_2 FROM view_grupa_articol_nivele WHERE grupa_articol = 'Filtre ulei') <> 'Piese auto' THEN
    RAISE EXCEPTION 'grandparent group';
  END IF;
  IF (SELECT count(*) FROM view_articol_cu_grupa_articol_non_frunza WHERE grupa_articol = 'Filtre')
     <> (SELECT count(*) FROM articol WHERE grupa_articol = 'Filtre') OR
     EXISTS (SELECT 1 FROM view_articol_cu_grupa_articol_non_frunza WHERE grupa_articol = 'Frane') THEN
    RAISE EXCEPTION 'articles of non-leaf groups';
  END IF;
END $$;
