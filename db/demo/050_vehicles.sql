-- Demo car models (50) and vehicle cards (100) with Cluj registration numbers.

INSERT INTO model_auto (marca, model, tip_motor, tip_caroserie, da_nu_auto, auto_gr_clasificare, capacit_cil_cc, kw, hp,
                        combustibil, auto_alimentare, gr_pret_manopera_service, an_incep_fab, an_sf_fab, capacitate_rezervor,
                        consum_100_km_combinat, consum_100_km_urban, consum_100_km_extra_urban, lung_mm, lat_mm, inalt_mm,
                        masa_proprie_kg, masa_max_autorizata_kg, masa_remorcabila_cu_frina_kg, masa_remorcabila_fara_frina_kg,
                        nr_locuri_total, nr_locuri_fata, nr_axe, ampatament, emisii_poluante, anvelopa_fata, anvelopa_spate)
SELECT m.marca, m.model, m.motor, m.caroserie, true,
       CASE WHEN m.grp = 'SUV / Utilitare' AND m.caroserie = 'Furgon' THEN 'N1 - utilitar ușor'
            WHEN m.grp = 'SUV / Utilitare' THEN 'M1G - SUV' ELSE 'M1 - autoturism' END,
       m.cc, m.kw, round((m.kw * 1.36)::numeric)::double precision, m.comb,
       CASE m.comb WHEN 'Motorina' THEN 'Common rail' WHEN 'Electric' THEN 'Baterie' ELSE 'Injecție directă' END,
       m.grp, make_date(m.an, 1, 1), CASE WHEN m.an < 2016 THEN make_date(m.an + 7, 12, 31) END,
       CASE WHEN m.comb = 'Electric' THEN NULL ELSE 40 + m.lung / 200 END,
       m.cons, round((m.cons * 1.3)::numeric, 2), round((m.cons * 0.8)::numeric, 2),
       m.lung, 1700 + m.lung / 50, CASE WHEN m.grp = 'SUV / Utilitare' THEN 1650 ELSE 1460 END,
       m.masa, m.masa + 520, CASE WHEN m.comb = 'Electric' THEN 0 ELSE 1200 END, 600,
       CASE WHEN m.caroserie = 'Furgon' THEN 2 ELSE 5 END, 2, 2, round((m.lung * 0.62)::numeric, 0),
       CASE WHEN m.an >= 2015 THEN 'Euro 6' WHEN m.an >= 2011 THEN 'Euro 5' ELSE 'Euro 4' END, m.anv, m.anv
  FROM (VALUES
    ('Dacia', 'Logan', '1.0 SCe 65', 'Berlina', 999, 54, 'Benzina', 'Autoturisme mici', 2017, 5.2, 4359, 980, '185/65 R15'),
    ('Dacia', 'Logan', '1.5 dCi 90', 'Berlina', 1461, 66, 'Motorina', 'Autoturisme mici', 2013, 4.0, 4347, 1090, '185/65 R15'),
    ('Dacia', 'Logan MCV', '0.9 TCe 90', 'Break', 898, 66, 'Benzina', 'Autoturisme mici', 2016, 5.3, 4492, 1050, '185/65 R15'),
    ('Dacia', 'Sandero', '1.0 TCe 90', 'Hatchback', 999, 67, 'Benzina', 'Autoturisme mici', 2021, 5.3, 4088, 1040, '185/65 R15'),
    ('Dacia', 'Sandero Stepway', '1.0 TCe 100 ECO-G', 'Hatchback', 999, 74, 'GPL', 'Autoturisme mici', 2021, 6.8, 4099, 1110, '205/60 R16'),
    ('Dacia', 'Duster', '1.5 dCi 115 4x4', 'SUV', 1461, 85, 'Motorina', 'SUV / Utilitare', 2018, 5.1, 4341, 1370, '215/60 R17'),
    ('Dacia', 'Duster', '1.3 TCe 150', 'SUV', 1332, 110, 'Benzina', 'SUV / Utilitare', 2019, 6.6, 4341, 1320, '215/60 R17'),
    ('Dacia', 'Spring', 'Electric 45', 'Hatchback', NULL, 33, 'Electric', 'Autoturisme mici', 2021, 0, 3734, 970, '165/70 R14'),
    ('Dacia', 'Jogger', '1.0 TCe 110', 'Monovolum', 999, 81, 'Benzina', 'Autoturisme medii', 2022, 6.0, 4547, 1205, '205/60 R16'),
    ('Dacia', 'Dokker', '1.5 dCi 75', 'Furgon', 1461, 55, 'Motorina', 'SUV / Utilitare', 2013, 4.5, 4363, 1205, '185/65 R15'),
    ('Renault', 'Clio', '1.2 16V', 'Hatchback', 1149, 55, 'Benzina', 'Autoturisme mici', 2009, 5.9, 4027, 1090, '185/60 R15'),
    ('Renault', 'Clio', '0.9 TCe 90', 'Hatchback', 898, 66, 'Benzina', 'Autoturisme mici', 2017, 5.0, 4062, 1082, '195/55 R16'),
    ('Renault', 'Megane', '1.5 dCi 110', 'Hatchback', 1461, 81, 'Motorina', 'Autoturisme medii', 2014, 4.0, 4302, 1280, '205/55 R16'),
    ('Renault', 'Megane', '1.3 TCe 140', 'Break', 1332, 103, 'Benzina', 'Autoturisme medii', 2019, 5.8, 4626, 1340, '205/55 R16'),
    ('Renault', 'Kadjar', '1.5 dCi 110', 'SUV', 1461, 81, 'Motorina', 'SUV / Utilitare', 2016, 4.4, 4449, 1430, '215/60 R17'),
    ('Renault', 'Captur', '1.3 TCe 130', 'SUV', 1332, 96, 'Benzina', 'Autoturisme medii', 2020, 6.0, 4227, 1266, '215/60 R17'),
    ('Renault', 'Master', '2.3 dCi 135', 'Furgon', 2298, 100, 'Motorina', 'SUV / Utilitare', 2015, 8.2, 5548, 2060, '225/65 R16'),
    ('Volkswagen', 'Golf', '1.6 TDI', 'Hatchback', 1598, 77, 'Motorina', 'Autoturisme medii', 2013, 4.1, 4255, 1295, '205/55 R16'),
    ('Volkswagen', 'Golf', '1.5 TSI', 'Hatchback', 1498, 96, 'Benzina', 'Autoturisme medii', 2020, 5.3, 4284, 1280, '205/55 R16'),
    ('Volkswagen', 'Golf Variant', '2.0 TDI', 'Break', 1968, 110, 'Motorina', 'Autoturisme medii', 2017, 4.4, 4562, 1410, '225/45 R17'),
    ('Volkswagen', 'Passat', '2.0 TDI', 'Berlina', 1968, 110, 'Motorina', 'Autoturisme medii', 2015, 4.3, 4767, 1505, '215/60 R16'),
    ('Volkswagen', 'Passat Variant', '2.0 TDI 4Motion', 'Break', 1968, 140, 'Motorina', 'Autoturisme medii', 2016, 5.1, 4767, 1635, '235/45 R18'),
    ('Volkswagen', 'Polo', '1.0 TSI', 'Hatchback', 999, 70, 'Benzina', 'Autoturisme mici', 2018, 4.8, 4053, 1100, '185/65 R15'),
    ('Volkswagen', 'Tiguan', '2.0 TDI', 'SUV', 1968, 110, 'Motorina', 'SUV / Utilitare', 2017, 5.2, 4486, 1640, '235/55 R18'),
    ('Volkswagen', 'Transporter', '2.0 TDI 150', 'Furgon', 1968, 110, 'Motorina', 'SUV / Utilitare', 2016, 7.2, 4904, 1950, '215/65 R16'),
    ('Skoda', 'Octavia', '1.6 TDI', 'Berlina', 1598, 85, 'Motorina', 'Autoturisme medii', 2014, 4.0, 4659, 1305, '205/55 R16'),
    ('Skoda', 'Octavia Combi', '2.0 TDI', 'Break', 1968, 110, 'Motorina', 'Autoturisme medii', 2019, 4.4, 4689, 1415, '225/45 R17'),
    ('Skoda', 'Octavia', '1.5 TSI', 'Berlina', 1498, 110, 'Benzina', 'Autoturisme medii', 2020, 5.4, 4689, 1360, '205/55 R16'),
    ('Skoda', 'Fabia', '1.0 MPI', 'Hatchback', 999, 55, 'Benzina', 'Autoturisme mici', 2015, 4.7, 3992, 1005, '185/60 R15'),
    ('Skoda', 'Fabia Combi', '1.4 TDI', 'Break', 1422, 66, 'Motorina', 'Autoturisme mici', 2015, 3.6, 4257, 1150, '185/60 R15'),
    ('Skoda', 'Superb', '2.0 TDI', 'Berlina', 1968, 140, 'Motorina', 'Autoturisme medii', 2016, 4.6, 4861, 1560, '235/45 R18'),
    ('Skoda', 'Kodiaq', '2.0 TDI 4x4', 'SUV', 1968, 140, 'Motorina', 'SUV / Utilitare', 2017, 5.7, 4697, 1740, '235/55 R18'),
    ('Skoda', 'Karoq', '1.5 TSI', 'SUV', 1498, 110, 'Benzina', 'SUV / Utilitare', 2018, 5.9, 4382, 1390, '215/60 R17'),
    ('Ford', 'Focus', '1.0 EcoBoost', 'Hatchback', 999, 92, 'Benzina', 'Autoturisme medii', 2015, 5.1, 4360, 1275, '205/55 R16'),
    ('Ford', 'Focus', '1.5 TDCi', 'Break', 1499, 88, 'Motorina', 'Autoturisme medii', 2016, 4.1, 4556, 1345, '205/55 R16'),
    ('Ford', 'Fiesta', '1.25', 'Hatchback', 1242, 60, 'Benzina', 'Autoturisme mici', 2010, 5.6, 3950, 1045, '195/50 R15'),
    ('Ford', 'Kuga', '2.0 TDCi 4x4', 'SUV', 1997, 110, 'Motorina', 'SUV / Utilitare', 2014, 5.3, 4524, 1680, '235/55 R17'),
    ('Ford', 'Mondeo', '2.0 TDCi', 'Break', 1997, 110, 'Motorina', 'Autoturisme medii', 2015, 4.5, 4867, 1580, '215/55 R17'),
    ('Ford', 'Transit Custom', '2.0 EcoBlue', 'Furgon', 1995, 96, 'Motorina', 'SUV / Utilitare', 2018, 6.9, 4972, 1980, '215/65 R16'),
    ('Toyota', 'Yaris', '1.5 Hybrid', 'Hatchback', 1490, 85, 'Hibrid', 'Autoturisme mici', 2020, 3.8, 3940, 1090, '185/65 R15'),
    ('Toyota', 'Corolla', '1.8 Hybrid', 'Berlina', 1798, 90, 'Hibrid', 'Autoturisme medii', 2019, 4.4, 4630, 1340, '205/55 R16'),
    ('Toyota', 'C-HR', '1.8 Hybrid', 'SUV', 1798, 90, 'Hibrid', 'Autoturisme medii', 2017, 4.9, 4360, 1420, '215/60 R17'),
    ('Toyota', 'RAV4', '2.5 Hybrid AWD', 'SUV', 2487, 163, 'Hibrid', 'SUV / Utilitare', 2019, 5.8, 4600, 1700, '225/65 R17'),
    ('Opel', 'Astra', '1.6 CDTI', 'Hatchback', 1598, 81, 'Motorina', 'Autoturisme medii', 2016, 3.9, 4370, 1310, '205/55 R16'),
    ('Opel', 'Corsa', '1.2', 'Hatchback', 1199, 55, 'Benzina', 'Autoturisme mici', 2020, 5.2, 4060, 1055, '195/55 R16'),
    ('Hyundai', 'Tucson', '1.6 CRDi', 'SUV', 1598, 100, 'Motorina', 'SUV / Utilitare', 2019, 5.3, 4480, 1580, '225/60 R17'),
    ('Hyundai', 'i30', '1.4 T-GDi', 'Hatchback', 1353, 103, 'Benzina', 'Autoturisme medii', 2018, 5.6, 4340, 1300, '205/55 R16'),
    ('Kia', 'Ceed', '1.6 CRDi', 'Break', 1598, 85, 'Motorina', 'Autoturisme medii', 2019, 4.5, 4600, 1380, '205/55 R16'),
    ('BMW', 'Seria 3', '320d', 'Berlina', 1995, 140, 'Motorina', 'Autoturisme medii', 2019, 4.5, 4709, 1540, '225/45 R17'),
    ('Mercedes-Benz', 'Sprinter', '316 CDI', 'Furgon', 2143, 120, 'Motorina', 'SUV / Utilitare', 2014, 8.5, 5926, 2150, '235/65 R16')
  ) m(marca, model, motor, caroserie, cc, kw, comb, grp, an, cons, lung, masa, anv);

