-- Vehicle registry: code lists, car models and vehicle cards.

CREATE TABLE auto_culoare (
  cod_culoare  varchar(20) PRIMARY KEY,
  den_culoare  varchar(50),
  discontinued boolean NOT NULL DEFAULT false
);
CREATE TABLE tip_caroserie (tip_caroserie varchar(20) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE combustibil (combustibil varchar(20) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE gr_pret_manopera_service (gr_pret_manopera_service varchar(50) PRIMARY KEY,
                                       discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE auto_gr_clasificare (auto_gr_clasificare varchar(25) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE auto_alimentare (auto_alimentare varchar(20) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE auto_dimensiune_anvelopa (auto_dimensiune_anvelopa varchar(25) PRIMARY KEY,
                                       discontinued boolean NOT NULL DEFAULT false);

CREATE TABLE model_auto (
  marca                          varchar(20) NOT NULL,
  da_nu_auto                     boolean NOT NULL DEFAULT true,
  auto_gr_clasificare            varchar(25) NOT NULL,
  model                          varchar(20) NOT NULL,
  tip_motor                      varchar(20) NOT NULL,
  tip_caroserie                  varchar(20) NOT NULL,
  capacit_cil_cc                 integer,
  capacitate_rezervor            numeric(18,2),
  consum_orar                    numeric(18,2),
  consum_100_km_specific         numeric(18,2),
  consum_100_km_combinat         numeric(18,2),
  combustibil                    varchar(20),
  auto_alimentare                varchar(20),
  consum_100_km_urban            numeric(18,2),
  consum_100_km_extra_urban      numeric(18,2),
  an_incep_fab                   date,
  an_sf_fab                      date,
  hp                             double precision,
  kw                             double precision,
  nr_locuri_total                integer,
  nr_locuri_fata                 integer,
  nr_locuri_pe_scaune            integer,
  nr_locuri_in_picioare          integer,
  lung_mm                        integer,
  lat_mm                         integer,
  inalt_mm                       integer,
  masa_proprie_kg                integer,
  masa_max_autorizata_kg         integer,
  masa_remorcabila_cu_frina_kg   integer,
  masa_remorcabila_fara_frina_kg integer,
  masa_ax_fata_kg                integer,
  masa_ax_spate_kg               integer,
  masa_ax_mijloc_kg              integer,
  nr_axe                         integer,
  gr_pret_manopera_service       varchar(50),
  obs                            varchar(300),
  ampatament                     numeric(18,2),
  ecartament_fata                numeric(18,2),
  ecartament_spate               numeric(18,2),
  emisii_poluante                varchar(10),
  anvelopa_fata                  varchar(25),
  anvelopa_fata_alta             varchar(25),
  anvelopa_spate                 varchar(25),
  anvelopa_spate_alta            varchar(25),
  PRIMARY KEY (marca, model, tip_motor, tip_caroserie)
);

CREATE TABLE fisa_auto (
  id_auto         varchar(25) PRIMARY KEY,
  marca           varchar(20) NOT NULL,
  model           varchar(20) NOT NULL,
  tip_motor       varchar(20) NOT NULL,
  tip_caroserie   varchar(20) NOT NULL,
  nr_auto         varchar(20) NOT NULL,
  proprietar      varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE,
  utilizator      varchar(100) REFERENCES partener ON UPDATE CASCADE,
  serie_caroserie varchar(30),
  serie_motor     varchar(30),
  cod_culoare     varchar(20),
  obs             varchar(200),
  FOREIGN KEY (marca, model, tip_motor, tip_caroserie) REFERENCES model_auto ON UPDATE CASCADE
);
CREATE INDEX fisa_auto_nr_auto_idx ON fisa_auto (nr_auto);
CREATE INDEX fisa_auto_proprietar_idx ON fisa_auto (proprietar);
