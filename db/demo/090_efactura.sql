-- What the demo shop's e-invoices need: a VAT category for every VAT treatment and article,
-- registration dates of the customers' trade-register entries, a customer in Bucharest and one
-- in Germany, and a few client invoices of the kinds a shop issues (foreign currency with
-- reverse charge, two VAT rates with an exempt line, a red invoice).

INSERT INTO tip_tratare_tva (tip_tratare_tva, den_tip_tratare_tva, da_nu_jurnal_vanz, da_nu_tva_zero) VALUES
  ('SCUTIT', 'Scutit fără drept de deducere', true, true);
INSERT INTO ruvazur.tva_categorie_efactura (tip_tratare_tva, categorie_tva, cod_scutire, motiv_scutire) VALUES
  ('TVA', 'S', NULL, NULL),
  ('TI', 'AE', 'VATEX-EU-AE', 'Taxare inversă'),
  ('SCUTIT', 'E', NULL, 'Scutit conform art. 292 din Codul fiscal');
UPDATE articol SET tip_tratare_tva = 'TVA' WHERE tip_tratare_tva IS NULL;

INSERT INTO articol (articol, cod_art, um, grupa_articol, gr_art_contare, da_nu_stocabil, da_nu_operatie, moneda,
                     pret_vanz_lei, proc_tva, tip_tratare_tva, emitent)
VALUES ('Intermediere asigurare CASCO', 'AS0001', 'buc', 'Diagnoza', 'Servicii', false, true, 'Lei', 150, 0, 'SCUTIT', 'ZELTO'),
       ('Carte tehnică service auto', 'CT0001', 'buc', 'Diagnoza', 'Marfuri', false, false, 'Lei', 89.90, 11, 'TVA', 'ZELTO');

UPDATE partener SET reg_comert_data = data_ins - 400 WHERE reg_comert_nr IS NOT NULL AND reg_comert_data IS NULL;

INSERT INTO partener (partener, cod_cci, atribut_fiscal, reg_comert_jud, reg_comert_nr, reg_comert_data, da_nu_client,
                      da_nu_persoana_juridica, da_nu_platitor_tva, gr_partener, telefon, email_adr, tara, localit, adresa,
                      strada, nr_strada, sector, judet_ro, moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
VALUES ('Bucur Flote Auto SRL', 'RO' || pg_temp.demo_cui(31245567), 'RO', 'J40', '8821', '2013-03-12', true, true, true,
        'Flote', '021 323 4455', 'flote@bucurflote.ro', 'RO', 'București', 'Bd. Unirii 45', 'Bd. Unirii', '45', '3',
        'București', 'Lei', 30, '2024-05-02', 'ZELTO'),
       ('Autohaus Weber GmbH', 'DE298765431', NULL, NULL, NULL, NULL, true, true, true, 'Clienti PJ', '+49 89 5512 300',
        'service@autohaus-weber.de', 'DE', 'München', 'Landsberger Straße 210', 'Landsberger Straße', '210', NULL, NULL,
        'EUR', 30, '2025-02-10', 'ZELTO');

-- Invoices of the last days, numbered EF1.. apart from the invoice series, whose next number stays
-- the one the shop's estimates lead to.
DO $$
DECLARE
  nr text;
  red text := 'EF3';
  src record;
BEGIN
  -- To the German customer, in euro: reverse charge.
  nr := 'EF1';
  INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                   data_scadenta, banca_eu, cont_banca_eu, obs_txt)
  SELECT current_date - 3, 'FactCI', nr, 'ZELTO', 'ZELTO', 'EUR', c.curs_bnr, 'Autohaus Weber GmbH', 'Sediu Cluj',
         current_date - 3, current_date + 27, b.banca, b.cont_banca, 'Reparație autoturism flotă DE'
    FROM curs c, eu_banca b
   WHERE c.moneda = 'EUR' AND c.data_curs = current_date - 3 AND b.moneda = 'EUR';
  INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial)
  SELECT current_date - 3, 'FactCI', nr, row_number() OVER (ORDER BY a.articol), a.articol, a.um, q.cant, q.pret, NULL
    FROM (VALUES ('Înlocuire kit distribuție', 3.5, 36.00), ('Verificare alternator', 0.4, 40.00)) q(art, cant, pret)
    JOIN articol a ON a.articol = q.art;

  -- To the Bucharest fleet: parts at 21 %, a book at 11 %, an exempt insurance service.
  nr := 'EF2';
  INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                   data_scadenta, banca_eu, cont_banca_eu, obs_txt)
  VALUES (current_date - 2, 'FactCI', nr, 'ZELTO', 'ZELTO', 'Lei', 1, 'Bucur Flote Auto SRL', 'Sediu Cluj', current_date - 2,
          current_date + 28, 'Banca Transilvania', 'RO49BTRL01301202925689XX', 'Revizie flotă');
  INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial, proc_discount_init)
  SELECT current_date - 2, 'FactCI', nr, q.scv, a.articol, a.um, q.cant, q.pret, a.pret_vanz_lei, q.disc
    FROM (VALUES (1, 'Înlocuire filtru ulei și ulei motor', 2.0, 171.00, 5.0), (2, 'Carte tehnică service auto', 1.0, 89.90, 0.0),
                 (3, 'Intermediere asigurare CASCO', 1.0, 150.00, 0.0)) q(scv, art, cant, pret, disc)
    JOIN articol a ON a.articol = q.art;

  -- A red invoice that reverses the newest invoice of the estimates to a VAT payer.
  SELECT d.* INTO src FROM doc d JOIN partener pa ON pa.partener = d.partener
   WHERE d.tip_doc = 'FactCI' AND d.data_doc_baza IS NOT NULL AND pa.da_nu_platitor_tva
   ORDER BY d.data_doc DESC, d.nr_doc DESC LIMIT 1;
  INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, data_emitere,
                   data_scadenta, banca_eu, cont_banca_eu, data_doc_baza, tip_doc_baza, nr_doc_baza, obs_txt)
  VALUES (current_date - 1, 'FactCI', red, 'ZELTO', 'ZELTO', src.moneda, src.curs, src.partener, src.eu_punct_lucru,
          current_date - 1, current_date - 1, src.banca_eu, src.cont_banca_eu, src.data_doc, 'FactCI', src.nr_doc,
          'Stornare factura ' || src.nr_doc);
  INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, pret_vanz_lei_initial)
  SELECT current_date - 1, 'FactCI', red, p.scv, p.articol, p.um, -p.cant, p.pret, p.pret_vanz_lei_initial
    FROM doc_poz p WHERE p.data_doc = src.data_doc AND p.tip_doc = 'FactCI' AND p.nr_doc = src.nr_doc;
END $$;
