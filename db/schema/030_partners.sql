-- Partners (customers, suppliers, insurers ...) keyed by their name, with their satellites.
-- Every satellite follows a rename of its partner (ON UPDATE CASCADE) and goes with it.

CREATE TABLE partener (
  partener                        varchar(100) PRIMARY KEY,
  cod_cci                         varchar(20),
  atribut_fiscal                  varchar(3),
  reg_comert_jud                  varchar(5),
  reg_comert_nr                   varchar(7),
  reg_comert_data                 date,
  nr_autorizatie_alcool           varchar(30),
  cod_partener                    varchar(20),
  cod_eu_la_partener              varchar(20),
  gln                             varchar(13),
  da_nu_furnizor                  boolean NOT NULL DEFAULT false,
  da_nu_client                    boolean NOT NULL DEFAULT false,
  da_nu_destinatar                boolean NOT NULL DEFAULT false,
  da_nu_persoana_juridica         boolean NOT NULL DEFAULT false,
  da_nu_producator                boolean NOT NULL DEFAULT false,
  da_nu_deb_cred                  boolean NOT NULL DEFAULT false,
  da_nu_benef_taxe                boolean NOT NULL DEFAULT false,
  da_nu_asigurator                boolean NOT NULL DEFAULT false,
  da_nu_intermed_fin              boolean NOT NULL DEFAULT false,
  da_nu_platitor_tva              boolean NOT NULL DEFAULT false,
  da_nu_holding                   boolean NOT NULL DEFAULT false,
  da_nu_indexare_inflatie         boolean NOT NULL DEFAULT false,
  da_nu_bugetar                   boolean NOT NULL DEFAULT false,
  da_nu_nec_aprov_st              boolean NOT NULL DEFAULT false,
  da_nu_keyacc                    boolean NOT NULL DEFAULT false,
  gr_partener                     varchar(20),
  tip_benef_taxe                  varchar(20),
  telefon                         varchar(50),
  email_adr                       varchar(100),
  web_adr                         varchar(50),
  ftp_adr                         varchar(50),
  tara                            varchar(3),
  localit                         varchar(30),
  adresa                          varchar(100),
  adresa_corespondenta            varchar(100),
  strada                          varchar(50),
  nr_strada                       varchar(10),
  bloc                            varchar(10),
  scara                           varchar(5),
  etaj                            varchar(5),
  apt                             varchar(5),
  sector                          varchar(1),
  cod_postal_adresa               varchar(6),
  judet_ro                        varchar(15),
  adr_localitate                  varchar(255),
  adr_judet                       varchar(255),
  adr_cod_iso_judet               varchar(255),
  adr_cod_iso_tara                varchar(255),
  adr_strada                      varchar(255),
  adr_nr_strada                   varchar(255),
  adr_adresa                      varchar(255),
  politica_pret                   varchar(10),
  tip_dealer                      varchar(15),
  comis_volum_vinz_client         varchar(25),
  comisionar_default              varchar(100),
  nr_zile_scadenta_default        integer,
  moneda_default                  varchar(3) DEFAULT 'Lei',
  proc_penaliz_intirziere_default double precision,
  delegat_nume_default            varchar(50),
  delegat_ci_serie_default        varchar(3),
  delegat_ci_nr_default           varchar(25),
  delegat_ci_elib_default         varchar(25),
  transport_mijloc_default        varchar(25),
  transport_nr_default            varchar(25),
  tip_transfer_marfa              varchar(25),
  mod_livrare_marfa_default       varchar(25),
  procent_nr_zile_expirare_maxim  double precision,
  gr_art_contare_client_default   varchar(30),
  gr_art_contare_furnizor_default varchar(30),
  cod_incasare_non_cash           varchar(20),
  data_nastere_autor              date,
  data_moarte_autor               date,
  limita_creditare_la_client      double precision,
  limita_creditare_de_la_furnizor double precision,
  val_asig_neplata                double precision,
  nr_zile_intirz_admise           integer,
  data_email_confirmare_sold_cl   date,
  data_email_confirmare_sold_furn date,
  data_email_instiintare_plata    date,
  data_export                     timestamp,
  data_import                     timestamp,
  partener_corect                 varchar(255),
  partener_obs                    varchar(255),
  partener_id_ext                 bigint,
  discontinued                    boolean NOT NULL DEFAULT false,
  data_ins                        date NOT NULL DEFAULT current_date,
  cine_ins                        varchar(100)
);
CREATE INDEX partener_cod_cci_idx ON partener (cod_cci);
-- The partner list finds "lower(column) like pattern" with the text at any position: trigram
-- indexes serve the infix and suffix searches that a btree cannot (a match is still rechecked
-- against the row, so an index never changes what a search finds).
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX partener_lower_partener_trgm_idx ON partener USING gin (lower(partener) gin_trgm_ops);
CREATE INDEX partener_lower_cod_cci_trgm_idx ON partener USING gin (lower(cod_cci) gin_trgm_ops);

