-- Articles (parts, goods, services and labour operations) keyed by their name, their
-- classification lists and satellites, supplier catalogue and price journal.

CREATE TABLE grupa_articol (
  grupa_articol     varchar(30) PRIMARY KEY,
  grupa_articol_sup varchar(30),
  den_grupa_articol varchar(100),
  conts_cump        varchar(7),
  conta_cump        varchar(25),
  conts_venit       varchar(7),
  conta_venit       varchar(25),
  discontinued      boolean NOT NULL DEFAULT false
);
CREATE INDEX grupa_articol_sup_idx ON grupa_articol (grupa_articol_sup);

CREATE TABLE gr_articol_pret (
  gr_articol_pret        varchar(30) PRIMARY KEY,
  gr_articol_pret_sup    varchar(30),
  proc_abatere_pret_raft double precision,
  proc_adaos_preferat    double precision,
  discontinued           boolean NOT NULL DEFAULT false
);

-- Dealer types: proc_dealer is the discount percent granted to partners of this type.
CREATE TABLE tip_dealer (
  tip_dealer        varchar(15) PRIMARY KEY,
  proc_dealer       double precision,
  tip_politica_pret varchar(10),
  discontinued      boolean NOT NULL DEFAULT false
);

CREATE TABLE tip_chelt_pr (tip_chelt_pr varchar(15) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE comis_vandabilitate_art (comis_vandabilitate_art varchar(25) PRIMARY KEY, proc_comis double precision,
                                      discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE tarif_vamal (poz_tarifara varchar(20) PRIMARY KEY, den_poz_tarifara varchar(100), proc_taxa_vamala double precision,
                          proc_acciza double precision, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE site_gr_art (partener varchar(100) NOT NULL, gr_art varchar(30) NOT NULL, PRIMARY KEY (partener, gr_art));
CREATE TABLE articol_culoare (cod_culoare varchar(20) PRIMARY KEY, den_culoare varchar(50), discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE tip_tratare_tva (
  tip_tratare_tva     varchar(10) PRIMARY KEY,
  den_tip_tratare_tva varchar(50),
  da_nu_jurnal_cump   boolean NOT NULL DEFAULT false,
  da_nu_jurnal_vanz   boolean NOT NULL DEFAULT false,
  da_nu_tva_mare      boolean NOT NULL DEFAULT false,
  da_nu_tva_mic       boolean NOT NULL DEFAULT false,
  da_nu_tva_zero      boolean NOT NULL DEFAULT false,
  discontinued        boolean NOT NULL DEFAULT false
);
CREATE TABLE tip_deductibilitate (tip_deductibilitate varchar(1) PRIMARY KEY, den_tip_deductibilitate varchar(20));
CREATE TABLE gr_art_contare (
  gr_art_contare varchar(30) PRIMARY KEY,
  conts_cump varchar(7), conta_cump varchar(25),
  conts_chelt varchar(7), conta_chelt varchar(25),
  conts_vanz varchar(7), conta_vanz varchar(25),
  da_nu_stocabil boolean NOT NULL DEFAULT true,
  da_nu_produs   boolean NOT NULL DEFAULT false
);
CREATE TABLE cpv (cod_cpv varchar(20) PRIMARY KEY, den_cpv text);
CREATE TABLE taxa_verde (taxa_verde varchar(25) PRIMARY KEY, den_taxa_verde text, temei_legal text, um varchar(5),
                         discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE taxa_verde_val (
  taxa_verde     varchar(25) NOT NULL REFERENCES taxa_verde ON UPDATE CASCADE ON DELETE CASCADE,
  data_aplicare  date NOT NULL,
  val_taxa_verde double precision,
  PRIMARY KEY (taxa_verde, data_aplicare)
);
CREATE TABLE autor_carte_tip (autor_carte_tip varchar(50) PRIMARY KEY, tip_den text, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE autor_carte (autor_carte varchar(200) PRIMARY KEY, cnp varchar(13), adresa varchar(200), telefon varchar(200),
                          mail_adr varchar(200), autor_carte_tip varchar(50));
CREATE TABLE brand (brand varchar(100) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE activitate (activitate varchar(50) PRIMARY KEY, activitate_superioara varchar(50),
                         discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE gr_articol_394 (cod_gr_articol_394 varchar(20) PRIMARY KEY, gr_articol_394 text NOT NULL,
                             discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE tip_ies_mif (tip_ies_mif varchar(30) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE sex (sex varchar(1) PRIMARY KEY, den_sex varchar(20));
CREATE TABLE categorie (categorie text PRIMARY KEY, categorie_sup text);

CREATE TABLE articol (
  articol                     varchar(300) PRIMARY KEY,
  cod_art                     varchar(20),
  den_scurta                  varchar(30),
  detaliu_articol             varchar(100),
  articol_corect              text,
  um                          varchar(4) NOT NULL,
  um_coresp                   varchar(4),
  coef_um_coresp              double precision,
  um_coresp2                  varchar(4),
  coef_um_coresp2             double precision,
  emitent                     varchar(100),
  data_ins                    timestamp NOT NULL DEFAULT now(),
  data_export                 timestamp,
  data_import                 timestamp,
  discontinued                boolean NOT NULL DEFAULT false,
  cod_bare                    varchar(20),
  cod_ean                     varchar(20),
  cod_cim                     varchar(20),
  cod_cnpm                    varchar(20),
  cod_cpv                     varchar(20),
  cod_caen                    varchar(6),
  cod_gr_articol_394          varchar(20),
  poz_tarifara                varchar(20),
  producator                  varchar(100),
  cod_la_producator           varchar(25),
  pret_producator             double precision,
  brand                       varchar(100),
  cod_imagine                 varchar(20),
  cod_culoare                 varchar(20),
  cod_colet                   varchar(20),
  volum_colet                 numeric(18,5),
  grupa_articol               varchar(30),
  gr_articol_pret             varchar(30),
  gr_chelt_ven_postc          varchar(25),
  gr_art_contare              varchar(30),
  gr_art_contare_furn_cl      varchar(50),
  tip_tratare_tva             varchar(10),
  tip_deductibilitate         varchar(1),
  taxa_verde                  varchar(25),
  activitate                  varchar(50),
  comis_vandabilitate_art     varchar(25),
  ordin_pret                  varchar(30),
  magazie_implicita_lansare   varchar(5),
  packaging                   varchar(7),
  da_nu_stocabil              boolean NOT NULL DEFAULT true,
  da_nu_operatie              boolean NOT NULL DEFAULT false,
  da_nu_listare_catalog       boolean NOT NULL DEFAULT true,
  da_nu_produs_finit          boolean NOT NULL DEFAULT false,
  da_nu_semifabricat          boolean NOT NULL DEFAULT false,
  da_nu_component             boolean NOT NULL DEFAULT false,
  da_nu_serial_no             boolean NOT NULL DEFAULT false,
  da_nu_discount              boolean NOT NULL DEFAULT true,
  da_nu_discount_off_invoice  boolean NOT NULL DEFAULT false,
  da_nu_avans                 boolean NOT NULL DEFAULT false,
  da_nu_ambalaj               boolean NOT NULL DEFAULT false,
  da_nu_garantie              boolean NOT NULL DEFAULT false,
  da_nu_serviciu_anticipat    boolean NOT NULL DEFAULT false,
  da_nu_servicii_turism       boolean NOT NULL DEFAULT false,
  da_nu_taxare_inversa        boolean NOT NULL DEFAULT false,
  da_nu_contact_alimentar     boolean NOT NULL DEFAULT false,
  da_nu_subventie             boolean DEFAULT false,
  da_nu_bun_de_capital        boolean NOT NULL DEFAULT false,
  da_nu_nec_aprov_st          boolean NOT NULL DEFAULT false,
  da_nu_retur_piese_la_furnizor boolean NOT NULL DEFAULT false,
  da_nu_cod_bare_propriu      boolean NOT NULL DEFAULT false,
  da_nu_aplicare_data_aparitie boolean NOT NULL DEFAULT false,
  apare_furn                  boolean NOT NULL DEFAULT true,
  apare_client                boolean NOT NULL DEFAULT true,
  apare_cump_casa             boolean NOT NULL DEFAULT false,
  moneda                      varchar(3) DEFAULT 'Lei',
  curs_de_schimb              double precision,
  pret_intrare_lei            double precision,
  pret_intrare_mon            double precision,
  pret_fara_adaos_lei         double precision,
  pret_fara_adaos_mon         double precision,
  proc_adaos                  double precision,
  pret_vanz_lei               double precision,
  pret_vanz_mon               double precision,
  pret_ridicata               double precision,
  pret_amanunt                double precision,
  pret_minim_ofertare         double precision,
  pret_semifabricat           double precision,
  proc_tva                    double precision NOT NULL DEFAULT 21,
  proc_tva_inclus             double precision,
  rotunjire_lei               integer,
  rotunjire_mon               integer,
  rotunjire_tva               integer,
  data_pret                   date,
  proc_comision_la_vinzare_romania double precision,
  proc_comision_la_vinzare_extern  double precision,
  proc_subventie              double precision,
  stoc_min                    double precision,
  stoc_siguranta              double precision,
  stoc_max                    double precision,
  locatie_linie               varchar(10),
  locatie_coloana             varchar(10),
  locatie_adincime            varchar(10),
  greutate_neta               double precision,
  greutate_bruta              double precision,
  latime_cm                   double precision,
  adancime_cm                 double precision,
  inaltime_cm                 double precision,
  capacitate_litri            double precision,
  grad_alcoolic               double precision,
  suprafata_utila             double precision,
  raport_apa_ciment           double precision,
  dozaj_kg_mc                 double precision,
  nr_zile_perisabilitate      integer,
  nr_luni_garantie            integer,
  nr_timbre_pe_serie          integer,
  timp_unitar                 double precision,
  conts_cump                  varchar(7),
  conta_cump                  varchar(25),
  conts_chelt                 varchar(7),
  conta_chelt                 varchar(25),
  conts_venit                 varchar(7),
  conta_venit                 varchar(25),
  data_aparitie               date,
  an_aparitie_carte           integer,
  nr_pagini_carte             integer,
  autor_carte                 text,
  isbn_carte                  text,
  nr_contract_drept_autor     varchar(15),
  data_contract_drept_autor   date,
  data_valabilitate_contract_drept_autor date,
  nr_ani_valabilitate_contract integer
);
CREATE INDEX articol_cod_art_idx ON articol (cod_art);
CREATE INDEX articol_cod_bare_idx ON articol (cod_bare);
CREATE INDEX articol_grupa_idx ON articol (grupa_articol);
CREATE INDEX articol_operatie_idx ON articol (da_nu_operatie) WHERE da_nu_operatie;
-- The article list finds a piece of a name, code or barcode anywhere in it (ilike '%text%'):
-- trigram indexes answer that without reading every article. They only speed the search up;
-- what it finds is the same.
CREATE EXTENSION IF NOT EXISTS pg_trgm;
CREATE INDEX articol_articol_trgm_idx ON articol USING gin (articol gin_trgm_ops);
CREATE INDEX articol_cod_art_trgm_idx ON articol USING gin (cod_art gin_trgm_ops);
CREATE INDEX articol_cod_bare_trgm_idx ON articol USING gin (cod_bare gin_trgm_ops);

-- Sale price of an article at one work point; used by the pricing routine when the work
-- point sells at its own prices (eu_punct_lucru.da_nu_pret_pe_punct_lucru).
CREATE TABLE articol_pret_punct_lucru (
  articol        varchar(300) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  eu_punct_lucru varchar(50) NOT NULL REFERENCES eu_punct_lucru ON UPDATE CASCADE ON DELETE CASCADE,
  pret_vanz_lei  double precision NOT NULL,
  PRIMARY KEY (articol, eu_punct_lucru)
);

CREATE TABLE articol_lang (
  articol              varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  lang                 varchar(15) NOT NULL,
  articol_lang         varchar(80),
  detaliu_articol_lang varchar(100),
  um_lang              varchar(10),
  PRIMARY KEY (articol, lang)
);

CREATE TABLE articol_cod_ean (
  articol         varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  cod_ean         varchar(50) NOT NULL,
  detalii_cod_ean text,
  PRIMARY KEY (articol, cod_ean)
);

-- An article as a partner knows it: client prices (pret_la_client_lei) and supplier prices.
CREATE TABLE partener_articol (
  partener              varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE ON DELETE CASCADE,
  articol               varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  cod_art_la_client     varchar(20),
  cod_art_la_furnizor   varchar(20),
  cod_bare              varchar(20),
  pret_la_client        double precision,
  pret_la_furnizor      double precision,
  curs                  double precision,
  pret_la_client_lei    double precision,
  pret_la_furnizor_lei  double precision,
  emitent               varchar(100),
  data_pret             date,
  moneda                varchar(3),
  um_la_client          varchar(5),
  um_la_furnizor        varchar(5),
  coef_um_coresp_furn   double precision,
  coef_um_coresp_client double precision,
  PRIMARY KEY (partener, articol)
);
CREATE INDEX partener_articol_articol_idx ON partener_articol (articol);

CREATE TABLE catalog_pret_furn (
  partener               varchar(100) NOT NULL,
  cod_art                varchar(20) NOT NULL,
  articol                varchar(80),
  articol_romana         varchar(80),
  detaliu_articol        varchar(100),
  detaliu_articol_romana varchar(100),
  um                     varchar(5),
  grupa_articol          varchar(30),
  greutate_neta          double precision,
  greutate_bruta         double precision,
  pret                   double precision,
  discount               double precision,
  moneda                 varchar(3),
  producator             varchar(100),
  cod_bare               varchar(20),
  tip_cod_bare           varchar(10),
  PRIMARY KEY (partener, cod_art)
);
CREATE INDEX catalog_pret_furn_cod_art_idx ON catalog_pret_furn (cod_art);

CREATE TABLE articol_detalii_animale (
  articol             varchar(200) PRIMARY KEY REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  sex                 varchar(1) NOT NULL,
  categorie           text NOT NULL,
  magazie_sursa       varchar(5),
  magazie_curenta     varchar(5),
  data_nastere        date,
  data_iesire         date,
  tip_ies_mif         varchar(30),
  explicatie          text,
  informatii_generale text
);

-- Written by trigger on every change of articol.pret_vanz_lei.
CREATE TABLE jurnal_modif_preturi (
  id                bigserial PRIMARY KEY,
  eu_punct_lucru    varchar(50),
  data_modif        timestamp NOT NULL DEFAULT now(),
  articol           varchar(100),
  pret_vanz_lei_ant double precision,
  pret_vanz_lei     double precision,
  emitent           varchar(100)
);
CREATE INDEX jurnal_modif_preturi_articol_idx ON jurnal_modif_preturi (articol);

CREATE TABLE articol_chelt_pr (
  articol       varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  tip_chelt_pr  varchar(15) NOT NULL,
  proc_chelt_pr double precision,
  PRIMARY KEY (articol, tip_chelt_pr)
);

-- Per-article discount percent for a dealer type; wins over tip_dealer.proc_dealer.
CREATE TABLE articol_tip_dealer (
  articol     varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  tip_dealer  varchar(15) NOT NULL,
  proc_dealer double precision,
  data_export timestamp,
  data_import timestamp,
  PRIMARY KEY (articol, tip_dealer)
);

CREATE TABLE articol_component (
  articol           varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  scv               integer NOT NULL,
  articol_component varchar(80) NOT NULL,
  cant              double precision NOT NULL,
  PRIMARY KEY (articol, scv)
);

CREATE TABLE articol_baxare (
  articol varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  lot     varchar(20) NOT NULL,
  greutate_neta_box double precision, greutate_bruta_box double precision, lungime_cm_box double precision,
  adancime_cm_box double precision, inaltime_cm_box double precision, volum_box double precision, uv_box double precision,
  cod_ean_box varchar(20),
  box_pe_rand_palet double precision, randuri_pe_palet double precision, uv_pe_strat_palet double precision,
  uv_pe_palet double precision, box_pe_palet double precision,
  indicativ_h_strat_palet varchar(20),
  inaltime_h_palet double precision, volum_mc_palet double precision, masa_bruta_palet double precision,
  PRIMARY KEY (articol, lot)
);

CREATE TABLE articol_site_gr_art (
  articol  varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  partener varchar(100) NOT NULL,
  gr_art   varchar(30),
  PRIMARY KEY (articol, partener)
);

CREATE TABLE articol_autor_carte (
  articol     varchar(200) NOT NULL REFERENCES articol ON UPDATE CASCADE ON DELETE CASCADE,
  autor_carte varchar(200) NOT NULL,
  moneda      varchar(3) NOT NULL DEFAULT 'Lei',
  PRIMARY KEY (articol, autor_carte)
);

-- Official medicines price list (imported from the published spreadsheet).
CREATE TABLE cana_medicamente (
  cod_cnpm   varchar(20),
  cod_cim    varchar(20),
  den_produs varchar(80),
  forma      varchar(100),
  concentr   varchar(50),
  firma      varchar(100),
  dci        varchar(80),
  ambalaj    varchar(255),
  grupa      varchar(30),
  pret_rid   double precision,
  pret_am    double precision,
  tara       varchar(100)
);
CREATE INDEX cana_medicamente_cnpm_idx ON cana_medicamente (cod_cnpm);
