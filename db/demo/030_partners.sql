-- Demo partners: three insurers, twelve suppliers, twenty-five company customers and sixty
-- private customers of the Cluj shop, with work points, contacts and bank accounts.

-- Insurers.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, reg_comert_jud, reg_comert_nr, reg_comert_data, da_nu_asigurator,
                      da_nu_client, da_nu_persoana_juridica, da_nu_platitor_tva, gr_partener, telefon, email_adr, tara,
                      localit, adresa, strada, nr_strada, judet_ro, moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
VALUES
  ('Allianz-Țiriac Asigurări SA', 'RO' || pg_temp.demo_cui(612074), 'RO', 'J40', '15882', '1994-11-08', true, true, true, true,
   'Asiguratori', '021 207 2200', 'daune@allianztiriac.ro', 'RO', 'București', 'Str. Căderea Bastiliei 80-84', 'Căderea Bastiliei', '80-84',
   'București', 'Lei', 30, '2020-01-10', 'ZELTO'),
  ('Groupama Asigurări SA', 'RO' || pg_temp.demo_cui(656212), 'RO', 'J40', '7659', '1998-05-13', true, true, true, true,
   'Asiguratori', '021 305 5555', 'daune@groupama.ro', 'RO', 'București', 'Str. Mihai Eminescu 45', 'Mihai Eminescu', '45',
   'București', 'Lei', 30, '2020-01-10', 'ZELTO'),
  ('Omniasig VIG', 'RO' || pg_temp.demo_cui(1423393), 'RO', 'J40', '10454', '1991-09-26', true, true, true, true,
   'Asiguratori', '021 405 7420', 'daune@omniasig.ro', 'RO', 'București', 'Aleea Alexandru 51', 'Aleea Alexandru', '51',
   'București', 'Lei', 45, '2020-01-10', 'ZELTO');

-- Suppliers.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, reg_comert_jud, reg_comert_nr, da_nu_furnizor, da_nu_persoana_juridica,
                      da_nu_platitor_tva, gr_partener, telefon, email_adr, tara, localit, adresa, judet_ro, moneda_default,
                      nr_zile_scadenta_default, data_ins, cine_ins)
SELECT s.nume, CASE WHEN s.tara = 'RO' THEN 'RO' || pg_temp.demo_cui(s.baza) ELSE s.tara || s.baza::text END,
       CASE WHEN s.tara = 'RO' THEN 'RO' END, CASE WHEN s.tara = 'RO' THEN 'J12' END, (s.baza % 10000)::text,
       true, true, true, 'Furnizori', s.tel, s.mail, s.tara, s.loc, s.adr, s.jud, s.mon, 30, '2020-02-01'::date + s.n * 11, 'ZELTO'
  FROM (VALUES
    (1, 'Inter Cars România SRL', 14515951, 'RO', 'Cluj-Napoca', 'Calea Florești 103', 'Cluj', '0264 406 100', 'cluj@intercars.ro', 'Lei'),
    (2, 'Materom SRL', 13745470, 'RO', 'Cluj-Napoca', 'Str. Traian Vuia 208', 'Cluj', '0264 415 201', 'comenzi@materom.ro', 'Lei'),
    (3, 'Elit România SRL', 13941760, 'RO', 'Cluj-Napoca', 'Str. Oașului 174', 'Cluj', '0264 207 700', 'cluj@elit.ro', 'Lei'),
    (4, 'Unix Auto SRL', 18163312, 'RO', 'Apahida', 'Str. Libertății 1', 'Cluj', '0264 231 555', 'apahida@unixauto.ro', 'Lei'),
    (5, 'Conex Distribution SA', 6585733, 'RO', 'București', 'Bd. Iuliu Maniu 244', 'București', '021 315 9081', 'vanzari@conex.ro', 'Lei'),
    (6, 'Bardi Auto SRL', 15733380, 'RO', 'Oradea', 'Calea Aradului 92', 'Bihor', '0259 414 900', 'oradea@bardiauto.ro', 'Lei'),
    (7, 'Lubrifianți Someș SRL', 27180443, 'RO', 'Dej', 'Str. 1 Mai 12', 'Cluj', '0264 212 400', 'office@lubrifianti-somes.ro', 'Lei'),
    (8, 'Vopsele Auto Transilvania SRL', 30524016, 'RO', 'Turda', 'Str. Clujului 55', 'Cluj', '0264 311 290', 'comenzi@vat.ro', 'Lei'),
    (9, 'Anvelope Arieș SRL', 22913045, 'RO', 'Câmpia Turzii', 'Str. Laminoriștilor 3', 'Cluj', '0264 368 015', 'office@anvelope-aries.ro', 'Lei'),
    (10, 'Baterii Expert SRL', 35118302, 'RO', 'Cluj-Napoca', 'Str. Frunzișului 20', 'Cluj', '0744 510 210', 'vanzari@bateriiexpert.ro', 'Lei'),
    (11, 'Autoteile Müller GmbH', 812045117, 'DE', 'București', 'Industriestraße 14, 70565 Stuttgart', NULL, '+49 711 780 2100', 'export@autoteile-mueller.de', 'EUR'),
    (12, 'Alkatrész Kft', 12894520, 'HU', 'București', 'Váci út 41, Budapest', NULL, '+36 1 450 2210', 'rendeles@alkatresz.hu', 'EUR')
  ) AS s(n, nume, baza, tara, loc, adr, jud, tel, mail, mon);