-- Tyre sizes used by the models but missing from the list.
INSERT INTO auto_dimensiune_anvelopa (auto_dimensiune_anvelopa)
SELECT DISTINCT anvelopa_fata FROM model_auto ON CONFLICT DO NOTHING;

-- Vehicle cards: every private customer has one car, company customers one to three.
INSERT INTO fisa_auto (id_auto, marca, model, tip_motor, tip_caroserie, nr_auto, proprietar, utilizator, serie_caroserie,
                       serie_motor, cod_culoare, obs)
SELECT 'FA' || lpad(v.n::text, 5, '0'), m.marca, m.model, m.tip_motor, m.tip_caroserie,
       'CJ-' || lpad((10 + (v.n * 37) % 89)::text, 2, '0') || '-' ||
         chr(65 + (v.n * 7) % 26) || chr(65 + (v.n * 11 + 3) % 26) || chr(65 + (v.n * 13 + 5) % 26),
       v.proprietar, v.utilizator,
       upper(left(translate(md5('vin' || v.n), 'ioq', 'xyz'), 3)) || 'ZZZ' || upper(right(translate(md5('vin' || v.n), 'ioq', 'xyz'), 11)),
       upper(left(md5('motor' || v.n), 8)),
       (SELECT c.cod_culoare FROM auto_culoare c WHERE NOT c.discontinued ORDER BY c.cod_culoare OFFSET v.n % 12 LIMIT 1),
       CASE WHEN v.n % 9 = 0 THEN 'Client cere piese originale' END
  FROM (SELECT (row_number() OVER (ORDER BY o.ord, o.partener, o.k))::int AS n, o.partener AS proprietar,
               CASE WHEN o.ord = 1 AND o.k > 1 THEN (SELECT p2.partener FROM partener p2 WHERE p2.gr_partener = 'Clienti PF'
                                                     ORDER BY p2.partener OFFSET o.k * 3 LIMIT 1) END AS utilizator
          FROM (SELECT 1 AS ord, p.partener, k FROM partener p
                  CROSS JOIN generate_series(1, 4) k
                 WHERE p.gr_partener IN ('Clienti PJ', 'Flote') AND k <= CASE WHEN p.gr_partener = 'Flote' THEN 4 ELSE 1 END
                       + CASE WHEN p.partener = 'Transilvania Logistic SRL' THEN 2 ELSE 0 END
                UNION ALL
                SELECT 2, p.partener, 1 FROM partener p WHERE p.gr_partener = 'Clienti PF') o) v
  JOIN (SELECT row_number() OVER (ORDER BY marca, model, tip_motor, tip_caroserie) - 1 AS i, * FROM model_auto) m
    ON m.i = (v.n * 17) % 50
 WHERE v.n <= 100;
