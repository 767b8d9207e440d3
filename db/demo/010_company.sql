-- The demo shop: company, work points, languages, issuers, applications and the menu.

INSERT INTO eu (eu, cod_cci, reg_comert, adresa, localit, judet, telefon, email_adr, capital_social,
                banca, cont_banca, jas_ip, jas_ip_ext, prefix_cod_bare)
VALUES ('SC RUVAZUR UVAR SERVICE SRL', 'RO18547290', 'J12/1543/2006', 'Str. Fabricii de Zahăr 27',
        'Cluj-Napoca', 'Cluj', '0264 431 200', 'office@ruvazur-uvar.ro', 200.00,
        'Banca Transilvania', 'RO49BTRL01301202925689XX', '10.0.0.5:18080', '127.0.0.1:18080', '594123');

INSERT INTO tip_punct_lucru VALUES ('Sediu', false), ('Atelier', false), ('Depozit', false);

INSERT INTO eu_punct_lucru (eu_punct_lucru, localit, cod_fiscal_punct_lucru, adresa_punct_lucru, strada, nr_strada,
                            cod_postal, tip_punct_lucru)
VALUES ('Sediu Cluj', 'Cluj-Napoca', '18547290', 'Str. Fabricii de Zahăr 27', 'Fabricii de Zahăr', '27', '400620', 'Sediu'),
       ('Atelier Florești', 'Florești', '18547290', 'Str. Eroilor 112', 'Eroilor', '112', '407280', 'Atelier');

INSERT INTO lang (lang, da_nu_traducere_articol) VALUES ('RO', false), ('EN', true), ('HU', false);

INSERT INTO emitent (emitent, eu_punct_lucru, banca_eu_default, cont_banca_eu_default, moneda,
                     magazie_sursa_default, loc, ci_nume, functie, este_emitent, este_operator,
                     da_nu_schimbare_pl, da_nu_adaugare_partener, da_nu_adaugare_articol,
                     da_nu_acces_la_politica_pret, nr_zile_prezentare_doc, lang, data_ins)
VALUES ('ZELTO', 'Sediu Cluj', 'Banca Transilvania', 'RO49BTRL01301202925689XX', 'Lei',
        'M1', 'Receptie', 'Pop Ioana', 'Consilier service', true, true, true, true, true, true, 30, NULL, '2020-01-06'),
       ('MIHAI', 'Atelier Florești', NULL, NULL, 'Lei', NULL, NULL, 'Mihai Szabó', 'Mecanic șef',
        true, true, false, false, false, false, NULL, 'HU', '2021-03-15'),
       ('JOHN', NULL, NULL, NULL, 'Lei', NULL, NULL, 'John Carter', 'Service advisor',
        true, true, false, true, true, false, 0, 'EN', '2022-09-01'),
       ('STAGIAR', 'Sediu Cluj', NULL, NULL, 'Lei', NULL, NULL, 'Andrei Stan', 'Stagiar',
        true, false, false, false, false, false, 10, 'RO', '2024-02-01');

INSERT INTO aplicatie (aplicatie, data_blocare, operator_blocare, data_actiune_blocare, data_sold_initial,
                       data_co, operator_co, data_actiune_co)
VALUES ('Ruvazur Uvar', '2026-10-31', 'ZELTO', '2026-11-03 09:12', '2020-01-01', NULL, NULL, NULL),
       ('Contabilitate', '2026-09-30', 'ZELTO', '2026-10-05 16:40', '2020-01-01', '2026-11-01', 'ZELTO', '2026-11-04 10:00'),
       ('Stoc', '2026-11-30', 'ZELTO', '2026-12-02 08:30', '2020-01-01', NULL, NULL, NULL);

