-- Check digits of fiscal codes, personal numeric codes and IBANs; fiscal attribute split.
DO $$
DECLARE
  c record;
  got boolean;
BEGIN
  FOR c IN SELECT * FROM (VALUES
      -- company fiscal codes
      ('cui', 'RO14399840', true), ('cui', '14399840', true), ('cui', 'ro 18547290', true), ('cui', '6859662', true),
      ('cui', '159', true), ('cui', '18547291', false), ('cui', '4327016', false), ('cui', 'RO1', false),
      ('cui', '12345678901', false), ('cui', 'RO1454A840', false), ('cui', '', false),
      -- personal numeric codes
      ('cnp', '1900507123458', true), ('cnp', '2981231123455', true), ('cnp', '1800101045673', true),
      ('cnp', '6040229123458', true), ('cnp', '7601014120016', true),
      ('cnp', '1900507123457', false),          -- wrong check digit
      ('cnp', '5030229401234', false),          -- 29 Feb 2003 does not exist
      ('cnp', '1901307123451', false),          -- month 13
      ('cnp', '5300101123456', false),          -- born in 2030
      ('cnp', '1900507993455', false),          -- county 99
      ('cnp', '190050712345', false), ('cnp', '0900507123458', false), ('cnp', '19005071234X8', false),
      -- IBANs
      ('iban', 'RO49AAAA1B31007593840000', true), ('iban', 'ro49 aaaa 1b31 0075 9384 0000', true),
      ('iban', 'DE89370400440532013000', true), ('iban', 'GB82WEST12345698765432', true), ('iban', 'NL91ABNA0417164300', true),
      ('iban', 'RO49AAAA1B31007593840001', false),  -- check digits do not match
      ('iban', 'RO49AAAA1B3100759384000', false),   -- one character short for RO
      ('iban', 'XX49AAAA1B31007593840000', false),  -- unknown country
      ('iban', '', false)
    ) v(kind, code, expected) LOOP
    got := CASE c.kind WHEN 'cui' THEN o_gen_is_valid_cui(c.code)
                       WHEN 'cnp' THEN s_este_cnp(c.code)
                       ELSE o_verif_iban(c.code) END;
    IF got IS DISTINCT FROM c.expected THEN
      RAISE EXCEPTION '% check of "%" gave %, expected %', c.kind, c.code, got, c.expected;
    END IF;
  END LOOP;
END $$;

-- The call shapes the client uses.
DO $$
BEGIN
  IF NOT (SELECT cui_corect FROM o_gen_is_valid_cui('RO14399840') AS cui_corect) THEN RAISE EXCEPTION 'cui_corect column'; END IF;
  IF NOT (SELECT cnp_corect FROM s_este_cnp('1900507123458') AS cnp_corect) THEN RAISE EXCEPTION 'cnp_corect column'; END IF;
END $$;

DO $$
DECLARE
  r record;
BEGIN
  FOR r IN SELECT * FROM (VALUES ('RO 18547290', 'RO', '18547290'), ('ro18547290', 'RO', '18547290'),
                                 ('18547290', NULL, '18547290'), ('BG 131468980', 'BG', '131468980')) v(inp, attr, cui) LOOP
    IF (SELECT (x.patributfiscal, x.pcui) IS DISTINCT FROM (r.attr, r.cui) FROM o_cui_atribut_fiscal(r.inp) x) THEN
      RAISE EXCEPTION 'o_cui_atribut_fiscal(%) wrong', r.inp;
    END IF;
  END LOOP;
END $$;

-- NULL arguments are refused with the argument's name.
DO $$
DECLARE
  f text;
BEGIN
  FOREACH f IN ARRAY ARRAY['o_gen_is_valid_cui:p_cui', 's_este_cnp:p_cui', 'o_verif_iban:piban', 'o_cui_atribut_fiscal:pcuiatributfiscal'] LOOP
    BEGIN
      EXECUTE format('SELECT %I(NULL)', split_part(f, ':', 1));
      RAISE EXCEPTION 'no error for NULL in %', f USING ERRCODE = 'TE001';
    EXCEPTION WHEN null_value_not_allowed THEN
      IF position(split_part(f, ':', 2) IN SQLERRM) = 0 THEN RAISE EXCEPTION 'message "%" does not name the argument', SQLERRM; END IF;
    END;
  END LOOP;
END $$;
