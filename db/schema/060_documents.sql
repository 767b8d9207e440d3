-- Documents (headers, lines, estimate extension, labour splits), document types and their
-- numbering series, internal/service orders with their lists, insurer tariffs, cost objects.

-- Document types. stoc_intrare: lines enter stock (receipts); stoc_iesire: lines leave stock
-- (vouchers, invoices with a warehouse); da_nu_val_cu_tva: the header's val_mon includes
-- VAT (documents billed to a customer); da_nu_incasare: the document collects money for
-- the document named in its data_doc_baza/tip_doc_baza/nr_doc_baza.
CREATE TABLE tip_doc (
  tip_doc          varchar(7) PRIMARY KEY,
  den_tip_doc      varchar(100),
  stoc_intrare     boolean NOT NULL DEFAULT false,
  stoc_iesire      boolean NOT NULL DEFAULT false,
  da_nu_val_cu_tva boolean NOT NULL DEFAULT false,
  da_nu_incasare   boolean NOT NULL DEFAULT false,
  discontinued     boolean NOT NULL DEFAULT false,
  CHECK (NOT (stoc_intrare AND stoc_iesire))
);

-- Numbering series. One row per document type for all warehouses (magazie = '') and,
-- where a warehouse numbers its own documents, one row per (tip_doc, magazie).
-- o_gen_calc_nr_doc takes the warehouse row when there is one, else the '' row, and
-- increments nr_curent under the row lock; the number is ser_doc || nr_curent.
-- nr_max (optional) is the last number the series may hand out.
CREATE TABLE serie_doc (
  tip_doc    varchar(7) NOT NULL REFERENCES tip_doc ON UPDATE CASCADE ON DELETE CASCADE,
  magazie    varchar(5) NOT NULL DEFAULT '',
  ser_doc    varchar(5) NOT NULL DEFAULT '',
  nr_curent  bigint NOT NULL DEFAULT 0 CHECK (nr_curent >= 0),
  nr_max     bigint,
  PRIMARY KEY (tip_doc, magazie)
);

