-- Codes typed into the documents of the estimate windows. A code that names nothing is
-- refused with a message saying which code and what it should name, before the foreign keys
-- (where there are any) answer in their own words. An empty text counts as no code.

CREATE FUNCTION doc_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.partener IS DISTINCT FROM OLD.partener)
     AND nullif(NEW.partener, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM partener WHERE partener = NEW.partener) THEN
    RAISE EXCEPTION 'Partenerul "%" nu exista.', NEW.partener USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.com_int IS DISTINCT FROM OLD.com_int)
     AND nullif(NEW.com_int, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM com_int WHERE com_int = NEW.com_int) THEN
    RAISE EXCEPTION 'Comanda "%" nu exista.', NEW.com_int USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.loc IS DISTINCT FROM OLD.loc) AND nullif(NEW.loc, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM loc WHERE loc = NEW.loc) THEN
    RAISE EXCEPTION 'Locatia "%" nu exista.', NEW.loc USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.magazie_sursa IS DISTINCT FROM OLD.magazie_sursa)
     AND nullif(NEW.magazie_sursa, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM magazie WHERE magazie = NEW.magazie_sursa) THEN
    RAISE EXCEPTION 'Magazia "%" nu exista.', NEW.magazie_sursa USING ERRCODE = 'foreign_key_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER doc_verif_coduri BEFORE INSERT OR UPDATE OF partener, com_int, loc, magazie_sursa ON doc
  FOR EACH ROW EXECUTE FUNCTION doc_verif_coduri();

CREATE FUNCTION doc_poz_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.articol IS DISTINCT FROM OLD.articol)
     AND nullif(NEW.articol, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM articol WHERE articol = NEW.articol) THEN
    RAISE EXCEPTION 'Articolul "%" nu exista in nomenclator.', NEW.articol USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.um IS DISTINCT FROM OLD.um) AND nullif(NEW.um, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM um WHERE um = NEW.um) THEN
    RAISE EXCEPTION 'Unitatea de masura "%" nu exista.', NEW.um USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.loc IS DISTINCT FROM OLD.loc) AND nullif(NEW.loc, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM loc WHERE loc = NEW.loc) THEN
    RAISE EXCEPTION 'Atelierul (locatia) "%" nu exista.', NEW.loc USING ERRCODE = 'foreign_key_violation';
  END IF;
  IF (TG_OP = 'INSERT' OR NEW.nr_obiect IS DISTINCT FROM OLD.nr_obiect)
     AND nullif(NEW.nr_obiect, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM obiect_urm_chelt WHERE nr_obiect = NEW.nr_obiect) THEN
    RAISE EXCEPTION 'Echipa (obiectul de cost) "%" nu exista.', NEW.nr_obiect USING ERRCODE = 'foreign_key_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER doc_poz_verif_coduri BEFORE INSERT OR UPDATE OF articol, um, loc, nr_obiect ON doc_poz
  FOR EACH ROW EXECUTE FUNCTION doc_poz_verif_coduri();

CREATE FUNCTION doc_devauto_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.asigurator IS DISTINCT FROM OLD.asigurator)
     AND nullif(NEW.asigurator, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM partener WHERE partener = NEW.asigurator) THEN
    RAISE EXCEPTION 'Asiguratorul "%" nu exista.', NEW.asigurator USING ERRCODE = 'foreign_key_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER doc_devauto_verif_coduri BEFORE INSERT OR UPDATE OF asigurator ON doc_devauto
  FOR EACH ROW EXECUTE FUNCTION doc_devauto_verif_coduri();

CREATE FUNCTION doc_poz_det_postc_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  IF (TG_OP = 'INSERT' OR NEW.nr_obiect IS DISTINCT FROM OLD.nr_obiect)
     AND nullif(NEW.nr_obiect, '') IS NOT NULL
     AND NOT EXISTS (SELECT 1 FROM obiect_urm_chelt WHERE nr_obiect = NEW.nr_obiect) THEN
    RAISE EXCEPTION 'Echipa (obiectul de cost) "%" nu exista.', NEW.nr_obiect USING ERRCODE = 'foreign_key_violation';
  END IF;
  RETURN NEW;
END $$;
CREATE TRIGGER doc_poz_det_postc_verif_coduri BEFORE INSERT OR UPDATE OF nr_obiect ON doc_poz_det_postc
  FOR EACH ROW EXECUTE FUNCTION doc_poz_det_postc_verif_coduri();
