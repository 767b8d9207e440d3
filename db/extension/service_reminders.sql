-- The due list: who was called about which coming service, and the order booked for it.

CREATE SCHEMA IF NOT EXISTS ruvazur;

-- One reminder per vehicle, plan item and the service it counts from (data_baza), stored once a
-- user changes its state or note or books it: once the work is done again the next reminder
-- starts afresh.
CREATE TABLE ruvazur.revizie_contact (
  id_auto       varchar(25) NOT NULL REFERENCES fisa_auto ON UPDATE CASCADE ON DELETE CASCADE,
  id_plan       integer NOT NULL REFERENCES ruvazur.plan_revizie ON DELETE CASCADE,
  data_baza     date NOT NULL,
  stare         varchar(15) NOT NULL DEFAULT 'de contactat'
                CHECK (stare IN ('de contactat', 'contactat', 'programat', 'refuzat')),
  nota          varchar(300),
  com_int       varchar(25),
  emitent_modif varchar(100),
  data_modif    timestamp,
  PRIMARY KEY (id_auto, id_plan, data_baza)
);

-- Plain words for a state typed by hand.
CREATE FUNCTION ruvazur.revizie_contact_verif() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF NEW.stare IS NULL OR NEW.stare NOT IN ('de contactat', 'contactat', 'programat', 'refuzat') THEN
    RAISE EXCEPTION 'Starea "%" nu exista: de contactat, contactat, programat sau refuzat.', coalesce(NEW.stare, '')
      USING ERRCODE = 'check_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER revizie_contact_verif BEFORE INSERT OR UPDATE ON ruvazur.revizie_contact
  FOR EACH ROW EXECUTE FUNCTION ruvazur.revizie_contact_verif();

