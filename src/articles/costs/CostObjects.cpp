/*
 * Builds the list descriptors for cost objects and returns them in a fixed order. The order is the
 * object list with ten pickers for its reference columns, then the class list that stamps who
 * saved and when. Two group lists built by one helper follow, and last a read-only list of fixed
 * assets with no exit document. The object list's nr_inv picker opens TfrmMifix, the asset list
 * built at the end.
 */
#include "CostObjects.h"

#include "core/session/Session.h"
#include "platform/data/Dataset.h"
#include "platform/ui/UiServices.h"

namespace articles {

using platform::kInactiv;
using platform::ListDescriptor;
using platform::member;
using platform::pick;
using C = platform::ListColumn;

namespace {

// A group or subgroup of objects, read afresh on every show.
ListDescriptor objectKind(const QString& window, const QString& caption, const QString& table) {
    // The table name is also the key column and the only text column, 20 wide; activeSql starts as
    // a copy of member's statement and queryOnShow is set.
    ListDescriptor d = member(window, caption, table, {table}, "THSPG", {C{table}.text(20), C{"discontinued", "inactiv"}});
    d.activeSql = d.sql;
    d.queryOnShow = true;
    return d;
}

} // namespace

QList<ListDescriptor> costObjectDescriptors() {
    QList<ListDescriptor> out;

    ListDescriptor objects =
        member("TfrmObiect_urm_chelt", "Obiecte urmarire cheltuieli", "obiect_urm_chelt", {"nr_obiect"}, "THSPG",
               {C{"nr_obiect", "NrObiect"}.text(20), C{"tip_obiect_urm_chelt", "Clasa"}.text(20),
                C{"tarif", "Tarif"}, C{"tip_obiect_urm_chelt_grupa", "Grupa"}.text(20),
                C{"tip_obiect_urm_chelt_subgrupa", "Subgrupa"}.text(20), C{"magazie", "Magazie"}.text(5),
                C{"loc", "Loc"}.text(25), C{"com_int", "ComInt"}.text(25),
                C{"gr_chelt_ven_postc", "GrCheltVenPostc"}.text(25), C{"nr_inv", "NrInv"},
                C{"den_obiect", "DenumireObiect"}, C{"partener", "Proprietar"}.text(100),
                C{"emitent", "Emitent"}.text(100), C{"coordonata_left", "CoordonataLeft"},
                C{"coordonata_top", "CoordonataTop"}, kInactiv});
    // Each pick fills one column from the named window; nr_inv is filled from TfrmMifix, built at
    // the end of this function.
    objects.pickers = {pick("tip_obiect_urm_chelt", "TfrmTip_obiect_urm_chelt"),
                       pick("tip_obiect_urm_chelt_grupa", "TfrmTip_obiect_urm_chelt_grupa"),
                       pick("tip_obiect_urm_chelt_subgrupa", "TfrmTip_obiect_urm_chelt_subgrupa"),
                       pick("magazie", "TfrmMagazie"),
                       pick("loc", "TfrmLoc"),
                       pick("com_int", "TfrmCom_int"),
                       pick("gr_chelt_ven_postc", "TfrmGr_Chelt_Ven_Postc"),
                       pick("partener", "TfrmPartener"),
                       pick("emitent", "TfrmEmitenti"),
                       pick("nr_inv", "TfrmMifix")};
    out << objects;

    ListDescriptor classes = member(
        "TfrmTip_obiect_urm_chelt", "Clase obiecte urmarire cheltuieli", "tip_obiect_urm_chelt",
        {"tip_obiect_urm_chelt"}, "THSPG",
        {C{"tip_obiect_urm_chelt", "TipObiectUrmChelt"}.text(20),
         C{"den_tip_obiect_urm_chekt", "DenTipObiectUrmChelt"}, C{"tarif", "Tarif"}, C{"moneda", "Moneda"}.text(3),
         C{"emitent_ultima_modif", "EmitentUltimaModif"}.filled(), C{"data_ultima_modif", "DataUltimaModif"}.filled(),
         kInactiv});
    classes.pickers = {pick("moneda", "TfrmMoneda")};
    // Every save names who saved and when.
    classes.beforeSave = [](platform::Dataset& ds) {
        // The lambda runs on each save, so the issuer and time are read afresh every time rather
        // than once per window.
        ds.setValue("emitent_ultima_modif", core::session().issuer);
        ds.setValue("data_ultima_modif", platform::ui().now());
    };
    out << classes;

    out << objectKind("TfrmTip_obiect_urm_chelt_grupa", "Grupe obiecte urmarire cheltuieli",
                      "tip_obiect_urm_chelt_grupa");
    out << objectKind("TfrmTip_obiect_urm_chelt_subgrupa", "Subgrupe obiecte urmarire cheltuieli",
                      "tip_obiect_urm_chelt_subgrupa");

    // Only assets whose data_doc_ies is null are read, ordered by nr_inv.
    ListDescriptor assets = platform::makeList("TfrmMifix", "Mijloace fixe",
                                               "select * from mifix where data_doc_ies is null order by nr_inv", {},
                                               {}, "TSP");
    // This list names the conZELTO connection and is read only.
    assets.connection = "conZELTO";
    assets.readOnly = true;
    assets.columns = {C{"nr_inv"},       C{"den_mif"}.text(140),          C{"gr_mif"}.text(2),
                      C{"stare_mif"}.text(15), C{"cod_locm"}.text(10),    C{"respons_mif"}.text(100),
                      C{"loc_chelt_postcalc"}.text(25), C{"gr_chelt_ven_postc"}.text(25), C{"com_int"}.text(25),
                      C{"producator"}.text(100)};
    out << assets;
    return out;
}

} // namespace articles
