-- Codes typed into the documents of the estimate windows. A code that names nothing is
-- refused with a message saying which code and what it should name, before the foreign keys
-- (where there are any) answer in their own words. An empty text counts as no code.

-- Raises `mesaj` (with %s for the code) when a changed, non-empty code is not a value of
-- tabela.coloana.
CREATE FUNCTION verif_cod(schimbat boolean, cod text, tabela text, coloana text, mesaj text)
RETURNS void LANGUAGE plpgsql AS $$
DECLARE
  exista boolean;
BEGIN
  IF NOT schimbat OR nullif(cod, '') IS NULL THEN
    RETURN;
  END IF;
  EXECUTE format('SELECT EXISTS (SELECT 1 FROM %I WHERE %I = $1)', tabela, coloana) INTO exista USING cod;
  IF NOT exista THEN
    RAISE EXCEPTION '%', format(mesaj, cod) USING ERRCODE = 'foreign_key_violation';
  END IF;
END $$;

CREATE FUNCTION doc_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  nou boolean := TG_OP = 'INSERT';
BEGIN
  PERFORM verif_cod(nou OR NEW.partener IS DISTINCT FROM OLD.partener, NEW.partener, 'partener', 'partener',
                    'Partenerul "%s" nu exista.');
  PERFORM verif_cod(nou OR NEW.com_int IS DISTINCT FROM OLD.com_int, NEW.com_int, 'com_int', 'com_int',
                    'Comanda "%s" nu exista.');
  PERFORM verif_cod(nou OR NEW.loc IS DISTINCT FROM OLD.loc, NEW.loc, 'loc', 'loc', 'Locatia "%s" nu exista.');
  PERFORM verif_cod(nou OR NEW.magazie_sursa IS DISTINCT FROM OLD.magazie_sursa, NEW.magazie_sursa, 'magazie',
                    'magazie', 'Magazia "%s" nu exista.');
  RETURN NEW;
END $$;
CREATE TRIGGER doc_verif_coduri BEFORE INSERT OR UPDATE OF partener, com_int, loc, magazie_sursa ON doc
  FOR EACH ROW EXECUTE FUNCTION doc_verif_coduri();

CREATE FUNCTION doc_poz_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
DECLARE
  nou boolean := TG_OP = 'INSERT';
BEGIN
  PERFORM verif_cod(nou OR NEW.articol IS DISTINCT FROM OLD.articol, NEW.articol, 'articol', 'articol',
                    'Articolul "%s" nu exista in nomenclator.');
  PERFORM verif_cod(nou OR NEW.um IS DISTINCT FROM OLD.um, NEW.um, 'um', 'um',
                    'Unitatea de masura "%s" nu exista.');
  PERFORM verif_cod(nou OR NEW.loc IS DISTINCT FROM OLD.loc, NEW.loc, 'loc', 'loc',
                    'Atelierul (locatia) "%s" nu exista.');
  PERFORM verif_cod(nou OR NEW.nr_obiect IS DISTINCT FROM OLD.nr_obiect, NEW.nr_obiect, 'obiect_urm_chelt',
                    'nr_obiect', 'Echipa (obiectul de cost) "%s" nu exista.');
  RETURN NEW;
END $$;
CREATE TRIGGER doc_poz_verif_coduri BEFORE INSERT OR UPDATE OF articol, um, loc, nr_obiect ON doc_poz
  FOR EACH ROW EXECUTE FUNCTION doc_poz_verif_coduri();

CREATE FUNCTION doc_devauto_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM verif_cod(TG_OP = 'INSERT' OR NEW.asigurator IS DISTINCT FROM OLD.asigurator, NEW.asigurator,
                    'partener', 'partener', 'Asiguratorul "%s" nu exista.');
  RETURN NEW;
END $$;
CREATE TRIGGER doc_devauto_verif_coduri BEFORE INSERT OR UPDATE OF asigurator ON doc_devauto
  FOR EACH ROW EXECUTE FUNCTION doc_devauto_verif_coduri();

CREATE FUNCTION doc_poz_det_postc_verif_coduri() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  PERFORM verif_cod(TG_OP = 'INSERT' OR NEW.nr_obiect IS DISTINCT FROM OLD.nr_obiect, NEW.nr_obiect,
                    'obiect_urm_chelt', 'nr_obiect', 'Echipa (obiectul de cost) "%s" nu exista.');
  RETURN NEW;
END $$;
CREATE TRIGGER doc_poz_det_postc_verif_coduri BEFORE INSERT OR UPDATE OF nr_obiect ON doc_poz_det_postc
  FOR EACH ROW EXECUTE FUNCTION doc_poz_det_postc_verif_coduri();