UPDATE partener SET localit = NULL WHERE tara <> 'RO';

-- Company customers.
INSERT INTO partener (partener, cod_cci, atribut_fiscal, reg_comert_jud, reg_comert_nr, da_nu_client, da_nu_persoana_juridica,
                      da_nu_platitor_tva, gr_partener, telefon, email_adr, tara, localit, adresa, strada, nr_strada, judet_ro,
                      politica_pret, tip_dealer, comis_volum_vinz_client, comisionar_default, moneda_default,
                      nr_zile_scadenta_default, data_ins, cine_ins)
SELECT c.nume,
       CASE WHEN c.n % 3 <> 0 THEN 'RO' ELSE '' END || pg_temp.demo_cui(30000000 + c.n * 104729),
       CASE WHEN c.n % 3 <> 0 THEN 'RO' END, 'J12', (1000 + c.n * 37)::text,
       true, true, c.n % 3 <> 0,
       CASE WHEN c.n IN (2, 7, 12) THEN 'Flote' ELSE 'Clienti PJ' END,
       '0264 ' || (400000 + c.n * 1373)::text, 'office@' || lower(regexp_replace(translate(c.nume, 'ăâîșțĂÂÎȘȚ', 'aaistAAIST'), '[^A-Za-z]', '', 'g')) || '.ro',
       'RO', (ARRAY['Cluj-Napoca', 'Florești', 'Apahida', 'Baciu', 'Turda', 'Dej', 'Gherla'])[1 + c.n % 7],
       'Str. ' || (ARRAY['Dorobanților', 'Memorandumului', 'Horea', 'Fabricii', 'Frunzișului', 'Observatorului', 'Teodor Mihali',
                         'Traian Vuia', 'Calea Turzii', 'Calea Baciului'])[1 + c.n % 10] || ' ' || (c.n * 3 + 1)::text,
       (ARRAY['Dorobanților', 'Memorandumului', 'Horea', 'Fabricii', 'Frunzișului', 'Observatorului', 'Teodor Mihali',
              'Traian Vuia', 'Calea Turzii', 'Calea Baciului'])[1 + c.n % 10], (c.n * 3 + 1)::text, 'Cluj',
       CASE WHEN c.n = 1 THEN 'client' WHEN c.n IN (2, 7, 12) THEN 'flota' WHEN c.n % 5 = 0 THEN 'fidel' ELSE 'standard' END,
       CASE WHEN c.n IN (2, 7, 12) THEN 'Flota' WHEN c.n = 9 THEN 'Partener' END,
       CASE WHEN c.n IN (2, 7, 12) THEN 'Volum mediu' END, CASE WHEN c.n % 4 = 0 THEN 'JOHN' END,
       'Lei', CASE WHEN c.n % 2 = 0 THEN 15 ELSE 30 END, '2020-03-01'::date + (c.n * 29)::int, 'ZELTO'
  FROM (SELECT row_number() OVER () AS n, x AS nume FROM unnest(ARRAY[
    'Transilvania Logistic SRL', 'Someș Trans SRL', 'Napoca Construct SRL', 'Carpați Distribuție SRL', 'Feleac Impex SRL',
    'Arieș Agro SRL', 'Apuseni Tur SRL', 'Mărăști Consult SRL', 'Gheorgheni Auto Parc SRL', 'Mănăștur Instal SRL',
    'Clujana Design SRL', 'Cetate Curier SRL', 'Iris Medical SRL', 'Grigorescu Software SRL', 'Bulgaria Panificație SRL',
    'Zorilor Farm SRL', 'Sopor Imobiliare SRL', 'Becaș Prod SRL', 'Tăietura Turcului Consult SRL', 'Dâmbul Rotund Service SRL',
    'Europa Catering SRL', 'Someșul Mic Transport SRL', 'Vlădeasa Eco SRL', 'Muntele Băișorii Resort SRL', 'Hoia Events SRL'
  ]) AS x) c;

