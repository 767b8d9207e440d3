-- Identity checks: company fiscal codes (CUI), personal numeric codes (CNP), IBANs and the
-- split of a fiscal code into its fiscal attribute and digits.

-- Romanian company fiscal code: 2 to 10 digits, the last one a check digit. The digits
-- before it, right-aligned under the key 753217532, give sum*10 mod 11 (10 counts as 0).
-- An "RO" prefix (VAT registration) and blanks are ignored.
CREATE FUNCTION o_gen_is_valid_cui(p_cui text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  c text;
  body text;
  k constant text := '753217532';
  s integer := 0;
  chk integer;
BEGIN
  IF p_cui IS NULL THEN
    RAISE EXCEPTION 'o_gen_is_valid_cui: p_cui must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  c := upper(replace(p_cui, ' ', ''));
  IF left(c, 2) = 'RO' THEN c := substr(c, 3); END IF;
  IF c !~ '^[0-9]{2,10}$' THEN RETURN false; END IF;
  body := lpad(left(c, length(c) - 1), 9, '0');
  FOR i IN 1..9 LOOP
    s := s + substr(body, i, 1)::integer * substr(k, i, 1)::integer;
  END LOOP;
  chk := (s * 10) % 11;
  IF chk = 10 THEN chk := 0; END IF;
  RETURN chk = right(c, 1)::integer;
END $$;

-- Romanian personal numeric code SAALLZZJJNNNC: 13 digits; S gives sex and century
-- (1/2 1900-1999, 3/4 1800-1899, 5/6 2000-2099, 7/8/9 residents and foreigners: the century
-- that does not put the birth in the future); AALLZZ a real birth date; JJ a county code
-- (01-46, 51, 52, or 70); C the check digit: sum of the first 12 digits times 279146358279,
-- mod 11, with 10 counting as 1.
CREATE FUNCTION s_este_cnp(p_cui text) RETURNS boolean
LANGUAGE plpgsql STABLE AS $$
DECLARE
  c text;
  k constant text := '279146358279';
  s integer := 0;
  chk integer;
  sx integer;
  yy integer;
  century integer;
  birth date;
  jj integer;
BEGIN
  IF p_cui IS NULL THEN
    RAISE EXCEPTION 's_este_cnp: p_cui must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  c := replace(p_cui, ' ', '');
  IF c !~ '^[1-9][0-9]{12}$' THEN RETURN false; END IF;
  sx := substr(c, 1, 1)::integer;
  yy := substr(c, 2, 2)::integer;
  century := CASE WHEN sx IN (1, 2) THEN 1900
                  WHEN sx IN (3, 4) THEN 1800
                  WHEN sx IN (5, 6) THEN 2000
                  WHEN 2000 + yy <= extract(year FROM current_date) THEN 2000
                  ELSE 1900 END;
  BEGIN
    birth := make_date(century + yy, substr(c, 4, 2)::integer, substr(c, 6, 2)::integer);
  EXCEPTION WHEN datetime_field_overflow OR invalid_datetime_format THEN
    RETURN false;
  END;
  IF birth > current_date THEN RETURN false; END IF;
  jj := substr(c, 8, 2)::integer;
  IF NOT (jj BETWEEN 1 AND 46 OR jj IN (51, 52, 70)) THEN RETURN false; END IF;
  FOR i IN 1..12 LOOP
    s := s + substr(c, i, 1)::integer * substr(k, i, 1)::integer;
  END LOOP;
  chk := s % 11;
  IF chk = 10 THEN chk := 1; END IF;
  RETURN chk = substr(c, 13, 1)::integer;
END $$;

-- Splits a fiscal code as typed ("RO 18547290", "ro18547290", "18547290") into its fiscal
-- attribute (the leading letters, upper case, at most 3) and the digits after it.
CREATE FUNCTION o_cui_atribut_fiscal(pcuiatributfiscal text, OUT patributfiscal text, OUT pcui text)
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  c text;
BEGIN
  IF pcuiatributfiscal IS NULL THEN
    RAISE EXCEPTION 'o_cui_atribut_fiscal: pcuiatributfiscal must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  c := upper(regexp_replace(pcuiatributfiscal, '\s', '', 'g'));
  patributfiscal := substring(c FROM '^[A-Z]*');
  IF length(patributfiscal) > 3 THEN
    RAISE EXCEPTION 'o_cui_atribut_fiscal: pcuiatributfiscal "%" has a fiscal attribute longer than 3 letters', pcuiatributfiscal
      USING ERRCODE = 'invalid_parameter_value';
  END IF;
  pcui := substr(c, length(patributfiscal) + 1);
  IF patributfiscal = '' THEN patributfiscal := NULL; END IF;
END $$;

-- IBAN check (ISO 13616): known country length, letters as 10..35, the rearranged number
-- mod 97 = 1. Blanks are ignored; an empty text is not a valid IBAN.
CREATE FUNCTION o_verif_iban(piban text) RETURNS boolean
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  c text;
  r text := '';
  ch text;
  m integer := 0;
  expected integer;
BEGIN
  IF piban IS NULL THEN
    RAISE EXCEPTION 'o_verif_iban: piban must not be null' USING ERRCODE = 'null_value_not_allowed';
  END IF;
  c := upper(regexp_replace(piban, '\s', '', 'g'));
  IF c !~ '^[A-Z]{2}[0-9]{2}[A-Z0-9]{1,30}$' THEN RETURN false; END IF;
  expected := CASE left(c, 2)
    WHEN 'AD' THEN 24 WHEN 'AE' THEN 23 WHEN 'AL' THEN 28 WHEN 'AT' THEN 20 WHEN 'AZ' THEN 28
    WHEN 'BA' THEN 20 WHEN 'BE' THEN 16 WHEN 'BG' THEN 22 WHEN 'BH' THEN 22 WHEN 'BR' THEN 29
    WHEN 'BY' THEN 28 WHEN 'CH' THEN 21 WHEN 'CR' THEN 22 WHEN 'CY' THEN 28 WHEN 'CZ' THEN 24
    WHEN 'DE' THEN 22 WHEN 'DK' THEN 18 WHEN 'DO' THEN 28 WHEN 'EE' THEN 20 WHEN 'EG' THEN 29
    WHEN 'ES' THEN 24 WHEN 'FI' THEN 18 WHEN 'FO' THEN 18 WHEN 'FR' THEN 27 WHEN 'GB' THEN 22
    WHEN 'GE' THEN 22 WHEN 'GI' THEN 23 WHEN 'GL' THEN 18 WHEN 'GR' THEN 27 WHEN 'GT' THEN 28
    WHEN 'HR' THEN 21 WHEN 'HU' THEN 28 WHEN 'IE' THEN 22 WHEN 'IL' THEN 23 WHEN 'IQ' THEN 23
    WHEN 'IS' THEN 26 WHEN 'IT' THEN 27 WHEN 'JO' THEN 30 WHEN 'KW' THEN 30 WHEN 'KZ' THEN 20
    WHEN 'LB' THEN 28 WHEN 'LC' THEN 32 WHEN 'LI' THEN 21 WHEN 'LT' THEN 20 WHEN 'LU' THEN 20
    WHEN 'LV' THEN 21 WHEN 'MC' THEN 27 WHEN 'MD' THEN 24 WHEN 'ME' THEN 22 WHEN 'MK' THEN 19
    WHEN 'MR' THEN 27 WHEN 'MT' THEN 31 WHEN 'MU' THEN 30 WHEN 'NL' THEN 18 WHEN 'NO' THEN 15
    WHEN 'PK' THEN 24 WHEN 'PL' THEN 28 WHEN 'PS' THEN 29 WHEN 'PT' THEN 25 WHEN 'QA' THEN 29
    WHEN 'RO' THEN 24 WHEN 'RS' THEN 22 WHEN 'SA' THEN 24 WHEN 'SC' THEN 31 WHEN 'SE' THEN 24
    WHEN 'SI' THEN 19 WHEN 'SK' THEN 24 WHEN 'SM' THEN 27 WHEN 'ST' THEN 25 WHEN 'SV' THEN 28
    WHEN 'TL' THEN 23 WHEN 'TN' THEN 24 WHEN 'TR' THEN 26 WHEN 'UA' THEN 29 WHEN 'VA' THEN 22
    WHEN 'VG' THEN 24 WHEN 'XK' THEN 20
    ELSE NULL END;
  IF expected IS NULL OR length(c) <> expected THEN RETURN false; END IF;
  c := substr(c, 5) || left(c, 4);
  FOR i IN 1..length(c) LOOP
    ch := substr(c, i, 1);
    IF ch BETWEEN 'A' AND 'Z' THEN
      r := (ascii(ch) - 55)::text;
    ELSE
      r := ch;
    END IF;
    FOR j IN 1..length(r) LOOP
      m := (m * 10 + substr(r, j, 1)::integer) % 97;
    END LOOP;
  END LOOP;
  RETURN m = 1;
END $$;
