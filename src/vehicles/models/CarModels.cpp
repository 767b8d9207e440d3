/*
 * Describes the car-model list TfrmModel_Auto through registryWindow, giving it its statement,
 * table, four column names and help page. It then sets the grid's columns and the pickers that
 * fill a model's coded fields from the vehicle code lists. Each picker names a field, the list its
 * value is chosen from, and which list column is copied into which field. registerModelWindows
 * registers the result.
 */
#include "CarModels.h"

#include "platform/lists/ListWindow.h"
#include "vehicles/cards/VehicleCards.h"

namespace vehicles {

platform::ListDescriptor carModelsDescriptor() {
    using C = platform::ListColumn;
    // The statement orders the models by make and then by model.
    platform::ListDescriptor d = registryWindow(
        "TfrmModel_Auto", "Model Auto", "select * from model_auto order by marca,model", "model_auto",
        {"marca", "model", "tip_motor", "tip_caroserie"}, "frmParcModelAuto.htm");
    d.columns = {C{"marca", "Marca"},
                 C{"da_nu_auto", "DaNuAuto"},
                 C{"auto_gr_clasificare", "GrClasificare"},
                 C{"model", "Model"},
                 C{"tip_motor", "TipMotor"},
                 C{"tip_caroserie", "TipCaroserie"},
                 C{"capacit_cil_cc", "CapCilindrica"},
                 C{"capacitate_rezervor", "CapRezervor"},
                 C{"consum_orar", "ConsumOrar"},
                 C{"consum_100_km_specific", "Consum100kmSpecific"},
                 C{"consum_100_km_combinat", "Consum100kmCombinat"},
                 C{"combustibil", "Combustibil"},
                 C{"auto_alimentare", "Alimentare"},
                 C{"consum_100_km_urban", "Consum100kmUrban"},
                 C{"consum_100_km_extra_urban", "Consum100kmExUrban"},
                 C{"an_incep_fab", "IncepFabricatie"},
                 C{"an_sf_fab", "SfFabricatie"},
                 C{"hp", "Hp"},
                 C{"kw", "Kw"},
                 C{"nr_locuri_total", "LocuriTotal"},
                 C{"nr_locuri_fata", "LocuriFata"},
                 C{"nr_locuri_pe_scaune", "LocuriScaune"},
                 C{"nr_locuri_in_picioare", "LocuriPicioare"},
                 C{"lung_mm", "Lung_mm"},
                 C{"lat_mm", "Lat_mm"},
                 C{"inalt_mm", "Inalt_mm"},
                 C{"masa_proprie_kg", "Masa_proprie_kg"},
                 C{"masa_max_autorizata_kg", "Masa_max_autorizata_kg"},
                 C{"masa_remorcabila_cu_frina_kg", "Masa_remorcabila_cu_frina_kg"},
                 C{"masa_remorcabila_fara_frina_kg", "Masa_remorcabila_fara_frina_kg"},
                 C{"masa_ax_fata_kg", "Masa_ax_fata_kg"},
                 C{"masa_ax_spate_kg", "Masa_ax_spate_kg"},
                 C{"masa_ax_mijloc_kg", "Masa_ax_mijloc_kg"},
                 C{"nr_axe", "NrAxe"},
                 C{"gr_pret_manopera_service", "Gr_pret_manopera_service"},
                 C{"obs", "Observatii"},
                 C{"ampatament", "Ampatament"},
                 C{"ecartament_fata", "Ecartament_fata"},
                 C{"ecartament_spate", "Ecartament_spate"},
                 C{"emisii_poluante", "Emisii_poluante"},
                 C{"anvelopa_fata", "Anvelopa_fata"},
                 C{"anvelopa_fata_alta", "Anvelopa_fata_alta"},
                 C{"anvelopa_spate", "Anvelopa_spate"},
                 C{"anvelopa_spate_alta", "Anvelopa_spate_alta"}};
    // Each of these pickers copies the code list's column of the same name into the field it is
    // attached to.
    d.pickers = {
        {"tip_caroserie", "TfrmTip_Caroserie", {{"tip_caroserie", "tip_caroserie"}}},
        {"combustibil", "TfrmCombustibil", {{"combustibil", "combustibil"}}},
        {"gr_pret_manopera_service",
         "TfrmGr_pret_manopera_service",
         {{"gr_pret_manopera_service", "gr_pret_manopera_service"}}},
        {"auto_gr_clasificare", "TfrmAuto_Gr_Clasificare", {{"auto_gr_clasificare", "auto_gr_clasificare"}}},
        {"auto_alimentare", "TfrmAuto_Alimentare", {{"auto_alimentare", "auto_alimentare"}}},
    };
    // All four tyre fields pick from the tyre-size list and copy that list's
    // auto_dimensiune_anvelopa column into themselves; anvelopa_spate_alta, for example, receives
    // the chosen size.
    for (const char* tyre : {"anvelopa_fata", "anvelopa_fata_alta", "anvelopa_spate", "anvelopa_spate_alta"})
        d.pickers << platform::ListPicker{
            tyre, "TfrmAuto_Dimensiune_Anvelopa", {{tyre, "auto_dimensiune_anvelopa"}}};
    return d;
}

void registerModelWindows() {
    platform::registerList(carModelsDescriptor());
}

} // namespace vehicles