-- Private customers (valid personal numeric codes, two of them mistyped on purpose).
INSERT INTO partener (partener, cod_cci, da_nu_client, da_nu_persoana_juridica, gr_partener, telefon, email_adr, tara, localit,
                      adresa, judet_ro, politica_pret, moneda_default, nr_zile_scadenta_default, data_ins, cine_ins)
SELECT p.nume,
       CASE WHEN p.n IN (17, 43) THEN left(cnp, 12) || ((right(cnp, 1)::int + 1) % 10)::text ELSE cnp END,
       true, false, 'Clienti PF', '07' || (20000000 + p.n * 1234567 % 9999999)::text,
       lower(translate(p.prenume, 'ăâîșțĂÂÎȘȚéá', 'aaistAAISTea')) || '.' || lower(translate(p.familie, 'ăâîșțĂÂÎȘȚéá', 'aaistAAISTea')) || p.n || '@gmail.com',
       'RO', (ARRAY['Cluj-Napoca', 'Cluj-Napoca', 'Cluj-Napoca', 'Florești', 'Baciu', 'Apahida', 'Gilău', 'Feleacu', 'Jucu', 'Turda'])[1 + p.n % 10],
       'Str. ' || (ARRAY['Eroilor', 'Republicii', 'Moților', 'Avram Iancu', 'Primăverii', 'Zorilor', 'Bucegi', 'Mehedinți'])[1 + p.n % 8]
             || ' nr. ' || (p.n % 90 + 1)::text, 'Cluj',
       CASE WHEN p.n % 11 = 0 THEN 'fidel' ELSE 'standard' END, 'Lei', 0, '2020-06-01'::date + (p.n * 23)::int, 'ZELTO'
  FROM (SELECT n::int AS n, familie, prenume, familie || ' ' || prenume AS nume,
               pg_temp.demo_cnp(CASE WHEN n % 2 = 0 THEN 2 ELSE 1 END + CASE WHEN n % 7 = 0 THEN 4 ELSE 0 END,
                                CASE WHEN n % 7 = 0 THEN '2001-01-01'::date ELSE '1958-03-01'::date END + (n * 173) % CASE WHEN n % 7 = 0 THEN 7000 ELSE 14000 END,
                                12, 100 + n) AS cnp
          FROM (SELECT n,
                       (ARRAY['Popescu', 'Pop', 'Moldovan', 'Rus', 'Muresan', 'Sabău', 'Câmpean', 'Todea', 'Kovács', 'Szabó',
                              'Marian', 'Cozma', 'Oltean', 'Bălan', 'Ilieș', 'Ardelean', 'Crișan', 'Șerban', 'Nagy', 'Lazăr'])[1 + (n - 1) % 20] AS familie,
                       CASE WHEN n % 2 = 0
                            THEN (ARRAY['Ioana', 'Maria', 'Andreea', 'Ana', 'Elena', 'Raluca', 'Cristina', 'Mihaela', 'Ilona', 'Diana',
                                        'Roxana', 'Oana', 'Alina', 'Simona', 'Teodora'])[1 + (n / 2) % 15]
                            ELSE (ARRAY['Andrei', 'Ion', 'Vasile', 'Alexandru', 'Mihai', 'Dan', 'Florin', 'Radu', 'Attila', 'Gheorghe',
                                        'Ștefan', 'Cătălin', 'Sorin', 'Bogdan', 'Tudor'])[1 + (n / 2) % 15] END AS prenume
                  FROM generate_series(1, 60) n) x) p;

-- Work points of some companies; the fleet customers keep a vehicle pool at Apahida.
INSERT INTO partener_punct_lucru (partener, partener_punct_lucru, localit_punct_lucru, strada_pl, nr_strada_pl,
                                  adresa_punct_lucru, cod_fiscal_partener_punct_lucru, telefon_pl, comisionar, gr_partener_pl)
SELECT p.partener, v.pl, v.loc, v.str, v.nr, 'Str. ' || v.str || ' ' || v.nr, NULL, p.telefon, NULL, p.gr_partener
  FROM partener p
  JOIN (VALUES ('Transilvania Logistic SRL', 'Sediu', 'Cluj-Napoca', 'Dorobanților', '4'),
               ('Transilvania Logistic SRL', 'Depozit Jucu', 'Jucu', 'Parc Industrial Tetarom III', '2'),
               ('Someș Trans SRL', 'Sediu', 'Florești', 'Memorandumului', '7'),
               ('Someș Trans SRL', 'Parc auto Apahida', 'Apahida', 'Libertății', '40'),
               ('Cetate Curier SRL', 'Sediu', 'Cluj-Napoca', 'Horea', '37'),
               ('Inter Cars România SRL', 'Cluj Florești', 'Cluj-Napoca', 'Calea Florești', '103')) v(partener, pl, loc, str, nr)
    ON v.partener = p.partener;

