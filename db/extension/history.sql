-- A vehicle's history: every service order of the vehicle (a visit) with the estimates,
-- consumption vouchers and invoices issued on it, and the odometer readings they carry.
-- The history follows id_auto, so a card whose registration number changed keeps it.

CREATE SCHEMA IF NOT EXISTS ruvazur;

-- One row per line: the order's requested works, then the lines of its documents
-- (labour = an operation article, material = any other article). ord_doc orders the
-- documents of a visit: order, estimate, voucher, invoice. The columns a reader sees come first.
CREATE VIEW ruvazur.istoric_auto AS
SELECT u.data_doc, u.document, u.km_bord, u.eu_punct_lucru, u.fel, u.articol, u.cant, u.um, u.pret, u.valoare,
       u.val_doc, u.id_auto, u.vizita, u.data_vizita, u.ord_doc, u.tip_doc, u.nr_doc, u.scv
  FROM (
SELECT c.id_auto, cast(c.com_int AS varchar(25)) AS vizita, c.data_incep AS data_vizita,
       cast(c.eu_punct_lucru AS varchar(50)) AS eu_punct_lucru, 0 AS ord_doc, c.data_incep AS data_doc,
       cast('Comanda' AS varchar(7)) AS tip_doc, cast(c.com_int AS varchar(25)) AS nr_doc,
       cast('Comanda ' || c.com_int AS varchar(60)) AS document, c.km_bord, coalesce(s.scv, 0) AS scv,
       cast(CASE WHEN s.scv IS NOT NULL THEN 'Solicitat' END AS varchar(9)) AS fel,
       cast(s.lucrare_service AS varchar(300)) AS articol, cast(NULL AS varchar(4)) AS um,
       cast(NULL AS numeric(18,3)) AS cant, cast(NULL AS numeric(18,2)) AS pret,
       cast(NULL AS numeric(18,2)) AS valoare, cast(NULL AS numeric(18,2)) AS val_doc
  FROM com_int c
  LEFT JOIN cisa_lucrare_solicitata s ON s.com_int = c.com_int
 WHERE c.id_auto IS NOT NULL
UNION ALL
SELECT c.id_auto, cast(c.com_int AS varchar(25)), c.data_incep, cast(coalesce(d.eu_punct_lucru, c.eu_punct_lucru) AS varchar(50)),
       CASE d.tip_doc WHEN 'DevAuto' THEN 1 WHEN 'BC' THEN 2 ELSE 3 END, d.data_doc, d.tip_doc,
       cast(d.nr_doc AS varchar(25)),
       cast(CASE d.tip_doc WHEN 'DevAuto' THEN 'Deviz ' WHEN 'BC' THEN 'Bon consum ' ELSE 'Factura ' END || d.nr_doc
            AS varchar(60)),
       coalesce(dv.km_bord, bv.km_bord, c.km_bord), p.scv,
       cast(CASE WHEN a.da_nu_operatie THEN 'Manopera' ELSE 'Material' END AS varchar(9)),
       cast(p.articol AS varchar(300)), cast(p.um AS varchar(4)), cast(p.cant AS numeric(18,3)),
       cast(p.pret AS numeric(18,2)), cast(p.cant * p.pret AS numeric(18,2)), cast(d.val_mon AS numeric(18,2))
  FROM com_int c
  JOIN doc d ON d.com_int = c.com_int AND d.tip_doc IN ('DevAuto', 'BC', 'FactCI')
  JOIN doc_poz p ON p.data_doc = d.data_doc AND p.tip_doc = d.tip_doc AND p.nr_doc = d.nr_doc
  JOIN articol a ON a.articol = p.articol
  LEFT JOIN doc_devauto dv ON dv.data_doc = d.data_doc AND dv.tip_doc = d.tip_doc AND dv.nr_doc = d.nr_doc
  LEFT JOIN doc_devauto bv ON bv.data_doc = d.data_doc_baza AND bv.tip_doc = d.tip_doc_baza AND bv.nr_doc = d.nr_doc_baza
 WHERE c.id_auto IS NOT NULL) u;

