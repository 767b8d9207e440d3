/*
 * Describes the company setup lists: issuers, work points with a plain lookup of their names, bank
 * accounts, turnover thresholds, activity codes and two type lists, all returned together by
 * companySetupDescriptors and registered by registerCompanySetup. Several of them lean on the
 * current session: the bank account query binds the session's issuer to hide the accounts
 * forbidden to him, new accounts take the session's work point, and the work point picker there
 * asks the session's right first. The activity codes tie their fiscal code to the company's own
 * record, filling it into new rows and putting back any other value typed in.
 */
#include "CompanySetup.h"

#include "company/lists/ListMembers.h"
#include "core/data/ActionLog.h"
#include "core/data/DbError.h"
#include "core/data/IbanCheck.h"
#include "core/data/TdmZelto.h"
#include "core/grid/GridExportBar.h"
#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/lists/ListWindow.h"
#include "platform/ui/UiServices.h"
#include "platform/widgets/DataGrid.h"

namespace company {

using platform::Dataset;
using platform::ListDescriptor;
using platform::ListWindow;
using C = platform::ListColumn;

namespace {

const char* kNoWorkPointRight = "Sunteti utilizator fara drept schimbare punct de lucru!";
const char* kForeignFiscalCode = "trebuie sa aveti cod_cci declarat in tabela eu";

// New issuer rows start with every flag of the first group off and the five flags of the second
// group on, one day for presenting documents, and today's date as insertion date.
void issuerDefaults(Dataset& ds) {
    for (const char* flag :
         {"este_emitent", "este_operator", "este_comisionar", "este_sofer", "da_nu_schimbare_pl",
          "da_nu_modif_data_listare", "prez_of_stoc_fact_cl", "prez_of_stoc_av_exp", "prez_of_stoc_bte",
          "prez_of_stoc_bc", "pret_fact_cl_cu_tva", "da_nu_fact_pe_calc", "da_nu_fact_autocopy",
          "da_nu_aviz_autocopy", "da_nu_fact_ci_rosu", "discontinued"})
        ds.setValue(flag, false);
    for (const char* flag :
         {"da_nu_adaugare_partener", "da_nu_adaugare_articol", "da_nu_acces_la_politica_pret",
          "da_nu_acces_limita_creditare", "da_nu_modif_nr_fact_pe_calc"})
        ds.setValue(flag, true);
    ds.setValue("nr_zile_prezentare_doc", 1);
    ds.setValue("data_ins", platform::ui().today());
}

ListDescriptor issuers() {
    ListDescriptor d =
        member("TfrmEmitenti", "Emitenti", "emitent", {"emitent"}, "THSPR",
               {C{"emitent", "Emitent"}.text(100), C{"eu_punct_lucru", "EuPunctLucru"}.text(50),
                C{"proc_comisionar", "%Comisionar"}, C{"banca_eu_default", "BancaEuDefault"}.text(100),
                C{"cont_banca_eu_default", "ContBancaEuDefault"}.text(28), C{"casa", "Casa"}.text(50),
                C{"moneda", "Moneda"}.text(3), C{"magazie_sursa_default", "MagazieSursaDefault"}.text(5),
                C{"magazie_dest_default", "MagazieDestDefault"}.text(5), C{"com_int", "ComInt"}.text(25),
                C{"loc", "Loc"}.text(25), C{"ci_nume", "CI Nume"}.text(30), C{"ci_serie", "CI Serie"}.text(3),
                C{"ci_nr", "CI Nr"}.text(25), C{"ci_data_elib", "CI DataEliberarii"},
                C{"ci_elib", "CI Eliberat"}.text(25), C{"cnp", "CNP"}.text(25), kInactiv,
                C{"functie", "Functie"}.text(30)});
    d.fitColumnsOnShow = true;
    d.newRow = issuerDefaults;
    return d;
}

ListDescriptor workPoints() {
    ListDescriptor d =
        member("TfrmEu_punct_lucru", "Puncte de lucru", "eu_punct_lucru", {"eu_punct_lucru"}, "THSPG",
               {C{"eu_punct_lucru", "EuPunctLucru"}.text(50),
                C{"localit", "Localitate"}.text(30),
                C{"da_nu_pret_pe_punct_lucru", "PretPePunctLucru", true},
                C{"cod_fiscal_punct_lucru", "CUI PunctLucru"}.text(15),
                C{"gln_pl", "GlnPunctLucru"}.text(13),
                C{"adresa_punct_lucru", "AdresaPunctLucru"}.text(50),
                C{"nr_strada", "NrStrada"}.text(10),
                C{"strada", "Strada"}.text(50),
                C{"cod_postal", "CodPostal"}.text(6),
                C{"bloc", "Bloc"}.text(10),
                C{"scara", "Scara"}.text(5),
                C{"etaj", "Etaj"}.text(3),
                C{"apartament", "Apt"}.text(5),
                C{"sector", "Sector"}.text(1),
                C{"tip_punct_lucru", "TipPunctLucru"}.text(15),
                C{"banca_pl", "BancaPunctLucru"}.text(100),
                C{"cont_banca_pl", "ContBancaPunctLucru"}.text(28),
                C{"conts_decontari", "ContsDecontari"}.text(7),
                C{"conta_decontari", "ContaDecontari"}.text(25),
                C{"eu_punct_lucru_procesare", "EuPunctLucruProcesare"}.text(50),
                C{"ora_modificare_pret_punct_lucru", "OraModificarePretPunctLucru"},
                kInactiv});
    // Picking either bank cell from the company's bank accounts copies bank and account number
    // together, so the two cells always come from the same row.
    const platform::PickCopy bank{{"banca_pl", "banca"}, {"cont_banca_pl", "cont_banca"}};
    d.pickers = {pick("localit", "TfrmLocalitate"),
                 pick("tip_punct_lucru", "TfrmTip_punct_lucru"),
                 {"banca_pl", "TfrmEu_Banca", bank},
                 {"cont_banca_pl", "TfrmEu_Banca", bank},
                 pick("eu_punct_lucru_procesare", "TfrmEu_punct_lucru_lookup", "eu_punct_lucru")};
    d.pickers += pickAccounts("conts_decontari", "conta_decontari");
    return d;
}

// The classic grid of work point names behind "EuPunctLucruProcesare".
ListDescriptor workPointNames() {
    ListDescriptor d = member("TfrmEu_punct_lucru_lookup", "Puncte de lucru", "eu_punct_lucru",
                              {"eu_punct_lucru"}, "S", {C{"eu_punct_lucru", "EuPunctLucru"}.text(50)});
    // The query replaces the one member() builds, without an order, and runs on the kConZELTO
    // connection; okCancel gives the grid the buttons of a picker.
    d.sql = "select * from eu_punct_lucru";
    d.connection = core::TdmZelto::kConZELTO;
    d.okCancel = true;
    return d;
}

// Guards the work point picker of the bank accounts: with the session's right it returns true,
// without it the user is warned and false is returned.
bool mayChangeWorkPoint() {
    if (core::session().mayChangeWorkPoint)
        return true;
    platform::ui().warning(kNoWorkPointRight);
    return false;
}

ListDescriptor bankAccounts() {
    ListDescriptor d = member(
        "TfrmEu_Banca", "Conturi bancare", "eu_banca", {"banca", "cont_banca"}, "THSPG",
        {C{"banca", "Banca"}.text(100), C{"cont_banca", "ContBanca"}.text(28), C{"moneda", "Moneda"}.text(3),
         C{"eu_punct_lucru", "EuPunctLucru"}.text(50), C{"conts", "Conts"}.text(7),
         C{"conta", "Conta"}.text(25), C{"jurnal", "Jurnal"}.text(10), C{"da_nu_implicit", "Implicit"},
         C{"da_nu_implicit_pos", "ImplicitPOS"}, C{"nr_zile_medie_an_default", "NrZileMedieAnDefault"},
         C{"zile_decalaj_dobinda_finala", "ZileDecalajDobindaFinala"},
         C{"tip_cont_banca", "TipContBanca"}.text(10), C{"partener_dividende", "PartenerDividende"}.text(100),
         kInactiv});
    // The issuer never sees the accounts forbidden to him, neither listed nor picked.
    d.sql = "select * from eu_banca "
            "where (banca,cont_banca) not in (select banca,cont_banca from emitent_eu_banca_interzis "
            "where emitent=:puser) "
            "order by banca";
    // Binds :puser to the session's issuer, the value the query uses to leave out that issuer's
    // forbidden accounts.
    d.bindParams = [](Dataset& ds) { ds.setParam("puser", core::session().issuer); };
    d.filterColumns = {"banca", "cont_banca"};
    // A new account takes the session's work point, or an empty one when the session has none.
    d.newRow = [](Dataset& ds) { ds.setValue("eu_punct_lucru", core::session().workPointOrEmpty()); };
    d.pickers = {
        pick("banca", "TfrmBanca"),
        pick("moneda", "TfrmMoneda"),
        {"eu_punct_lucru", "TfrmEu_punct_lucru", {{"eu_punct_lucru", "eu_punct_lucru"}}, mayChangeWorkPoint},
        pick("jurnal", "TfrmJurnal"),
        pick("tip_cont_banca", "TfrmTip_cont_banca"),
        pick("partener_dividende", "TfrmPartener", "partener")};
    d.pickers += pickAccounts("conts", "conta");
    d.setup = [](ListWindow& w) {
        w.dataset()->hooks.onFieldChanged = [](Dataset& ds, const QString& column) {
            core::warnInvalidIban(ds, column);
        };
        // Both cells offer fixed choices: 360 or 365 days for the average year, and 0, 1 or -1
        // days of shift for the final interest.
        w.grid()->setCellChoices("nr_zile_medie_an_default", [] { return QStringList{"360", "365"}; });
        w.grid()->setCellChoices("zile_decalaj_dobinda_finala", [] { return QStringList{"0", "1", "-1"}; });
        // An export bar over the grid is added to the window's bar.
        w.addBarWidget(new core::GridExportBar(w.grid(), {}, {}, &w));
    };
    return d;
}

ListDescriptor turnover() {
    ListDescriptor d =
        member("TfrmEuCifraAfaceri", "Cifra de afaceri", "eu_cifra_afaceri", {"data_schimbare_plafon"}, "S",
               {C{"data_schimbare_plafon", "DataSchimbarePlafon"},
                C{"da_nu_tva_la_incasare", "TvaLaIncasare"}, C{"cifra_afaceri", "CifraAfaceri"}});
    // The thresholds are listed by the date the threshold changed; turnoverAudit supplies the
    // audit for this table.
    d.sql = "select *\nfrom eu_cifra_afaceri\norder by data_schimbare_plafon";
    d.audit = core::turnoverAudit("eu_cifra_afaceri");
    return d;
}

QVariant companyFiscalCode() {
    try {
        // Reads cod_cci from the dsEuPg dataset; on a database error the message is shown and an
        // empty QVariant is returned, which keepCompanyFiscalCode then compares like any other
        // value.
        return core::dmZelto().dsEuPg().value("cod_cci");
    } catch (const core::DbError& e) {
        platform::ui().error(e.text());
        return {};
    }
}

// Only the company's own fiscal code is taken; another one is put back as it was.
void keepCompanyFiscalCode(Dataset& ds, const QString& column) {
    if (column != "cod_cci")
        return;
    const QVariant company = companyFiscalCode();
    if (ds.value(column) == company)
        return;
    // On an edit the value to restore is the row's stored one, on an insert the company's. E.g.
    // company code A, an old row stored with B: typing B back is accepted silently by the next
    // check; typing C warns and sets B again, and that setValue runs this hook once more, where
    // value equals previous and it returns, so there is no loop.
    const QVariant previous = ds.state() == platform::DatasetState::Edit ? ds.oldValue(column) : company;
    if (ds.value(column) == previous)
        return; // an older row's code put back
    platform::ui().warning(kForeignFiscalCode);
    ds.setValue(column, previous);
}

ListDescriptor activityCodes() {
    ListDescriptor d = member("TfrmEu_caen", "Coduri CAEN", "eu_caen", {"cod_cci", "cod_caen"}, "SP",
                              {C{"cod_cci", "CodCCI"}, C{"cod_caen", "CodCAEN"}.text(6),
                               C{"descriere", "Descriere", true}.text(127)});
    d.sql = "select eu_caen.*, caen.descriere from eu_caen "
            "left join caen on caen.cod_caen = eu_caen.cod_caen order by eu_caen.cod_caen";
    // New rows take the company's fiscal code, the only value keepCompanyFiscalCode lets through.
    d.newRow = [](Dataset& ds) { ds.setValue("cod_cci", companyFiscalCode()); };
    d.pickers = {pick("cod_caen", "Tfrmcaen")};
    d.setup = [](ListWindow& w) {
        w.dataset()->hooks.onFieldChanged = keepCompanyFiscalCode;
        // The description comes with the code from the activity list.
        w.dataset()->hooks.afterPost = [](Dataset& ds) { ds.refresh(); };
    };
    return d;
}

} // namespace

QList<ListDescriptor> companySetupDescriptors() {
    ListDescriptor accountTypes =
        member("TfrmTip_cont_banca", "Tipuri cont bancar", "tip_cont_banca", {"tip_cont_banca"}, "THSP",
               {C{"tip_cont_banca", "TipContBanca"}.text(10), kInactiv});
    // The account types are read without an order, replacing the query member() builds.
    accountTypes.sql = "select * from tip_cont_banca";
    // Descriptors are returned in this order, which is also the order registerCompanySetup
    // registers them in.
    return {issuers(),
            workPoints(),
            workPointNames(),
            bankAccounts(),
            turnover(),
            activityCodes(),
            member("TfrmTip_punct_lucru", "Tipuri punct de lucru", "tip_punct_lucru", {"tip_punct_lucru"},
                   "THSP", {C{"tip_punct_lucru", "TipPunctLucru"}.text(15), kInactiv}),
            accountTypes};
}

void registerCompanySetup() {
    for (const ListDescriptor& d : companySetupDescriptors())
        platform::registerList(d);
}

} // namespace company
