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

-- Menu of the service client: three top groups, leaves dispatch by their key.
INSERT INTO menuzelto (menuzelto, aplicatie, menuzelto_sup, scv) VALUES
  ('Service',             'Ruvazur Uvar', NULL,        10),
  ('Devize Auto',         'Ruvazur Uvar', 'Service',   10),
  ('Comenzi',             'Ruvazur Uvar', 'Service',   20),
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
  ('Administrare',        'Ruvazur Uvar', NULL,        30),
  ('Blocari',             'Ruvazur Uvar', 'Administrare', 10);

INSERT INTO menuzelto_lang (menuzelto, aplicatie, lang, menuzelto_lang) VALUES
  ('Service',             'Ruvazur Uvar', 'EN', 'Workshop'),
  ('Devize Auto',         'Ruvazur Uvar', 'EN', 'Repair estimates'),
  ('Comenzi',             'Ruvazur Uvar', 'EN', 'Service orders'),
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
  ('Administrare',        'Ruvazur Uvar', 'EN', 'Administration'),
  ('Blocari',             'Ruvazur Uvar', 'EN', 'Locks');

-- ZELTO and JOHN may use every node; MIHAI (Hungarian, no translations) the workshop and
-- vehicles; STAGIAR has no rights in this application.
INSERT INTO emitent_menuzelto (emitent, menuzelto, aplicatie)
SELECT e.emitent, m.menuzelto, m.aplicatie
FROM (VALUES ('ZELTO'), ('JOHN')) AS e(emitent), menuzelto m
WHERE m.aplicatie = 'Ruvazur Uvar';
INSERT INTO emitent_menuzelto (emitent, menuzelto, aplicatie)
SELECT 'MIHAI', menuzelto, aplicatie FROM menuzelto
WHERE aplicatie = 'Ruvazur Uvar' AND menuzelto IN ('Service', 'Devize Auto', 'Comenzi', 'Operatii', 'Parc Auto', 'Fisa Auto', 'Model Auto');