CREATE TABLE partener_punct_lucru (
  partener                        varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  partener_punct_lucru            varchar(50) NOT NULL,
  localit_punct_lucru             varchar(30),
  strada_pl                       varchar(50),
  nr_strada_pl                    varchar(10),
  bloc_pl                         varchar(10),
  scara_pl                        varchar(5),
  etaj_pl                         varchar(5),
  apt_pl                          varchar(5),
  sector_pl                       varchar(1),
  adresa_punct_lucru              varchar(100),
  cod_postal_adresa_pl            varchar(6),
  cod_fiscal_partener_punct_lucru varchar(15),
  gln_pl                          varchar(13),
  telefon_pl                      varchar(50),
  email_adr_pl                    varchar(50),
  magazie_pl                      varchar(5),
  comisionar                      varchar(100),
  adr_pl_localitate               text,
  adr_pl_judet                    text,
  adr_pl_cod_iso_judet            text,
  adr_pl_cod_iso_tara             text,
  adr_pl_strada                   text,
  adr_pl_nr_strada                text,
  adr_pl_adresa                   text,
  orar_receptie_marfa             text,
  gr_partener_pl                  varchar(20),
  discontinued                    boolean NOT NULL DEFAULT false,
  data_export                     timestamp,
  data_import                     timestamp,
  PRIMARY KEY (partener, partener_punct_lucru)
);
CREATE INDEX partener_punct_lucru_magazie_idx ON partener_punct_lucru (magazie_pl);

CREATE TABLE partener_contact (
  partener             varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  scv                  integer NOT NULL,
  persoana_contact     varchar(100),
  functie              varchar(20),
  telefon              varchar(50),
  email_adr            varchar(50),
  partener_punct_lucru varchar(50),
  data_ins             date DEFAULT current_date,
  discontinued         boolean NOT NULL DEFAULT false,
  PRIMARY KEY (partener, scv)
);

CREATE TABLE partener_banca (
  partener       varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  banca          varchar(100) NOT NULL,
  cont_banca     varchar(28) NOT NULL,
  moneda         varchar(3),
  da_nu_implicit boolean NOT NULL DEFAULT false,
  discontinued   boolean NOT NULL DEFAULT false,
  data_export    timestamp,
  data_import    timestamp,
  PRIMARY KEY (partener, banca, cont_banca)
);

CREATE TABLE partener_eu_banca (
  partener   varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  banca      varchar(100) NOT NULL,
  cont_banca varchar(28) NOT NULL,
  PRIMARY KEY (partener, banca, cont_banca)
);

CREATE TABLE part_mon_conta (
  partener     varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  moneda       varchar(3) NOT NULL,
  conts_client varchar(7),
  conta_client varchar(25),
  conts_furn   varchar(7),
  conta_furn   varchar(25),
  conts_avzf   varchar(7),
  conta_avzf   varchar(25),
  PRIMARY KEY (partener, moneda)
);

CREATE TABLE partener_ftp_user (
  partener  varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  user_name text NOT NULL,
  user_pass text,
  PRIMARY KEY (partener, user_name)
);

CREATE TABLE clienti_nesolvabili (
  partener varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  obs      varchar(100),
  emitent  varchar(100),
  data_ins date DEFAULT current_date
);
CREATE INDEX clienti_nesolvabili_partener_idx ON clienti_nesolvabili (partener);

CREATE TABLE partener_cifra_afaceri (
  partener              varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  data_schimbare_plafon date NOT NULL,
  da_nu_tva_la_incasare boolean NOT NULL DEFAULT false,
  cifra_afaceri         bigint,
  PRIMARY KEY (partener, data_schimbare_plafon)
);

-- Register of taxpayers applying VAT on collection, as published by the tax authority.
-- cod_cci holds the bare digits; data_sfarsit null means still registered.
CREATE TABLE registru_tva_incasare (
  cod_cci          varchar(20) NOT NULL,
  data_inceput     date NOT NULL,
  data_sfarsit     date,
  data_actualizare date NOT NULL DEFAULT current_date,
  PRIMARY KEY (cod_cci, data_inceput)
);

-- Partners proposed by o_corectare_da_nu_persoana_juridica for the legal-person correction.
CREATE TABLE corectie_pj (
  partener                varchar(100) PRIMARY KEY,
  cod_cci                 varchar(20),
  da_nu_persoana_juridica boolean
);

-- Customer ledger prepared by o_fisa_client for one partner at a time. The routine fills a
-- temporary table of the session with these columns, which hides this one from the session's
-- statements: two users' ledgers never mix, and this table stays empty.
CREATE TABLE fisa_client (
  rand        bigint PRIMARY KEY,
  data_doc    date,
  tip_doc     varchar(7),
  nr_doc      varchar(15),
  val_mon     double precision,
  data_inc    date,
  tip_doc_inc varchar(7),
  nr_doc_inc  varchar(15),
  val_mon_inc double precision,
  data_sort   date,
  sold        double precision,
  sort_doc    integer
);
