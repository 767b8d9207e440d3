-- Romanian e-invoices: one row per client invoice whose e-invoice was produced, with its state
-- along the way to the tax authority. The suite's own tables are left as they are.

CREATE SCHEMA IF NOT EXISTS ruvazur;

CREATE TABLE ruvazur.efactura (
  data_doc         date NOT NULL,
  tip_doc          varchar(7) NOT NULL DEFAULT 'FactCI',
  nr_doc           varchar(15) NOT NULL,
  stare            varchar(20) NOT NULL DEFAULT 'generat'
                   CHECK (stare IN ('negenerat', 'generat', 'trimis', 'in prelucrare', 'acceptat', 'respins', 'necunoscut')),
  xml              text,
  amprenta         text,            -- the invoice's rows when the XML was produced; see efactura_amprenta
  generat_la       timestamp,
  generat_de       varchar(100),
  erori            text,            -- why the last attempt was refused, one line per fault
  index_incarcare  bigint,
  id_descarcare    bigint,
  trimis_la        timestamp,
  raspuns_la       timestamp,
  raspuns          bytea,           -- the authority's answer (signed invoice or errors), as received
  PRIMARY KEY (data_doc, tip_doc, nr_doc),
  FOREIGN KEY (data_doc, tip_doc, nr_doc) REFERENCES public.doc ON UPDATE CASCADE ON DELETE CASCADE
);

-- A digest of the invoice's header and lines: when it differs from the stored one, the invoice was
-- changed after its e-invoice was produced.
CREATE FUNCTION ruvazur.efactura_amprenta(p_data_doc date, p_tip_doc varchar, p_nr_doc varchar)
RETURNS text LANGUAGE sql STABLE AS $$
  SELECT md5(d::text || coalesce((SELECT string_agg(p::text, '|' ORDER BY p.scv)
                                    FROM public.doc_poz p
                                   WHERE p.data_doc = d.data_doc AND p.tip_doc = d.tip_doc
                                     AND p.nr_doc = d.nr_doc), ''))
    FROM public.doc d
   WHERE d.data_doc = p_data_doc AND d.tip_doc = p_tip_doc AND d.nr_doc = p_nr_doc
$$;

-- Working days from a date to another (Monday to Friday), for the five days the law allows.
CREATE FUNCTION ruvazur.zile_lucratoare(p_de_la date, p_pana_la date)
RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT count(*)::integer
    FROM generate_series(p_de_la + 1, p_pana_la, interval '1 day') AS z(zi)
   WHERE extract(isodow FROM z.zi) < 6
$$;

-- The client invoices with their e-invoice state, as the e-invoice window lists them.
CREATE VIEW ruvazur.efactura_lista AS
SELECT d.data_doc, d.nr_doc, d.partener, d.moneda,
       cast(d.val_mon AS numeric(18,2)) AS valoare,
       cast(coalesce(e.stare, 'negenerat') AS varchar(20)) AS stare,
       e.erori, e.generat_la, e.generat_de, e.index_incarcare, e.trimis_la,
       (e.amprenta IS NOT NULL AND e.amprenta <> ruvazur.efactura_amprenta(d.data_doc, d.tip_doc, d.nr_doc))
         AS modificat,
       (coalesce(e.stare, '') <> 'acceptat' AND ruvazur.zile_lucratoare(d.data_doc, current_date) > 5)
         AS intarziat,
       d.tip_doc
  FROM public.doc d
  LEFT JOIN ruvazur.efactura e
    ON e.data_doc = d.data_doc AND e.tip_doc = d.tip_doc AND e.nr_doc = d.nr_doc
 WHERE d.tip_doc = 'FactCI';
