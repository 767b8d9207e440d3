-- Issuers (user accounts), the company, its work points, the applications of the suite
-- with their lock dates, the menu tree, languages and the caption dictionary.

CREATE TABLE lang (
  lang                    varchar(15) PRIMARY KEY,
  da_nu_traducere_articol boolean NOT NULL DEFAULT false
);

CREATE TABLE den_frm_lang (
  id       serial PRIMARY KEY,
  lang     varchar(15) NOT NULL,
  den      varchar(50) NOT NULL,
  den_lang varchar(50) NOT NULL
);

CREATE TABLE eu (
  eu          varchar(100) NOT NULL DEFAULT '',
  cod_cci     varchar(20) PRIMARY KEY,
  reg_comert  varchar(30),
  adresa      varchar(200),
  localit     varchar(30),
  judet       varchar(15),
  telefon     varchar(50),
  email_adr   varchar(100),
  capital_social numeric(18,2),
  banca       varchar(100),
  cont_banca  varchar(28),
  jas_ip      varchar(100),
  jas_ip_ext  varchar(100),
  prefix_cod_bare varchar(9),
  contor_cod_bare bigint NOT NULL DEFAULT 0,
  data_export timestamp,
  data_import timestamp
);

CREATE TABLE tip_punct_lucru (
  tip_punct_lucru varchar(15) PRIMARY KEY,
  discontinued    boolean NOT NULL DEFAULT false
);

CREATE TABLE eu_punct_lucru (
  eu_punct_lucru             varchar(50) PRIMARY KEY,
  localit                    varchar(30),
  da_nu_pret_pe_punct_lucru  boolean NOT NULL DEFAULT false,
  cod_fiscal_punct_lucru     varchar(15),
  gln_pl                     varchar(13),
  adresa_punct_lucru         varchar(50),
  nr_strada                  varchar(10),
  strada                     varchar(50),
  cod_postal                 varchar(6),
  bloc                       varchar(10),
  scara                      varchar(5),
  etaj                       varchar(3),
  apartament                 varchar(5),
  sector                     varchar(1),
  tip_punct_lucru            varchar(15),
  banca_pl                   varchar(100),
  cont_banca_pl              varchar(28),
  conts_decontari            varchar(7),
  conta_decontari            varchar(25),
  eu_punct_lucru_procesare   varchar(50),
  ora_modificare_pret_punct_lucru interval,
  discontinued               boolean NOT NULL DEFAULT false
);

CREATE TABLE emitent (
  emitent                      varchar(100) PRIMARY KEY,
  eu_punct_lucru               varchar(50),
  proc_comisionar              double precision,
  banca_eu_default             varchar(100),
  cont_banca_eu_default        varchar(28),
  casa                         varchar(50),
  moneda                       varchar(3),
  magazie_sursa_default        varchar(5),
  magazie_dest_default         varchar(5),
  com_int                      varchar(25),
  loc                          varchar(25),
  ci_nume                      varchar(30),
  ci_serie                     varchar(3),
  ci_nr                        varchar(25),
  ci_data_elib                 date,
  ci_elib                      varchar(25),
  cnp                          varchar(25),
  discontinued                 boolean NOT NULL DEFAULT false,
  functie                      varchar(30),
  este_emitent                 boolean NOT NULL DEFAULT false,
  este_operator                boolean NOT NULL DEFAULT false,
  este_comisionar              boolean NOT NULL DEFAULT false,
  este_sofer                   boolean NOT NULL DEFAULT false,
  operator_parola              varchar(20),
  cod_casier_pos               varchar(10),
  da_nu_schimbare_pl           boolean NOT NULL DEFAULT false,
  da_nu_adaugare_partener      boolean NOT NULL DEFAULT false,
  da_nu_adaugare_articol       boolean NOT NULL DEFAULT false,
  da_nu_acces_la_politica_pret boolean NOT NULL DEFAULT false,
  da_nu_modif_data_listare     boolean NOT NULL DEFAULT false,
  da_nu_acces_limita_creditare boolean NOT NULL DEFAULT false,
  prez_of_stoc_fact_cl         boolean NOT NULL DEFAULT false,
  prez_of_stoc_av_exp          boolean NOT NULL DEFAULT false,
  prez_of_stoc_bte             boolean NOT NULL DEFAULT false,
  prez_of_stoc_bc              boolean NOT NULL DEFAULT false,
  pret_fact_cl_cu_tva          boolean NOT NULL DEFAULT false,
  da_nu_fact_pe_calc           boolean NOT NULL DEFAULT false,
  da_nu_modif_nr_fact_pe_calc  boolean NOT NULL DEFAULT false,
  da_nu_fact_autocopy          boolean NOT NULL DEFAULT false,
  da_nu_aviz_autocopy          boolean NOT NULL DEFAULT false,
  da_nu_generare_op            boolean NOT NULL DEFAULT false,
  da_nu_fact_ci_rosu           boolean DEFAULT false,
  nr_zile_prezentare_doc       integer,
  data_ins                     date NOT NULL DEFAULT current_date,
  em_email_adr                 varchar(50),
  em_outgoing_email_server     varchar(50),
  em_outgoing_email_user       varchar(50),
  em_outgoing_email_psw        varchar(50),
  em_outgoing_email_port       integer,
  em_outgoing_email_secure     boolean,
  em_outlook                   boolean,
  tel_fix                      varchar(30),
  tel_mobil                    varchar(30),
  lang                         varchar(15),
  rol_win                      varchar(25),
  data_export                  timestamp,
  data_import                  timestamp,
  da_nu_modif_data_livrare     boolean,
  vede_pret_stoc               boolean
);

CREATE TABLE aplicatie (
  aplicatie            varchar(50) PRIMARY KEY,
  data_blocare         date,
  operator_blocare     varchar(100),
  data_actiune_blocare timestamp,
  data_sold_initial    date,
  data_co              date,
  operator_co          varchar(100),
  data_actiune_co      timestamp,
  discontinued         boolean NOT NULL DEFAULT false
);

CREATE TABLE menuzelto (
  menuzelto     varchar(50) NOT NULL,
  aplicatie     varchar(50) NOT NULL REFERENCES aplicatie,
  menuzelto_sup varchar(50),
  scv           integer NOT NULL DEFAULT 0,
  PRIMARY KEY (menuzelto, aplicatie)
);

CREATE TABLE menuzelto_lang (
  menuzelto      varchar(50) NOT NULL,
  aplicatie      varchar(50) NOT NULL,
  lang           varchar(15) NOT NULL,
  menuzelto_lang varchar(50) NOT NULL,
  PRIMARY KEY (menuzelto, aplicatie, lang),
  FOREIGN KEY (menuzelto, aplicatie) REFERENCES menuzelto ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE TABLE emitent_menuzelto (
  emitent   varchar(100) NOT NULL REFERENCES emitent ON UPDATE CASCADE ON DELETE CASCADE,
  menuzelto varchar(50) NOT NULL,
  aplicatie varchar(50) NOT NULL,
  PRIMARY KEY (emitent, menuzelto, aplicatie),
  FOREIGN KEY (menuzelto, aplicatie) REFERENCES menuzelto ON UPDATE CASCADE ON DELETE CASCADE
);
