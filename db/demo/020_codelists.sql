-- Demo shop: code lists, company satellites, warehouses, places of use, rates, templates.

-- Helpers used while the demo is loaded (session only).
CREATE FUNCTION pg_temp.demo_cui(base bigint) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE b text := lpad(base::text, 9, '0'); k text := '753217532'; s int := 0; c int;
BEGIN
  FOR i IN 1..9 LOOP s := s + substr(b, i, 1)::int * substr(k, i, 1)::int; END LOOP;
  c := (s * 10) % 11; IF c = 10 THEN c := 0; END IF;
  RETURN base::text || c::text;
END $$;

CREATE FUNCTION pg_temp.demo_cnp(sx int, birth date, jj int, nnn int) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE b text; k text := '279146358279'; s int := 0; c int;
BEGIN
  b := sx::text || to_char(birth, 'YYMMDD') || lpad(jj::text, 2, '0') || lpad(nnn::text, 3, '0');
  FOR i IN 1..12 LOOP s := s + substr(b, i, 1)::int * substr(k, i, 1)::int; END LOOP;
  c := s % 11; IF c = 10 THEN c := 1; END IF;
  RETURN b || c::text;
END $$;

CREATE FUNCTION pg_temp.demo_ean(d12 text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE s int := 0;
BEGIN
  FOR i IN 1..12 LOOP s := s + substr(d12, i, 1)::int * CASE WHEN i % 2 = 0 THEN 3 ELSE 1 END; END LOOP;
  RETURN d12 || ((10 - s % 10) % 10)::text;
END $$;

CREATE FUNCTION pg_temp.demo_iban(bank text, acct text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE c text := bank || acct || 'RO00'; r text := ''; ch text; m int := 0;
BEGIN
  FOR i IN 1..length(c) LOOP
    ch := substr(c, i, 1);
    r := CASE WHEN ch BETWEEN 'A' AND 'Z' THEN (ascii(ch) - 55)::text ELSE ch END;
    FOR j IN 1..length(r) LOOP m := (m * 10 + substr(r, j, 1)::int) % 97; END LOOP;
  END LOOP;
  RETURN 'RO' || lpad((98 - m)::text, 2, '0') || bank || acct;
END $$;

INSERT INTO tva (proc_tva, gr_tva, data_aplicare, data_sf_aplicare, discontinued) VALUES
  (21, 1, '2025-08-01', NULL, false),
  (19, 1, '2017-01-01', '2025-07-31', true),
  (11, 2, '2025-08-01', NULL, false),
  (9,  2, '2016-01-01', '2025-07-31', true),
  (5,  3, '2017-01-01', '2025-07-31', true),
  (0,  4, '2000-01-01', NULL, false);

INSERT INTO um (um, um_inf, putere, da_nu_cant_intreg) VALUES
  ('buc', NULL, NULL, true), ('set', 'buc', NULL, true), ('ora', NULL, NULL, false), ('l', NULL, NULL, false),
  ('ml', 'l', -3, false), ('kg', NULL, NULL, false), ('m', NULL, NULL, false), ('per', 'buc', NULL, true),
  ('km', NULL, NULL, false);

INSERT INTO zona (zona) VALUES ('Nord-Vest'), ('Centru'), ('București-Ilfov'), ('Vest'), ('Nord-Est');

INSERT INTO judet (judet, zona, cod_judet, cod_postal_judet, cod_numeric_judet) VALUES
  ('Cluj', 'Nord-Vest', 'CJ', '40', '12'), ('Bihor', 'Nord-Vest', 'BH', '41', '05'),
  ('Sălaj', 'Nord-Vest', 'SJ', '45', '31'), ('Bistrița-Năsăud', 'Nord-Vest', 'BN', '42', '06'),
  ('Maramureș', 'Nord-Vest', 'MM', '43', '24'), ('Alba', 'Centru', 'AB', '51', '01'),
  ('Mureș', 'Centru', 'MS', '54', '26'), ('Sibiu', 'Centru', 'SB', '55', '32'),
  ('Brașov', 'Centru', 'BV', '50', '08'), ('București', 'București-Ilfov', 'B', '01', '40'),
  ('Ilfov', 'București-Ilfov', 'IF', '07', '23'), ('Timiș', 'Vest', 'TM', '30', '35'),
  ('Iași', 'Nord-Est', 'IS', '70', '22');

INSERT INTO localit (localit, judet) VALUES
  ('Cluj-Napoca', 'Cluj'), ('Florești', 'Cluj'), ('Apahida', 'Cluj'), ('Baciu', 'Cluj'), ('Turda', 'Cluj'),
  ('Dej', 'Cluj'), ('Gherla', 'Cluj'), ('Câmpia Turzii', 'Cluj'), ('Huedin', 'Cluj'), ('Feleacu', 'Cluj'),
  ('Gilău', 'Cluj'), ('Jucu', 'Cluj'), ('Oradea', 'Bihor'), ('Zalău', 'Sălaj'), ('Bistrița', 'Bistrița-Năsăud'),
  ('Baia Mare', 'Maramureș'), ('Alba Iulia', 'Alba'), ('Târgu Mureș', 'Mureș'), ('Sibiu', 'Sibiu'),
  ('Brașov', 'Brașov'), ('București', 'București'), ('Voluntari', 'Ilfov'), ('Timișoara', 'Timiș'), ('Iași', 'Iași');

-- The national register as published: county names in either case, villages with their commune.
INSERT INTO localitate_judet_tara (localitate, judet, cod_postal_localitate, cod_iso_tara) VALUES
  ('Cluj-Napoca', 'Cluj', '400001', 'RO'), ('Florești', 'Cluj', '407280', 'RO'), ('Apahida', 'Cluj', '407035', 'RO'),
  ('Baciu', 'Cluj', '407055', 'RO'), ('Turda', 'Cluj', '401001', 'RO'), ('Dej', 'Cluj', '405200', 'RO'),
  ('Gherla', 'Cluj', '405300', 'RO'), ('Câmpia Turzii', 'Cluj', '405100', 'RO'), ('Huedin', 'Cluj', '405400', 'RO'),
  ('Feleacu', 'Cluj', '407270', 'RO'), ('Gilău', 'Cluj', '407310', 'RO'), ('Jucu de Sus', 'Cluj', '407357', 'RO'),
  ('Luna de Sus (comuna Florești)', 'CLUJ', '407281', 'RO'), ('Tăuți (comuna Florești)', 'CLUJ', '407282', 'RO'),
  ('Sânnicoară (comuna Apahida)', 'CLUJ', '407036', 'RO'), ('Dezmir (comuna Apahida)', 'CLUJ', '407039', 'RO'),
  ('Someșu Rece (comuna Gilău)', 'CLUJ', '407313', 'RO'), ('Oradea', 'Bihor', '410001', 'RO'),
  ('Zalău', 'Sălaj', '450001', 'RO'), ('Bistrița', 'Bistrița-Năsăud', '420001', 'RO'),
  ('Baia Mare', 'Maramureș', '430001', 'RO'), ('Alba Iulia', 'Alba', '510001', 'RO'),
  ('Târgu Mureș', 'Mureș', '540001', 'RO'), ('Sibiu', 'Sibiu', '550001', 'RO'), ('Brașov', 'Brașov', '500001', 'RO'),
  ('București Sectorul 1', 'București', '010011', 'RO'), ('Voluntari', 'Ilfov', '077190', 'RO'),
  ('Timișoara', 'Timiș', '300001', 'RO'), ('Iași', 'Iași', '700001', 'RO'), ('Constanța', 'Constanța', '900001', 'RO');

INSERT INTO tara (tara, da_nu_ue, den_tara, tara_2, cod_tara) VALUES
  ('RO', true, 'România', 'RO', 642), ('HU', true, 'Ungaria', 'HU', 348), ('DE', true, 'Germania', 'DE', 276),
  ('AT', true, 'Austria', 'AT', 40), ('FR', true, 'Franța', 'FR', 250), ('IT', true, 'Italia', 'IT', 380),
  ('MD', false, 'Republica Moldova', 'MD', 498), ('GB', false, 'Regatul Unit', 'GB', 826),
  ('CH', false, 'Elveția', 'CH', 756), ('US', false, 'Statele Unite ale Americii', 'US', 840);

INSERT INTO moneda (moneda, den_moneda, lim_sup_reg_inc_pl) VALUES
  ('Lei', 'Leu românesc', 1), ('EUR', 'Euro', 0.05), ('USD', 'Dolar american', 0.05),
  ('GBP', 'Liră sterlină', 0.05), ('CHF', 'Franc elvețian', 0.05), ('HUF', 'Forint maghiar', 5);

-- Daily rates of the last 30 days (a gentle drift around realistic values).
INSERT INTO curs (data_curs, moneda, curs_bnr, curs_vinzare, curs_vama, curs_contabil)
SELECT d::date, m.moneda, r, round((r * 1.01)::numeric, 4), r, r
  FROM generate_series(current_date - 29, current_date, interval '1 day') d,
       (VALUES ('EUR', 5.0850), ('USD', 4.3710), ('GBP', 5.8320), ('CHF', 5.4410), ('HUF', 0.013120)) m(moneda, base),
       LATERAL (SELECT round((m.base * (1 + 0.002 * sin(extract(doy FROM d)::numeric / 5)))::numeric, 6)::double precision AS r) x;

INSERT INTO banca_centrala (banca_centrala, conta_banca_centrala, format_export_op) VALUES
  ('Banca Națională a României', 'BNR', 'MT103'), ('Banca Centrală Europeană', 'BCE', 'SEPA'),
  ('Banca Națională a Ungariei', 'MNB', 'MT103');

INSERT INTO banca (banca, banca_centrala, localit, swift, cod_bic, cod_bnr) VALUES
  ('Banca Transilvania', 'Banca Națională a României', 'Cluj-Napoca', 'BTRLRO22', 'BTRLRO22', 'BTRL'),
  ('BCR', 'Banca Națională a României', 'București', 'RNCBROBU', 'RNCBROBU', 'RNCB'),
  ('BRD', 'Banca Națională a României', 'București', 'BRDEROBU', 'BRDEROBU', 'BRDE'),
  ('ING Bank', 'Banca Națională a României', 'București', 'INGBROBU', 'INGBROBU', 'INGB'),
  ('Raiffeisen Bank', 'Banca Națională a României', 'București', 'RZBRROBU', 'RZBRROBU', 'RZBR'),
  ('CEC Bank', 'Banca Națională a României', 'București', 'CECEROBU', 'CECEROBU', 'CECE');
INSERT INTO banca (banca, da_nu_trezorerie, banca_centrala, localit, cod_bnr)
VALUES ('Trezoreria Cluj-Napoca', true, 'Banca Națională a României', 'Cluj-Napoca', 'TREZ');

INSERT INTO gr_chelt_ven_postc (gr_chelt_ven_postc, gr_chelt_ven_postc_sup, da_nu_chelt_postc, activitate, ordonare) VALUES
  ('Venituri service', NULL, false, 'Service auto', 1),
  ('Venituri manopera', 'Venituri service', false, 'Service auto', 2),
  ('Venituri piese', 'Venituri service', false, 'Service auto', 3),
  ('Cheltuieli service', NULL, true, 'Service auto', 10),
  ('Cheltuieli materiale', 'Cheltuieli service', true, 'Service auto', 11),
  ('Cheltuieli manopera', 'Cheltuieli service', true, 'Service auto', 12),
  ('Cheltuieli generale', NULL, true, 'Administrativ', 20);

INSERT INTO conta (conts, conta, moneda, den_conta, gr_chelt_ven_postc) VALUES
  ('371', '371', 'Lei', 'Mărfuri', NULL),
  ('3021', '3021', 'Lei', 'Materiale auxiliare', NULL),
  ('401', '401', 'Lei', 'Furnizori', NULL),
  ('401', '401.EUR', 'EUR', 'Furnizori externi EUR', NULL),
  ('4111', '4111', 'Lei', 'Clienți', NULL),
  ('4111', '4111.EUR', 'EUR', 'Clienți externi EUR', NULL),
  ('409', '409', 'Lei', 'Furnizori - debitori', NULL),
  ('4426', '4426', 'Lei', 'TVA deductibilă', NULL),
  ('4427', '4427', 'Lei', 'TVA colectată', NULL),
  ('5121', '5121.BT', 'Lei', 'Conturi la bănci în lei - Banca Transilvania', NULL),
  ('5124', '5124.BT', 'EUR', 'Conturi la bănci în valută - Banca Transilvania', NULL),
  ('5311', '5311', 'Lei', 'Casa în lei', NULL),
  ('602', '6028', 'Lei', 'Cheltuieli privind alte materiale consumabile', 'Cheltuieli materiale'),
  ('607', '607', 'Lei', 'Cheltuieli privind mărfurile', 'Cheltuieli materiale'),
  ('704', '704', 'Lei', 'Venituri din lucrări executate și servicii prestate', 'Venituri manopera'),
  ('707', '707', 'Lei', 'Venituri din vânzarea mărfurilor', 'Venituri piese');

INSERT INTO jurnal (jurnal, den_jurnal) VALUES
  ('JV', 'Jurnal de vânzări'), ('JC', 'Jurnal de cumpărări'), ('JB', 'Jurnal de bancă'),
  ('JCS', 'Jurnal de casă'), ('JS', 'Jurnal de stocuri');

INSERT INTO tip_mag (tip_mag, discontinued) VALUES ('Depozit', false), ('Magazin', false), ('Atelier', false),
  ('Rezervări', false), ('Consignație', true);

INSERT INTO magazie (magazie, den_magazie, eu_punct_lucru, gestionar, localit, adresa, tip_mag, jurnal, da_nu_cod_bare) VALUES
  ('M1', 'Depozit piese Sediu Cluj', 'Sediu Cluj', 'ZELTO', 'Cluj-Napoca', 'Str. Fabricii de Zahăr 27', 'Depozit', 'JS', true),
  ('M2', 'Magazie atelier Florești', 'Atelier Florești', 'MIHAI', 'Florești', 'Str. Eroilor 112', 'Atelier', 'JS', false),
  ('M3', 'Magazie piese clienți', 'Sediu Cluj', 'ZELTO', 'Cluj-Napoca', 'Str. Fabricii de Zahăr 27', 'Depozit', 'JS', false);
UPDATE magazie SET magazie_sup = 'M1' WHERE magazie = 'M3';
INSERT INTO magazie (magazie, den_magazie, eu_punct_lucru, gestionar, localit, adresa, tip_mag, jurnal, magazie_sup,
                     da_nu_magazie_rezervare, data_licitatie) VALUES
  ('M4', 'Piese comandate rezervate clienților', 'Sediu Cluj', 'MIHAI', 'Cluj-Napoca', 'Str. Fabricii de Zahăr 27',
   'Rezervări', 'JS', 'M1', true, NULL);
-- A warehouse closed after the move to Florești: locked, retired, still named by old documents.
INSERT INTO magazie (magazie, den_magazie, eu_punct_lucru, gestionar, localit, adresa, tip_mag, jurnal, data_blocare,
                     operator_blocare, data_actiune, discontinued) VALUES
  ('M8', 'Depozit vechi Baciu', 'Atelier Florești', 'MIHAI', 'Baciu', 'Str. Principală 3', 'Depozit', 'JS',
   '2024-12-31', 'ZELTO', '2025-01-06 08:30', true);

INSERT INTO loc (loc, eu_punct_lucru, loc_sup, loc_detalii, conts_gest, conta_gest) VALUES
  ('Service', 'Sediu Cluj', NULL, 'Service auto (grup)', '371', '371'),
  ('Receptie', 'Sediu Cluj', 'Service', 'Recepție clienți și predare auto', '371', '371'),
  ('Atelier Mecanica', 'Sediu Cluj', 'Service', 'Mecanică și electrică', '3021', '3021'),
  ('Atelier Tinichigerie', 'Sediu Cluj', 'Service', 'Tinichigerie', '3021', '3021'),
  ('Vopsitorie', 'Atelier Florești', 'Service', 'Cabină vopsire', '3021', '3021');

INSERT INTO gr_partener (gr_partener, gr_partener_den, gr_partener_sup) VALUES
  ('Clienti', 'Clienți', NULL), ('Clienti PF', 'Clienți persoane fizice', 'Clienti'),
  ('Clienti PJ', 'Clienți persoane juridice', 'Clienti'), ('Flote', 'Clienți cu flote auto', 'Clienti'),
  ('Furnizori', 'Furnizori piese și materiale', NULL), ('Asiguratori', 'Societăți de asigurare', NULL);

INSERT INTO tip_benef_taxe (tip_benef_taxe) VALUES ('Buget de stat'), ('Buget local'), ('Fond special');
INSERT INTO tip_cont_banca (tip_cont_banca) VALUES ('Curent'), ('Depozit'), ('Credit'), ('TVA');

INSERT INTO eu_banca (banca, cont_banca, moneda, eu_punct_lucru, conts, conta, jurnal, da_nu_implicit,
                      nr_zile_medie_an_default, zile_decalaj_dobinda_finala, tip_cont_banca) VALUES
  ('Banca Transilvania', 'RO49BTRL01301202925689XX', 'Lei', 'Sediu Cluj', '5121', '5121.BT', 'JB', true, 365, 0, 'Curent'),
  ('Banca Transilvania', pg_temp.demo_iban('BTRL', '0130420292568901'), 'EUR', 'Sediu Cluj', '5124', '5124.BT', 'JB', false, 360, 0, 'Curent'),
  ('BRD', pg_temp.demo_iban('BRDE', '130SV53218401300'), 'Lei', 'Atelier Florești', '5121', '5121.BT', 'JB', false, 365, 1, 'Curent'),
  ('Trezoreria Cluj-Napoca', pg_temp.demo_iban('TREZ', '2165069XXX012345'), 'Lei', 'Sediu Cluj', '5121', '5121.BT', 'JB', false, 365, 0, 'TVA');
INSERT INTO emitent_eu_banca_interzis (emitent, banca, cont_banca)
SELECT 'STAGIAR', banca, cont_banca FROM eu_banca WHERE moneda = 'EUR';

INSERT INTO eu_cifra_afaceri (data_schimbare_plafon, da_nu_tva_la_incasare, cifra_afaceri) VALUES
  ('2023-01-01', false, 4250000), ('2024-01-01', false, 5180000), ('2025-01-01', false, 6020000);

INSERT INTO caen (cod_caen, descriere, tarif) VALUES
  ('4520', 'Întreținerea și repararea autovehiculelor', 0.01),
  ('4532', 'Comerț cu amănuntul de piese și accesorii pentru autovehicule', 0.01),
  ('4531', 'Comerț cu ridicata de piese și accesorii pentru autovehicule', 0.01),
  ('4511', 'Comerț cu autoturisme și autovehicule ușoare', 0.01);
INSERT INTO eu_caen (cod_cci, cod_caen) SELECT e.cod_cci, c FROM eu e, unnest(ARRAY['4520', '4532', '4531']) c;

INSERT INTO raport_tipizate (raport, den_raport, tipizat, da_nu_valuta, cod_tipizat, destinatie_raport, da_nu_email,
                             r_java_service, da_nu_r_java_service) VALUES
  ('Report1', 'Deviz auto - format complet (materiale și manoperă)', 'Dev_Auto', false, NULL, 'client', true, NULL, false),
  ('Report2', 'Deviz auto - format scurt pentru asigurator', 'Dev_Auto', false, NULL, 'asigurator', true, NULL, false),
  ('Report3', 'Deviz auto vechi (retras)', 'Dev_Auto', false, NULL, 'client', false, NULL, false),
  ('Eticheta', 'Etichetă raft articol', 'EtichetaArt', false, NULL, 'raft', false, 'EtichetaArticol', true),
  ('CodBareLista', 'Listă coduri de bare', 'COD_B', false, NULL, 'depozit', false, 'CodBareArticol', true);
UPDATE raport_tipizate SET discontinued = true WHERE raport = 'Report3';

INSERT INTO data_list (data_incep, data_sf, data_incep_f, data_sf_f, data_incep_bal, data_sf_bal, moneda_raportare, curs_raportare)
VALUES (current_date - 90, current_date, date_trunc('year', current_date)::date, current_date,
        date_trunc('year', current_date)::date, current_date, 'Lei', 1);

INSERT INTO politica_pret (politica_pret, politica_pret_den, proc_discount, da_nu_pret_client) VALUES
  ('standard', 'Preț de listă', 0, false),
  ('client', 'Prețuri negociate pe client (lista proprie a clientului)', 0, true),
  ('fidel', 'Client fidel - 5% discount la piese și manoperă', 5, false),
  ('flota', 'Flote auto - 10% discount', 10, false);

INSERT INTO comis_volum_vinz_client (comis_volum_vinz_client, proc_comis) VALUES
  ('Fara comision', 0), ('Volum mic', 1), ('Volum mediu', 2.5), ('Volum mare', 4);
INSERT INTO mod_livrare_marfa (mod_livrare_marfa) VALUES ('Ridicare din sediu'), ('Curier'), ('Transport propriu');
INSERT INTO tip_transfer_marfa (tip_transfer_marfa) VALUES ('Vânzare'), ('Transfer gestiune'), ('Consignație');
INSERT INTO comis_nr_zile_int (nr_zile_int, proc_comis) VALUES (0, 3), (15, 2), (30, 1), (60, 0);

INSERT INTO gr_com_int (gr_com_int) VALUES ('Service'), ('Garantie'), ('Intern');
INSERT INTO to_do_list_mod_transport (to_do_list_mod_transport) VALUES ('Avion'), ('Autocar'), ('Autoturism');
INSERT INTO to_do_list_tip_op_rezervare (operatie, scv, da_nu_operatie_principala, nr_zile_fata_de_referinta,
                                         da_nu_referinta_data_incep, to_do_list_mod_transport) VALUES
  ('Confirmare rezervare', 1, true, -30, true, NULL), ('Emitere bilete', 2, false, -7, true, 'Avion');

INSERT INTO tip_doc (tip_doc, den_tip_doc, stoc_intrare, stoc_iesire, da_nu_val_cu_tva, da_nu_incasare) VALUES
  ('DevAuto', 'Deviz auto', false, false, true, false),
  ('NIR', 'Notă de intrare recepție', true, false, false, false),
  ('BC', 'Bon de consum', false, true, false, false),
  ('FactCI', 'Factură client', false, true, true, false),
  ('ChitCI', 'Chitanță încasare client', false, false, false, true),
  ('ExtrCI', 'Încasare client prin bancă', false, false, false, true),
  ('BT', 'Bon de transfer', true, false, false, false);

-- Numbering: vouchers per warehouse, everything else one series per type.
INSERT INTO serie_doc (tip_doc, magazie, ser_doc, nr_curent) VALUES
  ('BC', 'M1', 'BC1', 0), ('BC', 'M2', 'BC2', 0), ('BC', '', 'BC', 0),
  ('FactCI', '', 'RUV', 1000), ('NIR', '', '', 0), ('ChitCI', '', 'CH', 0), ('ExtrCI', '', 'EX', 0),
  ('DevAuto', '', '', 10000);

INSERT INTO lucrare_service (lucrare_service) VALUES
  ('Revizie periodică'), ('Schimb ulei și filtre'), ('Diagnoză computerizată'), ('Verificare sistem de frânare'),
  ('Zgomot la suspensie'), ('Înlocuire distribuție'), ('Reparație ambreiaj'), ('Geometrie roți'),
  ('Încărcare climatizare'), ('Reparație caroserie după accident'), ('Vopsire element caroserie'),
  ('Schimb anvelope sezon'), ('Verificare instalație electrică'), ('Martor motor aprins'),
  ('Pregătire ITP'), ('Înlocuire baterie'), ('Reparație evacuare'), ('Curățare injectoare'),
  ('Înlocuire parbriz'), ('Polish faruri');
INSERT INTO lucrare_service (lucrare_service, discontinued) VALUES ('Montaj casetofon', true);

INSERT INTO tip_obiect_urm_chelt (tip_obiect_urm_chelt, den_tip_obiect_urm_chekt, tarif, moneda) VALUES
  ('Echipa', 'Echipă de lucru din atelier', 120, 'Lei'), ('Utilaj', 'Utilaj de atelier', 60, 'Lei');
INSERT INTO tip_obiect_urm_chelt_grupa (tip_obiect_urm_chelt_grupa) VALUES ('Mecanica'), ('Caroserie');
INSERT INTO tip_obiect_urm_chelt_subgrupa (tip_obiect_urm_chelt_subgrupa) VALUES ('Tura 1'), ('Tura 2');
INSERT INTO obiect_urm_chelt (nr_obiect, tip_obiect_urm_chelt, tarif, tip_obiect_urm_chelt_grupa, tip_obiect_urm_chelt_subgrupa,
                              magazie, loc, gr_chelt_ven_postc, den_obiect, emitent) VALUES
  ('Echipa 1', 'Echipa', 130, 'Mecanica', 'Tura 1', 'M1', 'Atelier Mecanica', 'Cheltuieli manopera', 'Echipa mecanică - Pop Vasile, Rus Ioan', 'ZELTO'),
  ('Echipa 2', 'Echipa', 130, 'Mecanica', 'Tura 2', 'M1', 'Atelier Mecanica', 'Cheltuieli manopera', 'Echipa mecanică - Moldovan Dan, Kovács Péter', 'ZELTO'),
  ('Echipa 3', 'Echipa', 150, 'Caroserie', 'Tura 1', 'M1', 'Atelier Tinichigerie', 'Cheltuieli manopera', 'Echipa tinichigerie - Sabău Florin', 'ZELTO'),
  ('Echipa 4', 'Echipa', 160, 'Caroserie', 'Tura 1', 'M2', 'Vopsitorie', 'Cheltuieli manopera', 'Echipa vopsitorie - Câmpean Radu, Todea Mircea', 'MIHAI'),
  ('Elevator 2', 'Utilaj', 40, 'Mecanica', NULL, 'M1', 'Atelier Mecanica', 'Cheltuieli generale', 'Elevator doi coloane', 'ZELTO');

INSERT INTO mifix (nr_inv, den_mif, gr_mif, stare_mif, respons_mif, loc_chelt_postcalc, gr_chelt_ven_postc) VALUES
  (101, 'Elevator auto doi coloane 4t', '21', 'In functiune', 'ZELTO', 'Atelier Mecanica', 'Cheltuieli generale'),
  (102, 'Cabină vopsire cu uscare', '21', 'In functiune', 'MIHAI', 'Vopsitorie', 'Cheltuieli generale'),
  (103, 'Tester diagnoză multimarcă', '21', 'In functiune', 'ZELTO', 'Atelier Mecanica', 'Cheltuieli generale');
INSERT INTO mifix (nr_inv, den_mif, gr_mif, stare_mif, respons_mif, loc_chelt_postcalc, gr_chelt_ven_postc, data_doc_ies) VALUES
  (90, 'Compresor aer 200 l (casat)', '21', 'Casat', 'ZELTO', 'Atelier Mecanica', 'Cheltuieli generale', '2025-06-30');

-- Article classification lists.
INSERT INTO grupa_articol (grupa_articol, grupa_articol_sup, den_grupa_articol, conts_cump, conta_cump, conts_venit, conta_venit) VALUES
  ('Piese auto', NULL, 'Piese și consumabile auto', '371', '371', '707', '707'),
  ('Filtre', 'Piese auto', 'Filtre ulei, aer, combustibil, habitaclu', '371', '371', '707', '707'),
  ('Frane', 'Piese auto', 'Sistem de frânare', '371', '371', '707', '707'),
  ('Suspensie', 'Piese auto', 'Suspensie și direcție', '371', '371', '707', '707'),
  ('Motor', 'Piese auto', 'Motor și distribuție', '371', '371', '707', '707'),
  ('Electrice', 'Piese auto', 'Piese electrice și aprindere', '371', '371', '707', '707'),
  ('Caroserie', 'Piese auto', 'Elemente de caroserie', '371', '371', '707', '707'),
  ('Lichide', 'Piese auto', 'Uleiuri și lichide', '371', '371', '707', '707'),
  ('Manopera', NULL, 'Operații de manoperă', NULL, NULL, '704', '704'),
  ('Mecanica', 'Manopera', 'Operații de mecanică', NULL, NULL, '704', '704'),
  ('Electrica', 'Manopera', 'Operații de electrică', NULL, NULL, '704', '704'),
  ('Tinichigerie', 'Manopera', 'Operații de tinichigerie', NULL, NULL, '704', '704'),
  ('Vopsitorie', 'Manopera', 'Operații de vopsitorie', NULL, NULL, '704', '704'),
  ('Diagnoza', 'Manopera', 'Diagnoză și verificări', NULL, NULL, '704', '704');
INSERT INTO grupa_articol (grupa_articol, grupa_articol_sup, den_grupa_articol, discontinued) VALUES
  ('Accesorii (vechi)', 'Piese auto', 'Grupă retrasă', true);

INSERT INTO gr_articol_pret (gr_articol_pret, gr_articol_pret_sup, proc_abatere_pret_raft, proc_adaos_preferat) VALUES
  ('Piese', NULL, 5, 35), ('Piese premium', 'Piese', 5, 30), ('Consumabile', NULL, 10, 45), ('Manopera', NULL, 0, 0);

INSERT INTO tip_dealer (tip_dealer, proc_dealer, tip_politica_pret) VALUES
  ('Flota', 10, 'flota'), ('Partener', 7, 'standard'), ('Revanzator', 15, 'standard');

INSERT INTO tip_chelt_pr (tip_chelt_pr) VALUES ('Transport'), ('Vamă'), ('Manipulare');
INSERT INTO comis_vandabilitate_art (comis_vandabilitate_art, proc_comis) VALUES ('Normal', 1), ('Stoc vechi', 3);
INSERT INTO tarif_vamal (poz_tarifara, den_poz_tarifara, proc_taxa_vamala, proc_acciza) VALUES
  ('87083010', 'Frâne și servofrâne; părți ale acestora', 4.5, 0),
  ('84212300', 'Filtre de ulei sau de benzină pentru motoare', 1.7, 0),
  ('27101981', 'Uleiuri pentru motoare', 3.7, 0);
INSERT INTO articol_culoare (cod_culoare, den_culoare) VALUES ('FFFFFF', 'Alb'), ('000000', 'Negru'), ('C0C0C0', 'Argintiu'),
  ('C8102E', 'Roșu Flamme'), ('ROSU', 'roșu (cod vechi, fără nuanță)'), ('1F3A93', 'Albastru Iron');
INSERT INTO articol_culoare (cod_culoare, den_culoare, discontinued) VALUES ('B22222', 'Roșu cărămiziu (retras)', true);
INSERT INTO tip_tratare_tva (tip_tratare_tva, den_tip_tratare_tva, da_nu_jurnal_cump, da_nu_jurnal_vanz, da_nu_tva_mare) VALUES
  ('TVA', 'Taxare normală', true, true, true), ('TI', 'Taxare inversă', true, true, false);
INSERT INTO tip_deductibilitate (tip_deductibilitate, den_tip_deductibilitate) VALUES ('D', 'Deductibil'), ('N', 'Nedeductibil'), ('P', 'Parțial');
INSERT INTO gr_art_contare (gr_art_contare, conts_cump, conta_cump, conts_chelt, conta_chelt, conts_vanz, conta_vanz, da_nu_stocabil, da_nu_produs) VALUES
  ('Marfuri', '371', '371', '607', '607', '707', '707', true, false),
  ('Servicii', NULL, NULL, NULL, NULL, '704', '704', false, false);
INSERT INTO cpv (cod_cpv, den_cpv) VALUES ('34330000-9', 'Piese de schimb pentru camioane, furgonete și autoturisme'),
                                          ('50112000-3', 'Servicii de reparare și de întreținere a automobilelor');
INSERT INTO taxa_verde (taxa_verde, den_taxa_verde, temei_legal, um) VALUES
  ('Ulei', 'Taxă ulei uzat', 'Legea 249/2015', 'l'), ('Baterii', 'Taxă acumulatori auto', 'HG 1132/2008', 'buc');
INSERT INTO taxa_verde_val (taxa_verde, data_aplicare, val_taxa_verde) VALUES ('Ulei', '2024-01-01', 0.25), ('Ulei', '2026-01-01', 0.30),
  ('Baterii', '2024-01-01', 4);
INSERT INTO brand (brand) VALUES ('Bosch'), ('Mann-Filter'), ('TRW'), ('Sachs'), ('Valeo'), ('NGK'), ('Febi Bilstein'),
                                 ('SKF'), ('Castrol'), ('Mahle'), ('Dacia Original'), ('Continental');
INSERT INTO activitate (activitate, activitate_superioara) VALUES ('Service auto', NULL), ('Vânzare piese', 'Service auto'), ('Administrativ', NULL);
INSERT INTO activitate (activitate, activitate_superioara, discontinued) VALUES ('Închiriere auto', NULL, true);
INSERT INTO gr_articol_394 (cod_gr_articol_394, gr_articol_394) VALUES ('1', 'Bunuri'), ('2', 'Servicii');
INSERT INTO tip_ies_mif (tip_ies_mif) VALUES ('Casare'), ('Vânzare');
INSERT INTO sex (sex, den_sex) VALUES ('M', 'Mascul'), ('F', 'Femelă');
INSERT INTO categorie (categorie, categorie_sup) VALUES ('Animale', NULL), ('Câini de pază', 'Animale');
INSERT INTO autor_carte_tip (autor_carte_tip, tip_den) VALUES ('Autor', 'Autor principal'), ('Traducător', 'Traducere');
INSERT INTO autor_carte (autor_carte, telefon, mail_adr, autor_carte_tip) VALUES
  ('Pop Vasile', '0744 112 233', 'vasile.pop@example.ro', 'Autor'), ('Rus Ioana', NULL, NULL, 'Traducător');
INSERT INTO site_gr_art (partener, gr_art) VALUES
  ('Inter Cars România SRL', 'FILTRE-ULEI'), ('Inter Cars România SRL', 'FRANE-DISCURI'), ('Transilvania Logistic SRL', 'CONSUMABILE');

-- Vehicle code lists.
INSERT INTO auto_culoare (cod_culoare, den_culoare) VALUES
  ('ALB-369', 'Alb Glacier'), ('NEG-676', 'Negru Nacré'), ('ARG-D69', 'Gri Platine'), ('ALB-ZQ', 'Alb Candy'),
  ('ALB-9P9P', 'Alb Pure'), ('ROS-NNP', 'Roșu Flamme'), ('ALB-040', 'Alb Super'), ('ALB-LB9A', 'Alb Candy VW'),
  ('ALB-C4A', 'Alb Moon'), ('GRI-D1', 'Gri Magnetic'), ('ALB-T44', 'Albastru Iron'), ('MAR-4130', 'Maro Hazelnut');
INSERT INTO auto_culoare (cod_culoare, den_culoare, discontinued) VALUES ('VER-M3', 'Verde Mentă (retras)', true);
INSERT INTO tip_caroserie (tip_caroserie) VALUES ('Berlina'), ('Hatchback'), ('Break'), ('SUV'), ('Monovolum'), ('Furgon'), ('Coupe');
INSERT INTO combustibil (combustibil) VALUES ('Benzina'), ('Motorina'), ('Hibrid'), ('Electric'), ('GPL');
INSERT INTO gr_pret_manopera_service (gr_pret_manopera_service) VALUES ('Autoturisme mici'), ('Autoturisme medii'), ('SUV / Utilitare');
INSERT INTO gr_pret_manopera_service (gr_pret_manopera_service, discontinued) VALUES ('Autoturisme premium (vechi)', true);
INSERT INTO auto_gr_clasificare (auto_gr_clasificare) VALUES ('M1 - autoturism'), ('N1 - utilitar ușor'), ('M1G - SUV');
INSERT INTO auto_alimentare (auto_alimentare) VALUES ('Injecție directă'), ('Injecție indirectă'), ('Common rail'), ('Baterie');
INSERT INTO auto_dimensiune_anvelopa (auto_dimensiune_anvelopa) VALUES
  ('185/65 R15'), ('195/65 R15'), ('205/55 R16'), ('215/60 R17'), ('225/45 R17'), ('215/65 R16'), ('235/55 R18'),
  ('175/65 R14'), ('195/55 R16'), ('225/65 R17');
