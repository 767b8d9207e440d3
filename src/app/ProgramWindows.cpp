/*
 * Fills the window registry for the whole program: the core's windows first, then those of each
 * business module. Each module's header and call are compiled only when its RUVAZUR_HAS_ macro is
 * defined, so a module left out of the build adds neither.
 */
#include "ProgramWindows.h"

#include "core/startup/Startup.h"

#ifdef RUVAZUR_HAS_company
#include "company/Windows.h"
#endif
#ifdef RUVAZUR_HAS_vehicles
#include "vehicles/Windows.h"
#endif
#ifdef RUVAZUR_HAS_articles
#include "articles/Windows.h"
#endif
#ifdef RUVAZUR_HAS_efactura
#include "efactura/Windows.h"
#endif
#ifdef RUVAZUR_HAS_service
#include "service/Windows.h"
#endif
#ifdef RUVAZUR_HAS_partners
#include "partners/Windows.h"
#endif
#ifdef RUVAZUR_HAS_registry
#include "registry/Windows.h"
#endif

namespace program {

void registerWindows() {
    // The core registers before any module, whichever modules are built.
    core::registerCoreWindows();
#ifdef RUVAZUR_HAS_company
    company::registerWindows();
#endif
#ifdef RUVAZUR_HAS_vehicles
    vehicles::registerWindows();
#endif
#ifdef RUVAZUR_HAS_articles
    articles::registerWindows();
#endif
#ifdef RUVAZUR_HAS_efactura
    efactura::registerWindows();
#endif
#ifdef RUVAZUR_HAS_service
    service::registerWindows();
#endif
#ifdef RUVAZUR_HAS_partners
    partners::registerWindows();
#endif
#ifdef RUVAZUR_HAS_registry
    registry::registerWindows();
#endif
}

} // namespace program
