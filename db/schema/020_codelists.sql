-- Code lists shared by the whole suite: VAT rates, geography, currencies and rates, banks,
-- accounts, journals, warehouses, places of use, units, partner groups, company satellites,
-- grid layouts, print templates and the listing period.

CREATE TABLE tva (
  proc_tva         double precision PRIMARY KEY,
  gr_tva           integer,
  data_aplicare    date,
  data_sf_aplicare date,
  discontinued     boolean NOT NULL DEFAULT false
);

CREATE TABLE zona (
  zona         varchar(15) PRIMARY KEY,
  discontinued boolean NOT NULL DEFAULT false
);

CREATE TABLE judet (
  judet             varchar(15) PRIMARY KEY,
  zona              varchar(15),
  cod_judet         varchar(2),
  cod_postal_judet  varchar(3),
  cod_numeric_judet varchar(2),
  reges_cod_judet   varchar(20),
  discontinued      boolean NOT NULL DEFAULT false
);

CREATE TABLE localit (
  localit      varchar(30) PRIMARY KEY,
  judet        varchar(15),
  discontinued boolean NOT NULL DEFAULT false
);

-- National register of localities (read-only reference, long texts as published).
CREATE TABLE localitate_judet_tara (
  id                    serial PRIMARY KEY,
  localitate            text NOT NULL,
  judet                 text,
  cod_postal_localitate text,
  cod_iso_tara          text
);

CREATE TABLE tara (
  tara         varchar(3) PRIMARY KEY,
  da_nu_ue     boolean NOT NULL DEFAULT false,
  den_tara     varchar(50),
  tara_2       varchar(2),
  cod_tara     numeric(3),
  discontinued boolean NOT NULL DEFAULT false
);

CREATE TABLE moneda (
  moneda             varchar(3) PRIMARY KEY,
  den_moneda         varchar(30),
  lim_sup_reg_inc_pl double precision,
  discontinued       boolean NOT NULL DEFAULT false
);

-- One rate per currency and day; curs_bnr is the national bank's reference rate for one unit.
CREATE TABLE curs (
  data_curs     date NOT NULL,
  moneda        varchar(3) NOT NULL REFERENCES moneda ON UPDATE CASCADE,
  curs_bnr      double precision,
  curs_vinzare  double precision,
  curs_vama     double precision,
  curs_contabil double precision,
  PRIMARY KEY (moneda, data_curs)
);
CREATE INDEX curs_data_idx ON curs (data_curs);

CREATE TABLE banca_centrala (
  banca_centrala       varchar(100) PRIMARY KEY,
  conta_banca_centrala varchar(5),
  format_export_op     varchar(10)
);

CREATE TABLE banca (
  banca            varchar(100) PRIMARY KEY,
  da_nu_trezorerie boolean NOT NULL DEFAULT false,
  banca_centrala   varchar(100),
  localit          varchar(30),
  swift            varchar(20),
  cod_bic          varchar(10),
  cod_bnr          varchar(10),
  discontinued     boolean NOT NULL DEFAULT false
);

CREATE TABLE gr_chelt_ven_postc (
  gr_chelt_ven_postc         varchar(25) PRIMARY KEY,
  gr_chelt_ven_postc_sup     varchar(25),
  da_nu_chelt_postc          boolean NOT NULL DEFAULT true,
  activitate                 varchar(50),
  proc_deductibilitate       double precision,
  detalii_gr_chelt_ven_postc varchar(100),
  ordonare                   double precision,
  discontinued               boolean NOT NULL DEFAULT false
);

CREATE TABLE conta (
  conts                varchar(7) NOT NULL,
  conta                varchar(25) NOT NULL,
  moneda               varchar(3) NOT NULL DEFAULT 'Lei',
  den_conta            varchar(100),
  gr_chelt_ven_postc   varchar(25),
  proc_deductibilitate double precision,
  conts_profit         varchar(7),
  conta_profit         varchar(25),
  discontinued         boolean NOT NULL DEFAULT false,
  PRIMARY KEY (conts, conta)
);

