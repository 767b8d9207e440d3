/*
 * Creates the Qt application and passes it, with the program's window registration, to the core's
 * start-up.
 */
#include "ProgramWindows.h"
#include "core/startup/Startup.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Ruvazur Uvar");
    QApplication::setQuitOnLastWindowClosed(false);
    return core::runProgram(app, program::registerWindows);
}