-- The vehicles due within p_zile days or p_km kilometres of p_la, or overdue, with their
-- reminder ('de contactat' until someone changes it: listing stores nothing) and the phones
-- and e-mail addresses of the owner and the user (the partner's own, else its first
-- contact's). It reads the stored state as it is: the window brings it up to date first
-- (ruvazur.scadenta_actualizeaza). A plain statement (inlined into the caller's), so that rows
-- stream in the list's order from the state's index: the limit the planner cannot know makes
-- it weigh the first rows, which the list shows long before the last, instead of sorting all.
CREATE FUNCTION ruvazur.revizii_scadente(p_la date, p_zile integer, p_km integer)
RETURNS TABLE (id_auto varchar(25), id_plan integer, data_baza date, nr_auto varchar(20), marca varchar(20),
               model varchar(20), denumire varchar(100), data_scadenta date, zile_ramase integer, km_estimat integer,
               km_scadenta integer, km_ramasi integer, proprietar varchar(100), telefon_proprietar varchar(50),
               email_proprietar varchar(100), utilizator varchar(100), telefon_utilizator varchar(50),
               email_utilizator varchar(100), stare varchar(15), nota varchar(300), com_int varchar(25),
               emitent_modif varchar(100), data_modif timestamp)
LANGUAGE sql STABLE AS $$
  SELECT s.id_auto, s.id_plan, s.data_baza, s.nr_auto, s.marca, s.model, s.denumire, s.data_scadenta,
         s.data_scadenta - p_la, k.km, s.km_scadenta, s.km_scadenta - k.km, s.proprietar,
         cast(coalesce(nullif(po.telefon, ''), pco.telefon) AS varchar(50)), cast(coalesce(nullif(po.email_adr, ''), pco.email_adr) AS varchar(100)),
         s.utilizator, cast(coalesce(nullif(pu.telefon, ''), pcu.telefon) AS varchar(50)),
         cast(coalesce(nullif(pu.email_adr, ''), pcu.email_adr) AS varchar(100)),
         cast(coalesce(c.stare, 'de contactat') AS varchar(15)), c.nota, c.com_int, c.emitent_modif, c.data_modif
    FROM ruvazur.scadenta_auto s
   CROSS JOIN LATERAL (SELECT ruvazur.km_estimat(s.km_ultima_citire, s.data_ultima_citire, s.km_pe_zi, p_la) AS km) k
    LEFT JOIN ruvazur.revizie_contact c ON c.id_auto = s.id_auto AND c.id_plan = s.id_plan AND c.data_baza = s.data_baza
    LEFT JOIN partener po ON po.partener = s.proprietar
    LEFT JOIN LATERAL (SELECT x.telefon, x.email_adr FROM partener_contact x
                        WHERE x.partener = s.proprietar AND NOT x.discontinued ORDER BY x.scv LIMIT 1) pco ON true
    LEFT JOIN partener pu ON pu.partener = s.utilizator
    LEFT JOIN LATERAL (SELECT x.telefon, x.email_adr FROM partener_contact x
                        WHERE x.partener = s.utilizator AND NOT x.discontinued ORDER BY x.scv LIMIT 1) pcu ON true
   WHERE s.data_scadenta - p_la <= p_zile OR s.km_scadenta - k.km <= p_km
   ORDER BY s.data_scadenta, s.nr_auto, s.denumire
   LIMIT (SELECT 2147483647)
$$;

-- "Programeaza": a new service order for the vehicle, numbered after the shop's numeric
-- orders, asking for every work the vehicle is due for (as the due list shows it); its
-- reminders become 'programat' with the order. Returns the order's code.
CREATE FUNCTION ruvazur.programeaza_revizie(p_id_auto text, p_la date, p_zile integer, p_km integer, p_emitent text,
                                            p_eu_punct_lucru text, p_moment timestamp)
RETURNS varchar LANGUAGE plpgsql AS $$
DECLARE
  v_auto fisa_auto%ROWTYPE;
  v_com varchar(12);
BEGIN
  SELECT * INTO v_auto FROM fisa_auto WHERE id_auto = p_id_auto;
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Vehiculul "%" nu exista.', p_id_auto USING ERRCODE = 'no_data_found';
  END IF;
  CREATE TEMP TABLE IF NOT EXISTS revizie_programata (id_plan integer, data_baza date, denumire varchar(100), data_scadenta date)
    ON COMMIT DROP;
  DELETE FROM revizie_programata;
  INSERT INTO revizie_programata
  SELECT s.id_plan, s.data_baza, s.denumire, s.data_scadenta FROM ruvazur.scadente(p_la) s
   WHERE s.id_auto = p_id_auto AND (s.zile_ramase <= p_zile OR s.km_ramasi <= p_km);
  IF NOT FOUND THEN
    RAISE EXCEPTION 'Vehiculul % nu are revizii scadente.', v_auto.nr_auto USING ERRCODE = 'no_data_found';
  END IF;
  -- One booking at a time takes the next number.
  PERFORM pg_advisory_xact_lock(hashtext('ruvazur.programeaza_revizie'));
  SELECT cast(coalesce(max(cast(c.com_int AS bigint)), 10000) + 1 AS varchar(12)) INTO v_com
    FROM com_int c WHERE c.com_int ~ '^[0-9]{1,11}$';
  INSERT INTO com_int (com_int, den_comanda, partener, id_auto, data_incep, data_emitere, eu_punct_lucru, loc, moneda,
                       gr_com_int, emitent_com_int)
  VALUES (v_com, left('Revizie ' || v_auto.marca || ' ' || v_auto.model || ' ' || v_auto.nr_auto, 250), v_auto.proprietar,
          p_id_auto, p_la, p_la, nullif(p_eu_punct_lucru, ''), NULL, 'Lei', NULL, p_emitent);
  INSERT INTO cisa_lucrare_solicitata (com_int, scv, lucrare_service, obs)
  SELECT v_com, row_number() OVER (ORDER BY r.data_scadenta, r.denumire), left(r.denumire, 50),
         'Scadent la ' || to_char(r.data_scadenta, 'DD.MM.YYYY')
    FROM revizie_programata r;
  INSERT INTO ruvazur.revizie_contact AS c (id_auto, id_plan, data_baza, stare, com_int, emitent_modif, data_modif)
  SELECT p_id_auto, r.id_plan, r.data_baza, 'programat', v_com, p_emitent, p_moment FROM revizie_programata r
  ON CONFLICT (id_auto, id_plan, data_baza) DO UPDATE
    SET stare = 'programat', com_int = EXCLUDED.com_int, emitent_modif = EXCLUDED.emitent_modif,
        data_modif = EXCLUDED.data_modif;
  RETURN v_com;
END $$;
