/*
 * Describes the service-plan list TfrmPlan_Revizii over ruvazur.plan_revizie, keyed by id_plan,
 * with a required name and an inactive column. It adds the pickers that fill the plan's make,
 * model, operation, article group and fuel.
 */
#include "ServicePlans.h"

#include "platform/lists/ListWindow.h"

namespace vehicles {

platform::ListDescriptor servicePlanDescriptor() {
    using C = platform::ListColumn;
    platform::ListDescriptor d =
        platform::member("TfrmPlan_Revizii", "Plan Revizii", "ruvazur.plan_revizie", {"id_plan"}, "THSPGRN",
                         {C{"denumire", "Denumire"}.required(), C{"articol", "Operatie"},
                          C{"grupa_articol", "Grupa articol"}, C{"interval_km", "Interval km", false, ",0"},
                          C{"interval_luni", "Interval luni"}, C{"marca", "Marca"}, C{"model", "Model"},
                          C{"combustibil", "Combustibil"}, C{"obs", "Obs"}, platform::kInactiv});
    d.counter = true;
    // A model is picked with its make; an operation from the labour operations.
    const platform::PickCopy model{{"marca", "marca"}, {"model", "model"}};
    // Make and model both pick from the model list with the same copy, so choosing either one
    // fills both marca and model from the chosen row.
    d.pickers << platform::ListPicker{"marca", "TfrmModel_Auto", model}
              << platform::ListPicker{"model", "TfrmModel_Auto", model}
              << platform::pick("articol", "TfrmArticol_Operatii")
              << platform::pick("grupa_articol", "TfrmGrupa_articol")
              << platform::pick("combustibil", "TfrmCombustibil");
    // The window opens at 1100 by 520.
    d.setup = [](platform::ListWindow& w) { w.resize(1100, 520); };
    return d;
}

} // namespace vehicles