-- Menu of the service client: the workshop, the vehicles, the master data, the stock, the
-- imports and the administration; leaves dispatch by their key. A caption appears once in the
-- tree (the menu places a row's nodes by caption).
INSERT INTO menuzelto (menuzelto, aplicatie, menuzelto_sup, scv) VALUES
  ('Service',             'Ruvazur Uvar', NULL,        10),
  ('Devize Auto',         'Ruvazur Uvar', 'Service',   10),
  ('Comenzi',             'Ruvazur Uvar', 'Service',   20),
  ('Comenzi Interne',     'Ruvazur Uvar', 'Service',   25),
  ('Operatii',            'Ruvazur Uvar', 'Service',   30),
  ('Tarife Asiguratori',  'Ruvazur Uvar', 'Service',   40),
  ('Analiza Devize Auto', 'Ruvazur Uvar', 'Service',   50),
  ('Parc Auto',           'Ruvazur Uvar', NULL,        20),
  ('Fisa Auto',           'Ruvazur Uvar', 'Parc Auto', 10),
  ('Model Auto',          'Ruvazur Uvar', 'Parc Auto', 20),
  ('Liste',               'Ruvazur Uvar', 'Parc Auto', 30),
  ('Tip Caroserie',       'Ruvazur Uvar', 'Liste',     10),
  ('Combustibil',         'Ruvazur Uvar', 'Liste',     20),
  ('Culoare',             'Ruvazur Uvar', 'Liste',     30),
  ('Nomenclatoare',       'Ruvazur Uvar', NULL,        30),
  ('Parteneri',           'Ruvazur Uvar', 'Nomenclatoare', 10),
  ('Articole',            'Ruvazur Uvar', 'Nomenclatoare', 20),
  ('Monede si Curs BNR',  'Ruvazur Uvar', 'Nomenclatoare', 30),
  ('Stocuri',             'Ruvazur Uvar', NULL,        40),
  ('Stoc Curent Articol', 'Ruvazur Uvar', 'Stocuri',   10),
  ('Situatie Titlu Articol', 'Ruvazur Uvar', 'Stocuri', 20),
  ('Fisa Magazie Articol', 'Ruvazur Uvar', 'Stocuri',  30),
  ('Intrari Articol',     'Ruvazur Uvar', 'Stocuri',   40),
  ('Stoc Magazie',        'Ruvazur Uvar', 'Stocuri',   50),
  ('Importuri si Etichete', 'Ruvazur Uvar', NULL,      50),
  ('Preluare Curs BNR',   'Ruvazur Uvar', 'Importuri si Etichete', 10),
  ('Import Cod la Producator', 'Ruvazur Uvar', 'Importuri si Etichete', 20),
  ('Actualizare CANA',    'Ruvazur Uvar', 'Importuri si Etichete', 30),
  ('Etichete Articole',   'Ruvazur Uvar', 'Importuri si Etichete', 40),
  ('Administrare',        'Ruvazur Uvar', NULL,        90),
  ('Emitenti',            'Ruvazur Uvar', 'Administrare', 10),
  ('Puncte de Lucru Firma', 'Ruvazur Uvar', 'Administrare', 20),
  ('Conturi Bancare Firma', 'Ruvazur Uvar', 'Administrare', 30),
  ('Cifra de Afaceri',    'Ruvazur Uvar', 'Administrare', 40),
  ('Coduri CAEN Firma',   'Ruvazur Uvar', 'Administrare', 50),
  ('Blocari',             'Ruvazur Uvar', 'Administrare', 90);

INSERT INTO menuzelto_lang (menuzelto, aplicatie, lang, menuzelto_lang) VALUES
  ('Service',             'Ruvazur Uvar', 'EN', 'Workshop'),
  ('Devize Auto',         'Ruvazur Uvar', 'EN', 'Repair estimates'),
  ('Comenzi',             'Ruvazur Uvar', 'EN', 'Service orders'),
  ('Comenzi Interne',     'Ruvazur Uvar', 'EN', 'Internal orders'),
  ('Operatii',            'Ruvazur Uvar', 'EN', 'Labour operations'),
  ('Tarife Asiguratori',  'Ruvazur Uvar', 'EN', 'Insurer tariffs'),
  ('Analiza Devize Auto', 'Ruvazur Uvar', 'EN', 'Estimate analysis'),
  ('Parc Auto',           'Ruvazur Uvar', 'EN', 'Vehicles'),
  ('Fisa Auto',           'Ruvazur Uvar', 'EN', 'Vehicle cards'),
  ('Model Auto',          'Ruvazur Uvar', 'EN', 'Car models'),
  ('Liste',               'Ruvazur Uvar', 'EN', 'Lists'),
  ('Tip Caroserie',       'Ruvazur Uvar', 'EN', 'Body types'),
  ('Combustibil',         'Ruvazur Uvar', 'EN', 'Fuels'),
  ('Culoare',             'Ruvazur Uvar', 'EN', 'Colours'),
  ('Nomenclatoare',       'Ruvazur Uvar', 'EN', 'Master data'),
  ('Parteneri',           'Ruvazur Uvar', 'EN', 'Partners'),
  ('Articole',            'Ruvazur Uvar', 'EN', 'Articles'),
  ('Monede si Curs BNR',  'Ruvazur Uvar', 'EN', 'Currencies and BNR rates'),
  ('Stocuri',             'Ruvazur Uvar', 'EN', 'Stock'),
  ('Stoc Curent Articol', 'Ruvazur Uvar', 'EN', 'Stock of an article'),
  ('Situatie Titlu Articol', 'Ruvazur Uvar', 'EN', 'Stock situation of an article'),
  ('Fisa Magazie Articol', 'Ruvazur Uvar', 'EN', 'Stock card of an article'),
  ('Intrari Articol',     'Ruvazur Uvar', 'EN', 'Receipts of an article'),
  ('Stoc Magazie',        'Ruvazur Uvar', 'EN', 'Warehouse stock'),
  ('Importuri si Etichete', 'Ruvazur Uvar', 'EN', 'Imports and labels'),
  ('Preluare Curs BNR',   'Ruvazur Uvar', 'EN', 'Import BNR exchange rates'),
  ('Import Cod la Producator', 'Ruvazur Uvar', 'EN', 'Import producer codes'),
  ('Actualizare CANA',    'Ruvazur Uvar', 'EN', 'Update medicines prices (CANA)'),
  ('Etichete Articole',   'Ruvazur Uvar', 'EN', 'Article labels'),
  ('Administrare',        'Ruvazur Uvar', 'EN', 'Administration'),
  ('Emitenti',            'Ruvazur Uvar', 'EN', 'Issuers'),
  ('Puncte de Lucru Firma', 'Ruvazur Uvar', 'EN', 'Company work points'),
  ('Conturi Bancare Firma', 'Ruvazur Uvar', 'EN', 'Company bank accounts'),
  ('Cifra de Afaceri',    'Ruvazur Uvar', 'EN', 'Turnover'),
  ('Coduri CAEN Firma',   'Ruvazur Uvar', 'EN', 'Company activity codes'),
  ('Blocari',             'Ruvazur Uvar', 'EN', 'Locks');

-- ZELTO and JOHN may use every node; MIHAI (Hungarian, no translations) the workshop, the
-- vehicles and the stock views; STAGIAR has no rights in this application.
INSERT INTO emitent_menuzelto (emitent, menuzelto, aplicatie)
SELECT e.emitent, m.menuzelto, m.aplicatie
FROM (VALUES ('ZELTO'), ('JOHN')) AS e(emitent), menuzelto m
WHERE m.aplicatie = 'Ruvazur Uvar';
INSERT INTO emitent_menuzelto (emitent, menuzelto, aplicatie)
SELECT 'MIHAI', menuzelto, aplicatie FROM menuzelto
WHERE aplicatie = 'Ruvazur Uvar' AND (menuzelto IN ('Service', 'Devize Auto', 'Comenzi', 'Operatii', 'Parc Auto', 'Fisa Auto', 'Model Auto')
       OR menuzelto = 'Stocuri' OR menuzelto_sup = 'Stocuri');