CREATE TABLE jurnal (
  jurnal       varchar(10) PRIMARY KEY,
  den_jurnal   varchar(50),
  discontinued boolean NOT NULL DEFAULT false
);

CREATE TABLE tip_mag (
  tip_mag      varchar(15) PRIMARY KEY,
  discontinued boolean NOT NULL DEFAULT false
);

CREATE TABLE magazie (
  magazie                 varchar(5) PRIMARY KEY,
  den_magazie             varchar(50),
  eu_punct_lucru          varchar(50),
  gestionar               varchar(100),
  localit                 varchar(30),
  adresa                  varchar(50),
  tip_mag                 varchar(15),
  jurnal                  varchar(10),
  data_blocare            date,
  aq                      boolean NOT NULL DEFAULT false,
  operator_blocare        varchar(100),
  data_actiune            timestamp,
  da_nu_pos               boolean NOT NULL DEFAULT false,
  da_nu_modif_pret_pos    boolean NOT NULL DEFAULT false,
  da_nu_cod_bare          boolean NOT NULL DEFAULT false,
  magazie_sup             varchar(5),
  data_licitatie          date,
  da_nu_magazie_rezervare boolean NOT NULL DEFAULT false,
  discontinued            boolean NOT NULL DEFAULT false
);

CREATE TABLE loc (
  loc            varchar(25) PRIMARY KEY,
  eu_punct_lucru varchar(50),
  loc_sup        varchar(25),
  loc_detalii    varchar(50),
  com_int        varchar(25),
  conts_gest     varchar(7),
  conta_gest     varchar(25),
  discontinued   boolean NOT NULL DEFAULT false
);

CREATE TABLE um (
  um                  varchar(5) PRIMARY KEY,
  um_inf              varchar(5),
  putere              integer,
  da_nu_nr_etichete_cb boolean NOT NULL DEFAULT false,
  da_nu_cant_intreg   boolean NOT NULL DEFAULT false,
  discontinued        boolean NOT NULL DEFAULT false
);

CREATE TABLE gr_partener (
  gr_partener     varchar(20) PRIMARY KEY,
  gr_partener_den varchar(50),
  gr_partener_sup varchar(20),
  discontinued    boolean NOT NULL DEFAULT false
);

CREATE TABLE tip_benef_taxe (
  tip_benef_taxe varchar(20) PRIMARY KEY,
  discontinued   boolean NOT NULL DEFAULT false
);

CREATE TABLE tip_cont_banca (
  tip_cont_banca varchar(10) PRIMARY KEY,
  discontinued   boolean NOT NULL DEFAULT false
);

-- The company's bank accounts, identified by (banca, cont_banca).
CREATE TABLE eu_banca (
  banca                      varchar(100) NOT NULL,
  cont_banca                 varchar(28) NOT NULL,
  moneda                     varchar(3),
  eu_punct_lucru             varchar(50),
  conts                      varchar(7),
  conta                      varchar(25),
  jurnal                     varchar(10),
  da_nu_implicit             boolean NOT NULL DEFAULT false,
  da_nu_implicit_pos         boolean NOT NULL DEFAULT false,
  nr_zile_medie_an_default   integer CHECK (nr_zile_medie_an_default IN (360, 365)),
  zile_decalaj_dobinda_finala integer CHECK (zile_decalaj_dobinda_finala IN (0, 1, -1)),
  tip_cont_banca             varchar(10),
  partener_dividende         varchar(100),
  discontinued               boolean NOT NULL DEFAULT false,
  PRIMARY KEY (banca, cont_banca)
);

CREATE TABLE emitent_eu_banca_interzis (
  emitent    varchar(100) NOT NULL REFERENCES emitent ON UPDATE CASCADE ON DELETE CASCADE,
  banca      varchar(100) NOT NULL,
  cont_banca varchar(28) NOT NULL,
  PRIMARY KEY (emitent, banca, cont_banca)
);

CREATE TABLE eu_cifra_afaceri (
  data_schimbare_plafon date PRIMARY KEY,
  da_nu_tva_la_incasare boolean NOT NULL DEFAULT false,
  cifra_afaceri         bigint
);

