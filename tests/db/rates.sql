-- National bank rate file: multipliers, currencies missing from the file or from the list,
-- malformed documents.
DO $$
DECLARE
  xml_ok constant text := $x$<?xml version="1.0" encoding="utf-8"?>
<DataSet xmlns="http://www.bnr.ro/xsd" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xsi:schemaLocation="http://www.bnr.ro/xsd nbrfxrates.xsd">
  <Header><Publisher>National Bank of Romania</Publisher><PublishingDate>2026-03-04</PublishingDate><MessageType>DR</MessageType></Header>
  <Body>
    <Subject>Reference rates</Subject>
    <OrigCurrency>RON</OrigCurrency>
    <Cube date="2026-03-04">
      <Rate currency="EUR">5.0912</Rate>
      <Rate currency="HUF" multiplier="100">1.3127</Rate>
      <Rate currency="JPY" multiplier="100">2.9811</Rate>
      <Rate currency="USD">4.3877</Rate>
    </Cube>
  </Body>
</DataSet>$x$;
  n integer;
BEGIN
  DELETE FROM curs WHERE data_curs = date '2026-03-05';
  INSERT INTO curs (data_curs, moneda, curs_bnr, curs_contabil) VALUES (date '2026-03-05', 'EUR', 5.0, 4.99);
  n := o_preluare_curs_bnr_valabil_in_data(xml_ok, date '2026-03-05');
  IF n <> 3 THEN RAISE EXCEPTION 'rates stored: % (EUR, HUF, USD expected; JPY is not a listed currency)', n; END IF;
  IF (SELECT curs_bnr FROM curs WHERE moneda = 'HUF' AND data_curs = date '2026-03-05') <> 0.013127 THEN
    RAISE EXCEPTION 'HUF rate not divided by its multiplier';
  END IF;
  IF (SELECT (curs_bnr, curs_contabil) FROM curs WHERE moneda = 'EUR' AND data_curs = date '2026-03-05')
     IS DISTINCT FROM (5.0912::float8, 4.99::float8) THEN
    RAISE EXCEPTION 'existing EUR rate not updated, or its accounting rate overwritten';
  END IF;
  IF EXISTS (SELECT 1 FROM curs WHERE moneda IN ('GBP', 'CHF') AND data_curs = date '2026-03-05') THEN
    RAISE EXCEPTION 'a currency missing from the file got a rate';
  END IF;
END $$;

DO $$
DECLARE
  r record;
  before bigint := (SELECT count(*) FROM curs);
BEGIN
  FOR r IN SELECT * FROM (VALUES
      (NULL, date '2026-03-06', 'este gol'),
      ('<DataSet xmlns="http://www.bnr.ro/xsd"><Body><Cube>', date '2026-03-06', 'XML corect'),
      ('<DataSet xmlns="http://www.bnr.ro/xsd"><Body><Cube date="x"></Cube></Body></DataSet>', date '2026-03-06', 'niciun curs (DataSet/Body/Cube/Rate)'),
      ('<DataSet><Body><Cube><Rate currency="EUR">5</Rate></Cube></Body></DataSet>', date '2026-03-06', 'niciun curs'),
      ('<DataSet xmlns="http://www.bnr.ro/xsd"><Body><Cube><Rate currency="EUR">5</Rate><Rate currency="USD">abc</Rate></Cube></Body></DataSet>',
       date '2026-03-06', 'nu este un numar pozitiv'),
      ('<DataSet xmlns="http://www.bnr.ro/xsd"><Body><Cube><Rate currency="EUR">5</Rate></Cube></Body></DataSet>', NULL, 'Data cursului BNR lipseste')
    ) v(x, d, msg) LOOP
    BEGIN
      PERFORM o_preluare_curs_bnr_valabil_in_data(r.x, r.d);
      RAISE EXCEPTION 'no error for %', r.msg USING ERRCODE = 'TE001';
    EXCEPTION WHEN SQLSTATE 'TE001' THEN RAISE;
              WHEN OTHERS THEN
      IF position(r.msg IN SQLERRM) = 0 THEN RAISE EXCEPTION 'message "%" lacks "%"', SQLERRM, r.msg; END IF;
    END;
  END LOOP;
  IF (SELECT count(*) FROM curs) <> before THEN RAISE EXCEPTION 'a refused file stored rates'; END IF;
END $$;
