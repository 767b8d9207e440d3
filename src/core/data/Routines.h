#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

namespace core::routines {

// Typed calls of the database's stored routines: one statement each, on the connection the
// calling window uses. Errors come back as DbError with the server's own text.

struct PriceRequest {
    QString codArt;
    QString articol;
    QString partener;
    QString euPunctLucru;
    QDate dataDoc;
    QString nrDoc;
    QString tipDoc;
    QString partenerPunctLucru;
    std::optional<int> nrUmAmbalare;
};
struct PriceResult {
    QVariant pretVanzLei; // null when the routine returned null
    QVariant cant;
    QVariant discount;
};
// o_pos_proceseaza_pret, on conZELTO.
PriceResult processPrice(const PriceRequest& request);

struct VoucherRequest { // o_gen_generare_BC
    QDate dataDoc;
    QString nrDoc;
    QString mag;
    QString emitent;
    QString comInt;
    QString loc;
    QString euPunctLucru;
    QDate dataDocSursa;
    QString nrDocSursa;
};
void generateVoucher(const VoucherRequest& request);

struct InvoiceRequest { // o_gen_generare_fact_deviz_atasat
    QDateTime dataDoc;
    QString nrDoc;
    QString partener;
    QString emitent;
    QString comInt;
    QString loc;
    QString idAuto;
    QString euPunctLucru;
    QDate dataDocSursa;
    QString nrDocSursa;
};
void generateInvoice(const InvoiceRequest& request);

bool isValidCompanyCode(const QString& cui);  // o_gen_is_valid_cui, cui_corect
bool isValidPersonalCode(const QString& cnp); // s_este_cnp, cnp_corect
struct FiscalAttribute {
    QString attribute; // patributfiscal
    QString code;      // pcui: the digits
};
FiscalAttribute splitFiscalAttribute(const QString& codeUpperCase); // o_cui_atribut_fiscal
void checkVatOnCollection(const QString& codCci);                   // o_partener_aplic_tva_la_incas_mf_zelto
void correctLegalPersonFlags(const QDate& from, const QDate& to);   // o_corectare_da_nu_persoana_juridica
void prepareCustomerLedger(const QString& partner);                 // o_fisa_client
bool isValidIban(const QString& iban);                              // o_verif_iban
int importBnrRates(const QString& xml, const QDate& validOn);       // o_preluare_curs_bnr_valabil_in_data
QString nextCompanyBarcode();                                       // o_gen_generare_cod_bare_firma
void importArticleFromCatalogue(const QString& codArt);             // o_import_articol_din_catalog
void repriceCurrencyArticles();                                     // o_gen_actualizare_articol_pret_mon

} // namespace core::routines