CREATE TABLE gr_com_int (gr_com_int varchar(20) PRIMARY KEY, discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE to_do_list_mod_transport (to_do_list_mod_transport varchar(30) PRIMARY KEY,
                                       discontinued boolean NOT NULL DEFAULT false);

CREATE TABLE com_int (
  com_int                         varchar(25) PRIMARY KEY,
  den_comanda                     varchar(250),
  partener                        varchar(100) REFERENCES partener ON UPDATE CASCADE,
  id_auto                         varchar(25) REFERENCES fisa_auto ON UPDATE CASCADE,
  km_bord                         integer,
  da_nu_returnare_piese_inlocuite boolean NOT NULL DEFAULT false,
  data_incep                      date,
  data_sf                         date,
  data_sf_estimata                date,
  data_emitere                    date,
  eu_punct_lucru                  varchar(50),
  loc                             varchar(25),
  moneda                          varchar(3) DEFAULT 'Lei',
  com_int_sup                     varchar(25),
  cant_lans                       double precision,
  val_comanda                     double precision,
  coef_pret                       double precision,
  nr_ore_manopera                 double precision,
  da_nu_regie                     boolean NOT NULL DEFAULT false,
  da_nu_in_postcalcul             boolean NOT NULL DEFAULT false,
  proc_regie_controlat            numeric(10,5),
  fire_order                      integer,
  tip_centru_cost                 varchar(10),
  conts_gest                      varchar(7),
  conta_gest                      varchar(25),
  stare_aproviz                   varchar(15),
  obs_aproviz                     varchar(1000),
  data_export                     timestamp,
  data_import                     timestamp,
  data_confirmare_decont          timestamp,
  gr_com_int                      varchar(20),
  emitent_com_int                 varchar(100),
  da_nu_voucher                   boolean NOT NULL DEFAULT false,
  tara_destinatie                 text,
  oras_destinatie                 text,
  tara_plecare                    text,
  oras_plecare                    text,
  nume_hotel                      text,
  data_sf_initiala                date,
  tip_com_int                     varchar(20),
  aeroport_plecare                varchar(10),
  aeroport_destinatie             varchar(10),
  to_do_list_mod_transport        varchar(30),
  discontinued                    boolean NOT NULL DEFAULT false
);
CREATE INDEX com_int_partener_idx ON com_int (partener);
CREATE INDEX com_int_id_auto_idx ON com_int (id_auto);

CREATE TABLE cisa_lucrare_solicitata (
  com_int         varchar(12) NOT NULL REFERENCES com_int ON UPDATE CASCADE ON DELETE CASCADE,
  scv             integer NOT NULL,
  lucrare_service varchar(50),
  obs             varchar(200),
  PRIMARY KEY (com_int, scv)
);
CREATE TABLE cisa_lucrare_recomandata (
  com_int         varchar(12) NOT NULL REFERENCES com_int ON UPDATE CASCADE ON DELETE CASCADE,
  scv             integer NOT NULL,
  lucrare_service varchar(50),
  obs             varchar(200),
  da_nu_acceptata boolean NOT NULL DEFAULT false,
  PRIMARY KEY (com_int, scv)
);
CREATE TABLE cisa_piese_client (
  com_int varchar(12) NOT NULL REFERENCES com_int ON UPDATE CASCADE ON DELETE CASCADE,
  scv     integer NOT NULL,
  articol varchar(80) REFERENCES articol ON UPDATE CASCADE,
  cant_n  numeric(18,5),
  obs     varchar(200),
  PRIMARY KEY (com_int, scv)
);

CREATE TABLE to_do_list_tip_op_rezervare (
  operatie                   varchar(100) PRIMARY KEY,
  scv                        integer,
  da_nu_operatie_principala  boolean NOT NULL DEFAULT false,
  nr_zile_fata_de_referinta  integer,
  da_nu_referinta_data_incep boolean,
  to_do_list_mod_transport   varchar(30)
);
CREATE TABLE to_do_list_ag_turism_rezervare (
  com_int               varchar(25) NOT NULL REFERENCES com_int ON UPDATE CASCADE ON DELETE CASCADE,
  operatie              varchar(100) NOT NULL,
  data_limita_rezolvare date NOT NULL,
  data_rezolvare        timestamp,
  agent_rezolvat        varchar(100),
  obs                   text,
  PRIMARY KEY (com_int, operatie)
);

CREATE TABLE com_int_tipografie (
  com_int varchar(25) NOT NULL REFERENCES com_int ON UPDATE CASCADE ON DELETE CASCADE,
  articol varchar(200) NOT NULL,
  tiraj   integer,
  PRIMARY KEY (com_int, articol)
);

CREATE TABLE doc (
  data_doc                 date NOT NULL,
  tip_doc                  varchar(7) NOT NULL,
  nr_doc                   varchar(15) NOT NULL,
  emitent                  varchar(100),
  operator                 varchar(100),
  moneda                   varchar(3) DEFAULT 'Lei',
  curs                     double precision DEFAULT 1,
  partener                 varchar(100) REFERENCES partener ON UPDATE CASCADE,
  partener_punct_lucru     varchar(30),
  titular_contract         varchar(50),
  com_int                  varchar(12) REFERENCES com_int ON UPDATE CASCADE,
  loc                      varchar(25),
  eu_punct_lucru           varchar(50),
  magazie_sursa            varchar(5),
  data_inchidere           date,
  data_scadenta            date,
  data_emitere             timestamp,
  obs_txt                  varchar(200),
  val_mon_marfa            double precision,
  val_mon                  double precision,
  banca_eu                 varchar(100),
  cont_banca_eu            varchar(25),
  da_nu_jurnal_tva         boolean NOT NULL DEFAULT false,
  da_nu_tva_la_incasare    boolean NOT NULL DEFAULT false,
  da_nu_nevoi_firma        boolean NOT NULL DEFAULT false,
  da_nu_dvi                boolean NOT NULL DEFAULT false,
  da_nu_contare            boolean NOT NULL DEFAULT true,
  data_doc_baza            date,
  tip_doc_baza             varchar(7),
  nr_doc_baza              varchar(15),
  tip_doc_fel              varchar(15),
  da_nu_direct             boolean NOT NULL DEFAULT false,
  da_nu_emis_calculator    boolean NOT NULL DEFAULT false,
  cine_preda               varchar(100),
  cine_primeste            varchar(100),
  scv                      integer,
  val_mon_tva              double precision,
  val_mon_gar              double precision,
  val_mon_gar_tva          double precision,
  val_mon_acciza           double precision,
  val_mon_avans            double precision,
  val_mon_avans_tva        double precision,
  val_mon_inc              double precision,
  val_mon_pl               double precision,
  val_mon_dimin_negru      double precision,
  val_mon_dimin_rosu       double precision,
  val_baza_impozitare_dvi  double precision,
  data_scadenta_gar        date,
  data_incep               date,
  data_sf                  date,
  data_stoc                timestamp,
  data_anulare             timestamp,
  data_listare             timestamp,
  data_expediere           timestamp,
  data_pvr                 date,
  delegat_nume             varchar(50),
  delegat_ci_serie         varchar(10),
  delegat_ci_nr            varchar(25),
  delegat_ci_eliberat      varchar(25),
  transport_mijloc         varchar(25),
  transport_nr             varchar(25),
  proc_tva                 double precision,
  proc_discount_initial    double precision,
  proc_discount_aplicat    double precision,
  proc_penaliz_intirziere  double precision,
  proc_gar                 double precision,
  proc_comis_vamal         double precision,
  magazie_dest             varchar(5),
  banca                    varchar(100),
  cont_banca               varchar(25),
  tip_garantie             varchar(20),
  gr_chelt_ven_postc       varchar(25),
  comisionar               varchar(100),
  sursa_finantare          varchar(20),
  destinatar               varchar(100),
  da_nu_repartiz_transp_greutate boolean NOT NULL DEFAULT false,
  tara_origine             varchar(3),
  termeni_livrare          varchar(50),
  conditii_plata           varchar(50),
  loc_incarcare            varchar(50),
  loc_destinatie           varchar(50),
  val_transport            double precision,
  val_asigurare            double precision,
  notificator              varchar(20),
  col_jurnal_v             integer,
  tip_jurnal_c             varchar(33),
  gr_doc                   varchar(20),
  wp                       varchar(10),
  bsi                      varchar(10),
  scr_gar                  varchar(30),
  data_expir_scr_gar       date,
  reprezentind             varchar(50),
  nr_aprobare_scutire      varchar(30),
  data_scutire             date,
  data_scadenta_scutire    date,
  certificat_euro          varchar(30),
  autorizatie_perfectionare varchar(30),
  data_lichidare_dvi       date,
  data_contab              date,
  casa                     varchar(50),
  cod_obs                  varchar(7),
  conts_doc                varchar(7),
  conta_doc                varchar(25),
  conts_doc_tva            varchar(7),
  conta_doc_tva            varchar(25),
  conts_gar                varchar(7),
  conta_gar                varchar(25),
  conts_gar_tva            varchar(7),
  conta_gar_tva            varchar(25),
  conts_gar_coresp         varchar(7),
  conta_gar_coresp         varchar(25),
  conts_avans              varchar(7),
  conta_avans              varchar(25),
  conts_avans_tva          varchar(7),
  conta_avans_tva          varchar(25),
  conts_acciza             varchar(7),
  conta_acciza             varchar(25),
  conts_direct_coresp      varchar(7),
  conta_direct_coresp      varchar(25),
  jurnal                   varchar(10),
  nr_inv                   numeric(19,0),
  da_nu_scazut_total_stoc  boolean NOT NULL DEFAULT false,
  data_crono               timestamp DEFAULT now(),
  moneda_ref               varchar(3),
  curs_ref                 double precision,
  val_mon_inc_previz       double precision,
  val_mon_pl_previz        double precision,
  val_mon_inc_gar          double precision,
  val_mon_pl_gar           double precision,
  data_export              timestamp,
  da_nu_in_postcalcul      boolean NOT NULL DEFAULT false,
  imp_taxa                 varchar(50),
  deb_cred                 varchar(100),
  partener_persoana_contact varchar(100),
  pos                      varchar(7),
  doc_serie_incep          varchar(7),
  doc_serie_nr             double precision,
  doc_serie_sf             varchar(7),
  PRIMARY KEY (data_doc, tip_doc, nr_doc)
);
CREATE INDEX doc_tip_data_idx ON doc (tip_doc, data_doc);
CREATE INDEX doc_partener_idx ON doc (partener);
CREATE INDEX doc_com_int_idx ON doc (com_int);
CREATE INDEX doc_baza_idx ON doc (data_doc_baza, tip_doc_baza, nr_doc_baza);
CREATE INDEX doc_tip_nr_idx ON doc (tip_doc, nr_doc);

-- Lines. cant_sold: on a line of a receipt (tip_doc.stoc_intrare) the quantity of that
-- receipt still in stock; on a line of a stock exit the quantity that could not be taken
-- from receipts (a shortage, normally 0). Stock = sum of receipt cant_sold - sum of
-- exit cant_sold, per warehouse and article (see view_stoc_curent_ma).
CREATE TABLE doc_poz (
  data_doc                 date NOT NULL,
  tip_doc                  varchar(7) NOT NULL,
  nr_doc                   varchar(15) NOT NULL,
  scv                      integer NOT NULL,
  articol                  varchar(80) NOT NULL REFERENCES articol ON UPDATE CASCADE,
  detaliu_articol          varchar(100),
  um                       varchar(4),
  cant                     double precision,
  pret                     double precision,
  pret_vanz_lei_initial    double precision,
  pret_fara_adaos_lei_init double precision,
  proc_discount_init       double precision,
  loc                      varchar(25),
  nr_obiect                varchar(20),
  cant_sold                double precision,
  PRIMARY KEY (data_doc, tip_doc, nr_doc, scv),
  FOREIGN KEY (data_doc, tip_doc, nr_doc) REFERENCES doc ON UPDATE CASCADE ON DELETE CASCADE
);
CREATE INDEX doc_poz_articol_idx ON doc_poz (articol);
CREATE INDEX doc_poz_sold_idx ON doc_poz (articol, data_doc) WHERE cant_sold <> 0;

CREATE TABLE doc_devauto (
  data_doc          date NOT NULL,
  tip_doc           varchar(7) NOT NULL,
  nr_doc            varchar(15) NOT NULL,
  km_bord           integer,
  asigurator        varchar(100) REFERENCES partener ON UPDATE CASCADE,
  nr_dosar_asig     varchar(20),
  data_dosar_asig   date,
  inspector_daune   varchar(100),
  data_incep_gar    date,
  nr_luni_gar_mat   integer,
  nr_luni_gar_manop integer,
  PRIMARY KEY (data_doc, tip_doc, nr_doc),
  FOREIGN KEY (data_doc, tip_doc, nr_doc) REFERENCES doc ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE TABLE doc_poz_det_postc (
  data_doc           date NOT NULL,
  tip_doc            varchar(7) NOT NULL,
  nr_doc             varchar(15) NOT NULL,
  scv                integer NOT NULL,
  scv_det            integer NOT NULL,
  proc               double precision,
  val_mon            double precision,
  nr_obiect          varchar(20),
  com_int            varchar(12),
  loc                varchar(25),
  gr_chelt_ven_postc varchar(25),
  PRIMARY KEY (data_doc, tip_doc, nr_doc, scv, scv_det),
  FOREIGN KEY (data_doc, tip_doc, nr_doc, scv) REFERENCES doc_poz ON UPDATE CASCADE ON DELETE CASCADE
);

CREATE TABLE lucrare_service (
  lucrare_service varchar(50) PRIMARY KEY,
  discontinued    boolean NOT NULL DEFAULT false
);

-- Insurer labour tariffs: one per insurer, operation type (an article group) and the
-- labour-price group of car models.
CREATE TABLE tarif_asigurator (
  asigurator               varchar(100) NOT NULL REFERENCES partener ON UPDATE CASCADE,
  tip_operatie             varchar(30) NOT NULL,
  gr_pret_manopera_service varchar(50) NOT NULL,
  tarif_lei                double precision,
  tarif_mon                double precision,
  moneda                   varchar(3),
  data_tarif_lei           date,
  PRIMARY KEY (asigurator, tip_operatie, gr_pret_manopera_service)
);

-- Cost objects (working crews, machines ...).
CREATE TABLE tip_obiect_urm_chelt (
  tip_obiect_urm_chelt     varchar(20) PRIMARY KEY,
  den_tip_obiect_urm_chekt text,
  tarif                    double precision,
  moneda                   varchar(3),
  emitent_ultima_modif     text,
  data_ultima_modif        timestamp,
  discontinued             boolean NOT NULL DEFAULT false
);
CREATE TABLE tip_obiect_urm_chelt_grupa (tip_obiect_urm_chelt_grupa varchar(20) PRIMARY KEY,
                                         discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE tip_obiect_urm_chelt_subgrupa (tip_obiect_urm_chelt_subgrupa varchar(20) PRIMARY KEY,
                                            discontinued boolean NOT NULL DEFAULT false);
CREATE TABLE obiect_urm_chelt (
  nr_obiect                     varchar(20) PRIMARY KEY,
  tip_obiect_urm_chelt          varchar(20),
  tarif                         double precision,
  tip_obiect_urm_chelt_grupa    varchar(20),
  tip_obiect_urm_chelt_subgrupa varchar(20),
  magazie                       varchar(5),
  loc                           varchar(25),
  com_int                       varchar(25),
  gr_chelt_ven_postc            varchar(25),
  nr_inv                        numeric(19,0),
  den_obiect                    text,
  partener                      varchar(100),
  emitent                       varchar(100),
  coordonata_left               integer,
  coordonata_top                integer,
  discontinued                  boolean NOT NULL DEFAULT false
);

-- Fixed assets (the part of the register this client reads).
CREATE TABLE mifix (
  nr_inv             numeric(19,0) PRIMARY KEY,
  den_mif            varchar(140),
  gr_mif             varchar(2),
  stare_mif          varchar(15),
  cod_locm           varchar(10),
  respons_mif        varchar(100),
  loc_chelt_postcalc varchar(25),
  gr_chelt_ven_postc varchar(25),
  com_int            varchar(25),
  producator         varchar(100),
  data_doc_ies       date
);
