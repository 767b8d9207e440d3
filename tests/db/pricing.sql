-- Pricing routine: list price, work-point price, dealer type, price policy, client prices.
INSERT INTO articol (articol, um, pret_vanz_lei, pret_fara_adaos_lei, proc_tva, da_nu_discount, rotunjire_lei)
VALUES ('P Disc', 'buc', 200, 150, 21, true, 2), ('P Fara discount', 'buc', 100, NULL, 21, false, NULL),
       ('P Fara pret', 'buc', NULL, NULL, 21, true, NULL);
INSERT INTO partener (partener, politica_pret, tip_dealer) VALUES
  ('P Standard', 'standard', NULL), ('P Fidel', 'fidel', NULL), ('P Flota', 'flota', 'Flota'),
  ('P Flota art', 'flota', 'Flota'), ('P Client', 'client', NULL), ('P Client fara lista', 'client', 'Partener');
INSERT INTO articol_tip_dealer (articol, tip_dealer, proc_dealer) VALUES ('P Disc', 'Partener', 12.5);
INSERT INTO partener_articol (partener, articol, pret_la_client_lei) VALUES ('P Client', 'P Disc', 170);
UPDATE eu_punct_lucru SET da_nu_pret_pe_punct_lucru = true WHERE eu_punct_lucru = 'Atelier Florești';
INSERT INTO articol_pret_punct_lucru (articol, eu_punct_lucru, pret_vanz_lei) VALUES ('P Disc', 'Atelier Florești', 180);
INSERT INTO articol_pret_punct_lucru (articol, eu_punct_lucru, pret_vanz_lei) VALUES ('P Disc', 'Sediu Cluj', 1);  -- point without own prices

DO $$
DECLARE
  c record;
  r record;
BEGIN
  FOR c IN SELECT * FROM (VALUES
      -- article, partner, work point, packages -> price, price without mark-up, discount
      ('P Disc', 'P Standard', 'Sediu Cluj', NULL, 200, 150, 0),
      ('P Disc', 'P Fidel', 'Sediu Cluj', NULL, 190, 150, 5),           -- policy percent
      ('P Disc', 'P Flota', NULL, NULL, 180, 150, 10),                  -- dealer type percent
      ('P Disc', 'P Client', 'Sediu Cluj', NULL, 170, 150, 0),          -- own client price
      ('P Disc', 'P Client fara lista', NULL, NULL, 175, 150, 12.5),    -- article percent for the dealer type
      ('P Disc', 'P Standard', 'Atelier Florești', NULL, 180, 150, 0),  -- work point's own price
      ('P Disc', 'P Fidel', 'Atelier Florești', 3, 513, 450, 5),        -- a package of three
      ('P Disc', 'Nimeni', NULL, NULL, 200, 150, 0),                    -- unknown partner: list price
      ('P Fara discount', 'P Flota', NULL, NULL, 100, 100, 0),          -- article without discounts
      ('P Fara pret', 'P Standard', NULL, NULL, 0, 0, 0),
      ('Nu exista', 'P Standard', NULL, NULL, 0, 0, 0)
    ) v(art, part, pl, amb, pret, fara, disc) LOOP
    SELECT * INTO r FROM o_pos_proceseaza_pret('', c.art, c.part, c.pl, date '2026-02-01', '1', 'DevAuto', NULL, c.amb);
    IF (r.pret_vanz_lei, r.cant, r.discount) IS DISTINCT FROM (c.pret::float8, c.fara::float8, c.disc::float8) THEN
      RAISE EXCEPTION 'price of % for % at %: got (%, %, %), expected (%, %, %)', c.art, c.part, c.pl,
        r.pret_vanz_lei, r.cant, r.discount, c.pret, c.fara, c.disc;
    END IF;
  END LOOP;
  IF (SELECT count(*) FROM o_pos_proceseaza_pret('', 'Nu exista', NULL, NULL, NULL, NULL, NULL, NULL, NULL)) <> 1 THEN
    RAISE EXCEPTION 'an unknown article must give exactly one row';
  END IF;
  BEGIN
    PERFORM o_pos_proceseaza_pret('', NULL, 'P Standard', NULL, date '2026-02-01', '1', 'DevAuto', NULL, NULL);
    RAISE EXCEPTION 'no error for a NULL article' USING ERRCODE = 'TE001';
  EXCEPTION WHEN null_value_not_allowed THEN
    IF position('articol' IN SQLERRM) = 0 THEN RAISE EXCEPTION 'message does not name articol: %', SQLERRM; END IF;
  END;
END $$;
