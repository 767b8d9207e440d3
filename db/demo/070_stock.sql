-- Stock kept outside the shop: a consignment warehouse at a fleet customer's vehicle pool
-- (Someș Trans, work point "Parc auto Apahida"), stocked by a receipt of parts that the shop
-- also keeps in M1, at a later purchase price; and first-aid kit medicines priced from the
-- official medicines list (CANA).

INSERT INTO magazie (magazie, den_magazie, eu_punct_lucru, gestionar, localit, adresa, tip_mag, jurnal, da_nu_cod_bare)
VALUES ('M5', 'Consignație Someș Trans - Parc auto Apahida', 'Sediu Cluj', 'MIHAI', 'Apahida', 'Str. Libertății 40',
        'Depozit', 'JS', false);
UPDATE partener_punct_lucru SET magazie_pl = 'M5'
 WHERE partener = 'Someș Trans SRL' AND partener_punct_lucru = 'Parc auto Apahida';

INSERT INTO doc (data_doc, tip_doc, nr_doc, emitent, operator, moneda, curs, partener, eu_punct_lucru, magazie_dest,
                 data_emitere, data_scadenta, obs_txt, da_nu_contare, data_stoc, jurnal)
VALUES (current_date - 20, 'NIR', '41', 'ZELTO', 'ZELTO', 'Lei', 1, 'Bardi Auto SRL', 'Sediu Cluj', 'M5',
        (current_date - 20)::timestamp + interval '11 hours', current_date + 10,
        'Stoc în consignație la Someș Trans, Parc auto Apahida', true, (current_date - 20)::timestamp, 'JC');
-- The parts are ones whose M1 receipts vouchers have partly used and that were invoiced, so that
-- their stock card shows every kind of movement.
INSERT INTO doc_poz (data_doc, tip_doc, nr_doc, scv, articol, um, cant, pret, cant_sold)
SELECT current_date - 20, 'NIR', '41', p.n, p.articol, p.um, p.cant, round((p.pret_intrare_lei * 1.04)::numeric, 2), p.cant
  FROM (SELECT row_number() OVER (ORDER BY a.articol) AS n, a.articol, a.um, a.pret_intrare_lei,
               CASE WHEN a.um IN ('l', 'kg') THEN 40 ELSE 3 END AS cant
          FROM articol a
         WHERE EXISTS (SELECT 1 FROM doc_poz r JOIN doc d USING (data_doc, tip_doc, nr_doc)
                        WHERE r.articol = a.articol AND r.tip_doc = 'NIR' AND d.magazie_dest = 'M1'
                          AND r.cant_sold > 0 AND r.cant_sold < r.cant)
           AND EXISTS (SELECT 1 FROM doc_poz f WHERE f.articol = a.articol AND f.tip_doc = 'FactCI')
         ORDER BY a.articol LIMIT 4) p;
UPDATE serie_doc SET nr_curent = 41 WHERE tip_doc = 'NIR' AND magazie = '';

-- First-aid kit medicines, named by their CNPM code in the medicines list.
INSERT INTO articol (articol, cod_art, detaliu_articol, um, grupa_articol, gr_articol_pret, gr_chelt_ven_postc,
                     gr_art_contare, da_nu_stocabil, da_nu_operatie, da_nu_serial_no, apare_furn, apare_client, moneda,
                     pret_intrare_lei, pret_vanz_lei, pret_fara_adaos_lei, proc_tva, cod_cnpm, cod_bare, conts_venit,
                     conta_venit, data_pret, emitent, data_ins)
SELECT m.articol, m.cod_art, NULL, 'buc', 'Piese auto', p.gr_articol_pret, p.gr_chelt_ven_postc, p.gr_art_contare,
       true, false, false, true, true, 'Lei', m.pret * 0.8, m.pret, m.pret * 0.8, 9, m.cnpm, m.ean, p.conts_venit,
       p.conta_venit, current_date - 200, 'ZELTO', current_date - 200
  FROM (VALUES ('Betadine soluție cutanată 10% 100 ml', 'TRS001', 'W52314001', 17.90, '5941234000013'),
               ('Rivanol soluție 0,1% 200 ml', 'TRS002', 'W64082001', 5.60, '5941234000020'),
               ('Paracetamol 500 mg 20 comprimate', 'TRS003', 'W58871002', 4.90, '5941234000037'),
               ('Fenistil gel 30 g', 'TRS004', 'W60215001', 24.50, NULL)) m(articol, cod_art, cnpm, pret, ean)
  CROSS JOIN (SELECT * FROM articol WHERE grupa_articol = 'Piese auto' AND NOT da_nu_operatie ORDER BY articol LIMIT 1) p;
