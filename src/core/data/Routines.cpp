/*
 * Wraps each stored routine in one function that binds its arguments by name and runs them through
 * the sql helpers: the price, document and partner routines over conZELTO, the rest over pgConn.
 * Reads through firstRow are sent again after a lost connection, while exec and execFirstRow are
 * not. Optional text arguments become typed SQL nulls through textOrNull.
 */
#include "Routines.h"

#include "Sql.h"
#include "TdmZelto.h"

namespace core::routines {

namespace {
// A null QString becomes a null of string type, so the server gets NULL; an empty but non-null
// string is still sent as empty text.
QVariant textOrNull(const QString& s) {
    return s.isNull() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(s);
}
} // namespace

PriceResult processPrice(const PriceRequest& r) {
    // An unset nrUmAmbalare is bound as a null of int type.
    const QSqlRecord row =
        sql::firstRow(dmZelto().conZELTO(),
                      "select * from o_pos_proceseaza_pret(:cod_art, :articol, :partener,:eu_punct_lucru, "
                      ":data_doc, :nr_doc, "
                      ":tip_doc, :partener_punct_lucru,:nr_um_ambalare)",
                      {{"cod_art", r.codArt},
                       {"articol", r.articol},
                       {"partener", textOrNull(r.partener)},
                       {"eu_punct_lucru", textOrNull(r.euPunctLucru)},
                       {"data_doc", r.dataDoc},
                       {"nr_doc", textOrNull(r.nrDoc)},
                       {"tip_doc", textOrNull(r.tipDoc)},
                       {"partener_punct_lucru", textOrNull(r.partenerPunctLucru)},
                       {"nr_um_ambalare",
                        r.nrUmAmbalare ? QVariant(*r.nrUmAmbalare) : QVariant(QMetaType(QMetaType::Int))}});
    // With no row, firstRow gives an empty record and all three results come back as invalid
    // QVariants.
    return {row.value("pret_vanz_lei"), row.value("cant"), row.value("discount")};
}

// The document type is fixed to BC and the source to DevAuto, the issuer is bound as operator too,
// and operarestoc is always false; the \r\n inside the text is only whitespace to the server.
void generateVoucher(const VoucherRequest& r) {
    sql::exec(
        dmZelto().conZELTO(),
        "select o_gen_generare_BC(:data_doc, :tip_doc, :nr_doc, :mag,\r\n:emitent ,:operator, "
        ":com_int,:loc,:eu_punct_lucru,\r\n:data_doc_sursa, :tip_doc_sursa, :nr_doc_sursa,:operarestoc)",
        {{"data_doc", r.dataDoc},
         {"tip_doc", "BC"},
         {"nr_doc", r.nrDoc},
         {"mag", textOrNull(r.mag)},
         {"emitent", r.emitent},
         {"operator", r.emitent},
         {"com_int", textOrNull(r.comInt)},
         {"loc", textOrNull(r.loc)},
         {"eu_punct_lucru", textOrNull(r.euPunctLucru)},
         {"data_doc_sursa", r.dataDocSursa},
         {"tip_doc_sursa", "DevAuto"},
         {"nr_doc_sursa", r.nrDocSursa},
         {"operarestoc", false}});
}

// Only the date part of dataDoc is bound; the type is fixed to FactCI, the source to DevAuto, and
// the issuer doubles as operator.
void generateInvoice(const InvoiceRequest& r) {
    sql::exec(dmZelto().conZELTO(),
              "select o_gen_generare_fact_deviz_atasat(:data_doc, :tip_doc, :nr_doc, :partener,:emitent "
              ",:operator, "
              ":com_int,:loc,:id_auto,:eu_punct_lucru,\r\n:data_doc_sursa, :tip_doc_sursa, :nr_doc_sursa)",
              {{"data_doc", r.dataDoc.date()},
               {"tip_doc", "FactCI"},
               {"nr_doc", r.nrDoc},
               {"partener", textOrNull(r.partener)},
               {"emitent", r.emitent},
               {"operator", r.emitent},
               {"com_int", textOrNull(r.comInt)},
               {"loc", textOrNull(r.loc)},
               {"id_auto", textOrNull(r.idAuto)},
               {"eu_punct_lucru", textOrNull(r.euPunctLucru)},
               {"data_doc_sursa", r.dataDocSursa},
               {"tip_doc_sursa", "DevAuto"},
               {"nr_doc_sursa", r.nrDocSursa}});
}

// The identity checks run on the partner editor's connection, so that a partner list still
// streaming its rows on the native one is not read to its end by them.
bool isValidCompanyCode(const QString& cui) {
    // No row or a null answer reads as false, because boolValue returns false for a null value.
    const QSqlRecord r = sql::firstRow(
        dmZelto().conZELTO(), "select * from o_gen_is_valid_cui(:p_cui) as cui_corect", {{"p_cui", cui}});
    return sql::boolValue(r, "cui_corect");
}

bool isValidPersonalCode(const QString& cnp) {
    const QSqlRecord r = sql::firstRow(dmZelto().conZELTO(), "select * from s_este_cnp(:p_cui) as cnp_corect",
                                       {{"p_cui", cnp}});
    return sql::boolValue(r, "cnp_corect");
}

FiscalAttribute splitFiscalAttribute(const QString& code) {
    const QSqlRecord r =
        sql::firstRow(dmZelto().conZELTO(), "SELECT * FROM o_cui_atribut_fiscal(:pcuiatributfiscal)",
                      {{"pcuiatributfiscal", code}});
    // With no row both fields come back as null strings.
    return {sql::textValue(r, "patributfiscal"), sql::textValue(r, "pcui")};
}

void checkVatOnCollection(const QString& codCci) {
    // The routine's answer is discarded; only an error reaches the caller, as DbError.
    sql::exec(dmZelto().conZELTO(), "SELECT * FROM o_partener_aplic_tva_la_incas_mf_zelto(:pcodcci)",
              {{"pcodcci", codCci}});
}

void correctLegalPersonFlags(const QDate& from, const QDate& to) {
    sql::exec(dmZelto().pgConn(), "SELECT o_corectare_da_nu_persoana_juridica(:pdata_incep, :pdata_sf)",
              {{"pdata_incep", from}, {"pdata_sf", to}});
}

void prepareCustomerLedger(const QString& partner) {
    sql::exec(dmZelto().pgConn(), "SELECT o_fisa_client(:ppartener)", {{"ppartener", partner}});
}

bool isValidIban(const QString& iban) {
    // The single column is read through its own name, fieldName(0), whatever the server calls it;
    // an empty record gives an empty name and so false.
    const QSqlRecord r = sql::firstRow(dmZelto().pgConn(), "SELECT o_verif_iban(:piban)", {{"piban", iban}});
    return sql::boolValue(r, r.fieldName(0));
}

int importBnrRates(const QString& xml, const QDate& validOn) {
    // execFirstRow because the import writes, so after a lost connection it is not sent again; the
    // first column is read as int, and a null answer gives 0.
    const QSqlRecord r = sql::execFirstRow(
        dmZelto().pgConn(), "select o_preluare_curs_bnr_valabil_in_data(:pfisierxml, :pdatacurs)",
        {{"pfisierxml", xml}, {"pdatacurs", validOn}});
    return r.value(0).toInt();
}

QString nextCompanyBarcode() {
    // A select * from a scalar function names its column after the function, which is the name
    // read here.
    const QSqlRecord r = sql::firstRow(dmZelto().pgConn(), "select * from o_gen_generare_cod_bare_firma()");
    return sql::textValue(r, "o_gen_generare_cod_bare_firma");
}

void importArticleFromCatalogue(const QString& codArt) {
    sql::exec(dmZelto().pgConn(), "SELECT o_import_articol_din_catalog(:pcodart)", {{"pcodart", codArt}});
}

void repriceCurrencyArticles() {
    sql::exec(dmZelto().pgConn(), "select * from o_gen_actualizare_articol_pret_mon()");
}

} // namespace core::routines
