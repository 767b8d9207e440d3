-- Sending e-invoices to the tax authority: every upload attempt, the supplier invoices received,
-- and which issuers may use the shop's e-invoice authorisation.

-- One row per upload attempt: what was sent, when, and what came of it. The invoice's own row
-- holds only the latest state; a rejected invoice sent again keeps its earlier attempts here.
CREATE TABLE ruvazur.efactura_incercare (
  id                 bigserial PRIMARY KEY,
  data_doc           date NOT NULL,
  tip_doc            varchar(7) NOT NULL DEFAULT 'FactCI',
  nr_doc             varchar(15) NOT NULL,
  incercare_la       timestamp NOT NULL DEFAULT localtimestamp,
  emitent            varchar(100),
  stare_anterioara   varchar(20) NOT NULL,  -- restored when the upload's answer is unusable
  stare              varchar(20) NOT NULL DEFAULT 'trimis'
                     CHECK (stare IN ('trimis', 'in prelucrare', 'acceptat', 'respins', 'necunoscut', 'refuzat', 'eroare')),
  index_incarcare    bigint,
  raspuns_la         timestamp,
  eroare             text,
  FOREIGN KEY (data_doc, tip_doc, nr_doc) REFERENCES ruvazur.efactura ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX efactura_incercare_doc ON ruvazur.efactura_incercare (data_doc, tip_doc, nr_doc);

-- Supplier invoices read from the authority's list, downloaded once and kept as received.
CREATE TABLE ruvazur.efactura_primita (
  id_descarcare      bigint PRIMARY KEY,
  index_incarcare    bigint,
  cif                varchar(20) NOT NULL,   -- the shop's fiscal code the list was asked for
  data_creare        timestamp,
  detalii            text,
  furnizor           varchar(200),
  cif_furnizor       varchar(30),
  numar              varchar(100),
  data_factura       date,
  valoare            numeric(18,2),
  moneda             varchar(3),
  raspuns            bytea,
  descarcat_la       timestamp
);

-- Which issuers may authorise the program with the authority and send e-invoices.
CREATE TABLE ruvazur.emitent_efactura (
  emitent              varchar(100) PRIMARY KEY REFERENCES public.emitent ON UPDATE CASCADE ON DELETE CASCADE,
  da_nu_acces_efactura boolean NOT NULL DEFAULT false
);
