-- Companies for the VAT-status query ("ANAF V4"; the local stand-in of the service knows the
-- first three): one the register says is no longer a VAT payer although recorded as one, one
-- that applies split VAT although recorded as a non-payer, one whose name the service sends with
-- mis-decoded letters; then a fiscal code with a wrong check digit and one typed in lower case
-- with blanks (valid, unknown to the service). Added after the demo documents, which are made
-- from the partners in name order, so that those stay as they were.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, reg_comert_jud, reg_comert_nr, da_nu_furnizor, da_nu_client,
                      da_nu_persoana_juridica, da_nu_platitor_tva, gr_partener, telefon, tara, localit, adresa, judet_ro,
                      moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
VALUES
  ('Feleacu Metal SRL', 'RO305120020', 'RO', 'J12', '2210', true, true, true, true, 'Furnizori', '0264 266 120', 'RO',
   'Feleacu', 'Str. Principală 12', 'Cluj', 'Lei', 30, '2021-05-04', 'ZELTO'),
  ('Frigotehnica Someș SRL', '307711104', NULL, 'J12', '3377', false, true, true, false, 'Clienti PJ', '0264 213 400',
   'RO', 'Dej', 'Str. 1 Mai 40', 'Cluj', 'Lei', 30, '2022-09-12', 'ZELTO'),
  ('Șerban Țurcan Trans SRL', 'RO309901237', 'RO', 'J12', '4108', false, true, true, true, 'Flote', '0264 311 777', 'RO',
   'Turda', 'Str. Ștefan cel Mare 7', 'Cluj', 'Lei', 15, '2023-02-20', 'ZELTO'),
  ('Auto Rapid Cluj SRL', 'RO18547291', 'RO', 'J12', '5120', false, true, true, true, 'Clienti PJ', '0264 555 010', 'RO',
   'Cluj-Napoca', 'Calea Turzii 200', 'Cluj', 'Lei', 30, '2024-01-15', 'ZELTO'),
  ('Depozit Piese Dej SRL', 'ro 311 997 757', NULL, 'J12', '6001', true, false, true, true, 'Furnizori', '0264 212 990',
   'RO', 'Dej', 'Str. Bistriței 3', 'Cluj', 'Lei', 30, '2024-06-03', 'ZELTO');