CREATE TABLE actiuni_baza_date (
  id             bigserial PRIMARY KEY,
  data_actiune   timestamp NOT NULL DEFAULT now(),
  actiune        varchar(50),
  emitent        varchar(100),
  eu_punct_lucru varchar(50),
  obs            varchar(50)
);

CREATE TABLE caen (
  cod_caen  varchar(6) PRIMARY KEY,
  descriere varchar(127) NOT NULL,
  tarif     numeric(7,5) NOT NULL DEFAULT 0
);

CREATE TABLE eu_caen (
  cod_cci  varchar(20) NOT NULL,
  cod_caen varchar(6) NOT NULL,
  PRIMARY KEY (cod_cci, cod_caen)
);

-- Stored grid arrangements per grid name and issuer.
CREATE TABLE grid_style (
  grid_name         varchar(30) NOT NULL,
  style_name        varchar(50) NOT NULL DEFAULT '',
  data_creare       date NOT NULL DEFAULT current_date,
  emitent           varchar(100),
  grid_style_string text,
  discontinued      boolean NOT NULL DEFAULT false,
  grid_style_bytea  bytea,
  grid_style_lo     oid
);
CREATE INDEX grid_style_name_idx ON grid_style (grid_name, emitent, data_creare);

CREATE TABLE raport_tipizate (
  raport               varchar(30) NOT NULL,
  den_raport           varchar(200),
  tipizat              varchar(20) NOT NULL,
  da_nu_valuta         boolean NOT NULL DEFAULT false,
  cod_tipizat          varchar(20),
  producator_tipizat   varchar(100),
  lot_producator       varchar(20),
  destinatie_raport    varchar(20),
  baza_legala          varchar(50),
  data_ins             timestamp NOT NULL DEFAULT now(),
  da_nu_email          boolean NOT NULL DEFAULT false,
  discontinued         boolean NOT NULL DEFAULT false,
  r_java_service       text,
  da_nu_r_java_service boolean NOT NULL DEFAULT false,
  PRIMARY KEY (tipizat, raport, da_nu_valuta)
);

-- Report parameters of the listings, in one row: the analysis period read by view_devauto and
-- the reporting currency of the partner balance windows. Its readers join it whole and its
-- writers edit its first row, so a second row is refused.
CREATE TABLE data_list (
  data_incep       date,
  data_sf          date,
  data_incep_f     date,
  data_sf_f        date,
  data_incep_bal   date,
  data_sf_bal      date,
  moneda_raportare varchar(3) DEFAULT 'Lei',
  curs_raportare   double precision DEFAULT 1
);
CREATE UNIQUE INDEX data_list_one_row ON data_list ((true));

-- Price policies of partners. proc_discount is the discount percent the pricing routine
-- (o_pos_proceseaza_pret) takes off the list price for partners of this policy when neither
-- their dealer type nor the article says otherwise; da_nu_pret_client marks the policy whose
-- partners buy at their own article prices (partener_articol.pret_la_client_lei).
CREATE TABLE politica_pret (
  politica_pret     varchar(10) PRIMARY KEY,
  politica_pret_den varchar(200),
  proc_discount     double precision NOT NULL DEFAULT 0,
  da_nu_pret_client boolean NOT NULL DEFAULT false,
  discontinued      boolean NOT NULL DEFAULT false
);

CREATE TABLE comis_volum_vinz_client (
  comis_volum_vinz_client varchar(25) PRIMARY KEY,
  proc_comis              double precision,
  discontinued            boolean NOT NULL DEFAULT false
);

CREATE TABLE mod_livrare_marfa (
  mod_livrare_marfa varchar(25) PRIMARY KEY,
  discontinued      boolean NOT NULL DEFAULT false
);

CREATE TABLE tip_transfer_marfa (
  tip_transfer_marfa varchar(25) PRIMARY KEY,
  discontinued       boolean NOT NULL DEFAULT false
);

CREATE TABLE comis_nr_zile_int (
  nr_zile_int  integer PRIMARY KEY,
  proc_comis   double precision,
  discontinued boolean NOT NULL DEFAULT false
);