INSERT INTO partener_contact (partener, scv, persoana_contact, functie, telefon, email_adr, partener_punct_lucru, data_ins)
VALUES ('Transilvania Logistic SRL', 1, 'Moldovan Călin', 'Manager flotă', '0744 112 233', 'calin.moldovan@translog.ro', 'Sediu', '2021-01-05'),
       ('Transilvania Logistic SRL', 2, 'Pop Ioana', 'Contabil', '0744 112 234', 'contabilitate@translog.ro', 'Sediu', '2021-01-05'),
       ('Someș Trans SRL', 1, 'Szabó Attila', 'Dispecer', '0745 300 400', 'dispecer@somestrans.ro', 'Parc auto Apahida', '2021-04-12'),
       ('Allianz-Țiriac Asigurări SA', 1, 'Ilieș Sorin', 'Inspector daune', '0723 555 010', 'sorin.ilies@allianztiriac.ro', NULL, '2022-02-01'),
       ('Groupama Asigurări SA', 1, 'Cozma Raluca', 'Inspector daune', '0723 555 020', 'raluca.cozma@groupama.ro', NULL, '2022-02-01'),
       ('Omniasig VIG', 1, 'Nagy Ilona', 'Inspector daune', '0723 555 030', 'ilona.nagy@omniasig.ro', NULL, '2022-02-01');

INSERT INTO partener_banca (partener, banca, cont_banca, moneda, da_nu_implicit)
SELECT p.partener, (ARRAY['Banca Transilvania', 'BCR', 'BRD', 'ING Bank', 'Raiffeisen Bank'])[1 + r.n % 5],
       pg_temp.demo_iban((ARRAY['BTRL', 'RNCB', 'BRDE', 'INGB', 'RZBR'])[1 + r.n % 5], lpad((r.n * 7919 + 1000000)::text, 16, '0')),
       'Lei', true
  FROM partener p JOIN (SELECT partener, row_number() OVER (ORDER BY partener) AS n FROM partener
                         WHERE da_nu_persoana_juridica AND tara = 'RO') r ON r.partener = p.partener;

INSERT INTO partener_eu_banca (partener, banca, cont_banca)
SELECT p.partener, 'Banca Transilvania', 'RO49BTRL01301202925689XX' FROM partener p WHERE p.da_nu_asigurator;

INSERT INTO part_mon_conta (partener, moneda, conts_client, conta_client, conts_furn, conta_furn)
SELECT partener, 'Lei', '4111', '4111', '401', '401' FROM partener WHERE da_nu_persoana_juridica AND tara = 'RO';

-- Private customers recorded as legal persons by mistake, with documents since the accounting
-- close (for the legal-person correction).
UPDATE partener SET da_nu_persoana_juridica = true WHERE partener IN ('Nagy Gheorghe', 'Szabó Raluca');

-- The parts supplier's order portal.
INSERT INTO partener_ftp_user (partener, user_name, user_pass)
VALUES ('Inter Cars România SRL', 'ruvazur.comenzi', 'Fl0resti#2026');

INSERT INTO clienti_nesolvabili (partener, obs, emitent, data_ins)
VALUES ('Dâmbul Rotund Service SRL', 'Întârzieri la plată peste 90 de zile - doar plata la ridicare', 'ZELTO', '2025-11-20');

INSERT INTO partener_cifra_afaceri (partener, data_schimbare_plafon, da_nu_tva_la_incasare, cifra_afaceri)
VALUES ('Lubrifianți Someș SRL', '2024-01-01', true, 2100000), ('Baterii Expert SRL', '2024-01-01', false, 5400000);

-- Register of VAT on collection (bare fiscal codes).
INSERT INTO registru_tva_incasare (cod_cci, data_inceput, data_sfarsit)
SELECT regexp_replace(cod_cci, '^RO', ''), date '2023-02-01', NULL::date FROM partener WHERE partener = 'Lubrifianți Someș SRL'
UNION ALL
SELECT regexp_replace(cod_cci, '^RO', ''), date '2022-01-01', date '2023-12-31' FROM partener WHERE partener = 'Baterii Expert SRL';