-- Odometer readings: one per vehicle, day and value, from orders and estimates. A reading
-- below the one before it goes backwards (inapoi) and is shown as suspicious. A reading
-- above a later one (a digit too many, or a dashboard replaced since) is not trusted for the
-- kilometres a vehicle runs (de_incredere false); the last reading always is.
CREATE VIEW ruvazur.citire_km AS
SELECT r.id_auto, r.data_citire, r.km_bord, r.document,
       coalesce(r.km_bord < lag(r.km_bord) OVER w, false) AS inapoi,
       coalesce(r.km_bord <= min(r.km_bord) OVER (w ROWS BETWEEN 1 FOLLOWING AND UNBOUNDED FOLLOWING), true) AS de_incredere
  FROM (SELECT x.id_auto, x.data_citire, x.km_bord, cast(string_agg(x.document, ', ' ORDER BY x.document) AS varchar(200)) AS document
          FROM (SELECT c.id_auto, c.data_incep AS data_citire, c.km_bord, 'Comanda ' || c.com_int AS document
                  FROM com_int c
                 WHERE c.id_auto IS NOT NULL AND c.km_bord IS NOT NULL AND c.data_incep IS NOT NULL
                UNION ALL
                SELECT c.id_auto, d.data_doc, dv.km_bord, 'Deviz ' || d.nr_doc
                  FROM doc_devauto dv
                  JOIN doc d ON d.data_doc = dv.data_doc AND d.tip_doc = dv.tip_doc AND d.nr_doc = dv.nr_doc
                  JOIN com_int c ON c.com_int = d.com_int
                 WHERE c.id_auto IS NOT NULL AND dv.km_bord IS NOT NULL) x
         GROUP BY x.id_auto, x.data_citire, x.km_bord) r
WINDOW w AS (PARTITION BY r.id_auto ORDER BY r.data_citire, r.km_bord);

-- What a vehicle runs: the first and last trusted readings and the average kilometres a day.
-- The twelve months before the last reading (when they span a month or more) count twice as
-- much as the whole history; with a single reading (or all on one day) the average is unknown.
CREATE VIEW ruvazur.rulaj_auto AS
SELECT t.id_auto, t.d1 AS data_ultima_citire, t.k1 AS km_ultima_citire, t.d0 AS data_prima_citire,
       t.k0 AS km_prima_citire,
       cast(CASE WHEN t.d1 - t.d12 >= 30 AND t.d1 > t.d0
                 THEN (2 * cast(t.k1 - t.k12 AS numeric) / (t.d1 - t.d12) + cast(t.k1 - t.k0 AS numeric) / (t.d1 - t.d0)) / 3
                 ELSE cast(t.k1 - t.k0 AS numeric) / nullif(t.d1 - t.d0, 0) END AS numeric(12,1)) AS km_pe_zi
  FROM (SELECT v.id_auto, min(v.data_citire) AS d0, max(v.data_citire) AS d1, min(v.km_bord) AS k0,
               max(v.km_bord) AS k1, min(v.data_citire) FILTER (WHERE v.data_citire >= v.ultima - 365) AS d12,
               min(v.km_bord) FILTER (WHERE v.data_citire >= v.ultima - 365) AS k12
          FROM (SELECT c.*, max(c.data_citire) OVER (PARTITION BY c.id_auto) AS ultima
                  FROM ruvazur.citire_km c WHERE c.de_incredere) v
         GROUP BY v.id_auto) t;

-- One vehicle's odometer readings with its average kilometres a day beside each, for the
-- history's chart; a function for the same reason as the one below.
CREATE FUNCTION ruvazur.citiri_auto(p_id_auto varchar)
RETURNS TABLE (data_citire date, km_bord integer, document varchar(200), inapoi boolean, km_pe_zi numeric(12,1))
LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  RETURN QUERY SELECT c.data_citire, c.km_bord, c.document, c.inapoi, r.km_pe_zi
                 FROM ruvazur.citire_km c
                 LEFT JOIN ruvazur.rulaj_auto r ON r.id_auto = c.id_auto
                WHERE c.id_auto = p_id_auto;
END $$;

-- One vehicle's lines in a period; with p_text, only the visits naming it in a line (an
-- operation or part). A function, so that a session analyses and plans these statements once,
-- not on every opening of the history: that work cost more than reading the lines. One plan
-- serves every vehicle (each is read through com_int's index on id_auto) from the first call.
CREATE FUNCTION ruvazur.istoric_auto_vehicul(p_id_auto varchar, p_de_la date, p_pana_la date, p_text varchar)
RETURNS SETOF ruvazur.istoric_auto LANGUAGE plpgsql STABLE SET plan_cache_mode = force_generic_plan AS $$
BEGIN
  IF coalesce(p_text, '') = '' THEN
    RETURN QUERY SELECT h.* FROM ruvazur.istoric_auto h
                  WHERE h.id_auto = p_id_auto AND h.data_vizita BETWEEN p_de_la AND p_pana_la;
  ELSE
    RETURN QUERY SELECT h.* FROM ruvazur.istoric_auto h
                  WHERE h.id_auto = p_id_auto AND h.data_vizita BETWEEN p_de_la AND p_pana_la
                    AND h.vizita IN (SELECT x.vizita FROM ruvazur.istoric_auto x
                                      WHERE x.id_auto = p_id_auto AND strpos(lower(x.articol), lower(p_text)) > 0);
  END IF;
END $$;
