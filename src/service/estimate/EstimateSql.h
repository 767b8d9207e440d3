/*
 * SQL text of the estimate window and of its print, kept as plain constants with CRLF line ends.
 * Document queries take the key data_doc, tip_doc and nr_doc as named parameters; the vehicle,
 * issuer, partner, model, tariff and price queries take their own keys. Lines are split on
 * articol.da_nu_operatie: false for kMaterials and the materials print, true for kLabour and the
 * labour print. kPrintLines is a template that EstimatePrint fills with QString::arg, one column
 * part and one tail for each connection.
 */
#pragma once

// The statements of the estimate window, as the suite's other clients run them.
namespace service::sql {

// The document's header row for its key.
inline constexpr const char* kHeader =
    "select  doc.* from doc \r\n"
    "where data_doc=:data_doc and  tip_doc=:tip_doc and  nr_doc=:nr_doc \r\n";

// The row of doc_devauto that extends the header, under the same key.
inline constexpr const char* kExtension =
    "select *  from doc_devauto\r\n"
    " where data_doc = :data_doc and tip_doc = :tip_doc and nr_doc = :nr_doc";

// The value of each line is cant times pret, cast to numeric(18,2) in the database; the join drops
// lines whose article is missing from articol.
inline constexpr const char* kMaterials =
    "select data_doc,tip_doc,nr_doc,scv,\r\n"
    "   doc_poz.articol,\r\n"
    "   doc_poz.detaliu_articol,pret_vanz_lei_initial,\r\n"
    "   pret_fara_adaos_lei_init,proc_discount_init,\r\n"
    "   doc_poz.um,\r\n"
    "   cant, \r\n"
    "   pret, cast((cant*pret) as numeric(18,2)) as valoare\r\n"
    " from doc_poz\r\n"
    "      join articol on doc_poz.articol=articol.articol \r\n"
    " where (data_doc=:data_doc and tip_doc=:tip_doc and nr_doc=:nr_doc)"
    "             and not(articol.da_nu_operatie)\r\n"
    "                      order by scv ";

// One article of the customer's price list, as the price-list picker offers it.
inline constexpr const char* kCustomerPrice =
    "select partener_articol.articol, partener_articol.pret_la_client_lei from partener_articol "
    "join articol on partener_articol.articol = articol.articol "
    "where partener = :partener and partener_articol.articol = :articol and not articol.discontinued";

// Like kMaterials, but for the lines whose article has da_nu_operatie, with loc and nr_obiect
// added.
inline constexpr const char* kLabour =
    "select data_doc,tip_doc,nr_doc,scv,doc_poz.articol, doc_poz.um, cant,pret, "
    "loc,nr_obiect,cast((cant*pret) as numeric(18,2)) as valoare\r\n"
    " from doc_poz\r\n"
    "      join articol on doc_poz.articol=articol.articol \r\n"
    " where (data_doc=:data_doc and tip_doc=:tip_doc and nr_doc=:nr_doc)             and  "
    "articol.da_nu_operatie\r\n"
    "                      order by scv ";

// The inner join gives no row for a com_int whose id_auto has no fisa_auto row.
inline constexpr const char* kVehicle = "select com_int.com_int,\r\n"
                                        "          com_int.da_nu_returnare_piese_inlocuite,km_bord,\r\n"
                                        "          fisa_auto.*  \r\n"
                                        "  from com_int\r\n"
                                        "  join fisa_auto on com_int.id_auto=fisa_auto.id_auto \r\n"
                                        "   where com_int=:com_int\r\n";

// The issuer's row by its emitent key.
inline constexpr const char* kIssuer = "select * from emitent where emitent = :emitent\r\n";

// Both joins are left joins, so obs is null for a partner not in clienti_nesolvabili; cod_cci1
// takes the work point's fiscal code, then cod_cci, then '0'.
inline constexpr const char* kPartner =
    "select partener.*,clienti_nesolvabili.obs,\r\n"
    "coalesce(cod_fiscal_partener_punct_lucru, cod_cci,'0') as cod_cci1\r\n"
    "from partener left join clienti_nesolvabili on partener.partener=clienti_nesolvabili.partener\r\n"
    "left join partener_punct_lucru on partener.partener=partener_punct_lucru.partener and "
    "partener_punct_lucru =:partener_punct_lucru\r\n"
    " where partener.partener = :partener";

// A model row is matched on all four parts: marca, model, tip_motor and tip_caroserie.
inline constexpr const char* kModel = "select * \r\n"
                                      "from model_auto\r\n"
                                      "where  \r\n"
                                      "  marca=:marca  and model=:model and\r\n"
                                      "   tip_motor= :tip_motor and tip_caroserie=:tip_caroserie\r\n";

// An insurer's tariff for one operation type and one labour price group.
inline constexpr const char* kTariff = "select * \r\n"
                                       "from tarif_asigurator\r\n"
                                       "where  \r\n"
                                       "  asigurator=:asigurator  and tip_operatie=:tip_operatie and\r\n"
                                       "  gr_pret_manopera_service = :gr_pret_manopera_service\r\n";

// The print connections share one shape; %1 holds the extra columns, %2 the filter and order.
inline constexpr const char* kPrintLines =
    "select doc.data_doc, doc.tip_doc, doc.nr_doc, doc.partener, doc.obs_txt,\r\n"
    "       partener.adresa, partener.localit, partener.telefon,\r\n"
    "       com_int.com_int, com_int.id_auto, com_int.data_incep,\r\n"
    "       doc.titular_contract as pers_contact, doc.data_scadenta, fisa_auto.marca,\r\n"
    "       doc_devauto.asigurator, doc_devauto.data_dosar_asig, doc_devauto.nr_dosar_asig,\r\n"
    "       doc_devauto.inspector_daune, doc_devauto.km_bord,\r\n"
    "       fisa_auto.nr_auto, fisa_auto.serie_caroserie, fisa_auto.tip_motor, fisa_auto.serie_motor,\r\n"
    "       fisa_auto.cod_culoare, model_auto.capacit_cil_cc, model_auto.kw, model_auto.an_incep_fab,\r\n"
    "       doc_poz.scv, doc_poz.articol, doc_poz.um, doc_poz.cant as cant_timp, doc_poz.pret as "
    "pret_tarif,\r\n"
    "       articol.cod_art, articol.da_nu_operatie%1\r\n"
    "  from doc_poz\r\n"
    "  join doc on doc.data_doc=doc_poz.data_doc and doc.tip_doc=doc_poz.tip_doc and "
    "doc.nr_doc=doc_poz.nr_doc\r\n"
    "  join partener on partener.partener=doc.partener\r\n"
    "  left join com_int on com_int.com_int=doc.com_int\r\n"
    "  join doc_devauto on doc_devauto.data_doc=doc.data_doc and doc_devauto.tip_doc=doc.tip_doc\r\n"
    "                  and doc_devauto.nr_doc=doc.nr_doc\r\n"
    "  left join fisa_auto on fisa_auto.id_auto=com_int.id_auto\r\n"
    "  left join model_auto on model_auto.marca=fisa_auto.marca and model_auto.model=fisa_auto.model\r\n"
    "                      and model_auto.tip_motor=fisa_auto.tip_motor\r\n"
    "                      and model_auto.tip_caroserie=fisa_auto.tip_caroserie\r\n"
    "  join articol on articol.articol=doc_poz.articol\r\n"
    " where doc_poz.data_doc=:data_doc and doc_poz.tip_doc=:tip_doc and doc_poz.nr_doc=:nr_doc%2";

// The totals printed are the header's stored ones, never recomputed from the lines.
inline constexpr const char* kPrintAllExtra = ",\r\n       doc.emitent, doc_poz.loc as echipa,\r\n"
                                              "       doc.val_mon_marfa, doc.val_mon_tva, doc.val_mon";
// Ascending boolean order puts the lines with da_nu_operatie false before the true ones.
inline constexpr const char* kPrintAllTail = "\r\n order by articol.da_nu_operatie";
// In the materials and labour connections echipa is nr_obiect, while in the all-lines connection
// echipa is loc.
inline constexpr const char* kPrintLineExtra = ",\r\n       cast((cant*pret) as numeric(18,2)) as valoare, "
                                               "doc_poz.loc as atelier, doc_poz.nr_obiect as echipa";
// The tail starts with "and" because it continues the where clause of kPrintLines.
inline constexpr const char* kPrintMatTail =
    "\r\n   and not(articol.da_nu_operatie)\r\n order by scv, articol";
// Labour lines print grouped by echipa first, then by scv and article.
inline constexpr const char* kPrintManopTail =
    "\r\n   and articol.da_nu_operatie\r\n order by echipa, scv, articol";

// The estimate's value and VAT per VAT rate, as the database adds them into the header.
inline constexpr const char* kPrintVat = "select * from doc_valori_pe_cota(:data_doc, :tip_doc, :nr_doc)";

} // namespace service::sql
