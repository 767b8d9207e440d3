-- Demo service plan: the usual maintenance of the cars the shop sees, with the makers'
-- longer oil intervals for Volkswagen and the Logan's shorter timing-belt interval.
INSERT INTO ruvazur.plan_revizie (denumire, articol, grupa_articol, interval_km, interval_luni, marca, model, combustibil, obs) VALUES
  ('Schimb ulei și filtru ulei', 'Înlocuire filtru ulei și ulei motor', NULL, 15000, 12, NULL, NULL, NULL, NULL),
  ('Schimb ulei și filtru ulei (LongLife)', 'Înlocuire filtru ulei și ulei motor', NULL, 30000, 24, 'Volkswagen', NULL, NULL,
   'Intervalul variabil al producătorului'),
  ('Filtru aer', 'Înlocuire filtru aer', NULL, 30000, 24, NULL, NULL, NULL, NULL),
  ('Filtru combustibil', 'Înlocuire filtru combustibil', NULL, 60000, 48, NULL, NULL, NULL, NULL),
  ('Filtru combustibil (diesel)', 'Înlocuire filtru combustibil', NULL, 30000, 24, NULL, NULL, 'Motorina', NULL),
  ('Lichid frână', 'Înlocuire lichid frână', NULL, NULL, 24, NULL, NULL, NULL, NULL),
  ('Lichid răcire', 'Înlocuire lichid răcire', NULL, 120000, 60, NULL, NULL, NULL, NULL),
  ('Kit distribuție', 'Înlocuire kit distribuție', NULL, 90000, 60, NULL, NULL, NULL, NULL),
  ('Kit distribuție Logan', 'Înlocuire kit distribuție', NULL, 60000, 48, 'Dacia', 'Logan', NULL, NULL),
  ('Plăcuțe frână față', 'Înlocuire plăcuțe frână față', NULL, 40000, NULL, NULL, NULL, NULL, NULL),
  ('Bujii', 'Înlocuire bujii', NULL, 60000, 48, NULL, NULL, 'Benzina', NULL),
  ('Verificare climatizare', 'Verificare instalație climatizare', NULL, NULL, 12, NULL, NULL, NULL, NULL),
  ('Inspecție tehnică periodică (pre-ITP)', 'Diagnoză pre-ITP', NULL, NULL, 24, NULL, NULL, NULL,
   'ITP la 2 ani pentru autoturisme mai vechi de 3 ani'),
  ('Diagnoză anuală', NULL, 'Diagnoza', NULL, 12, NULL, NULL, NULL, 'Orice operație de diagnoză');

-- The due list opens the shop's day: first under "Service"; the plan beside the vehicles.
INSERT INTO menuzelto (menuzelto, aplicatie, menuzelto_sup, scv) VALUES
  ('Revizii Scadente', 'Ruvazur Uvar', 'Service', 5),
  ('Plan Revizii', 'Ruvazur Uvar', 'Parc Auto', 40);
INSERT INTO menuzelto_lang (menuzelto, aplicatie, lang, menuzelto_lang) VALUES
  ('Revizii Scadente', 'Ruvazur Uvar', 'EN', 'Services due'),
  ('Plan Revizii', 'Ruvazur Uvar', 'EN', 'Service plan');
INSERT INTO emitent_menuzelto (emitent, menuzelto, aplicatie)
SELECT e.emitent, m.menuzelto, 'Ruvazur Uvar'
  FROM (VALUES ('ZELTO'), ('JOHN')) e(emitent), (VALUES ('Revizii Scadente'), ('Plan Revizii')) m(menuzelto);
