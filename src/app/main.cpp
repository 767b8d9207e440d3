#include "core/startup/Startup.h"

#include <QApplication>

#ifdef RUVAZUR_HAS_company
#include "company/Windows.h"
#endif
#ifdef RUVAZUR_HAS_vehicles
#include "vehicles/Windows.h"
#endif
#ifdef RUVAZUR_HAS_articles
#include "articles/Windows.h"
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

// Each business module registers its windows by name; the menu and the pickers open them
// through the window registry.
static void registerWindows() {
#ifdef RUVAZUR_HAS_company
    company::registerWindows();
#endif
#ifdef RUVAZUR_HAS_vehicles
    vehicles::registerWindows();
#endif
#ifdef RUVAZUR_HAS_articles
    articles::registerWindows();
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

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ruvazur Uvar");
    QApplication::setQuitOnLastWindowClosed(false);
    return core::runProgram(app, registerWindows);
}
