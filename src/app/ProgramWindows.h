#pragma once

namespace program {

// Registers every window of the program in the window registry under its class name: the
// core's own, then those of each business module that is built. The program does this at
// start-up; tests do the same, so that each window finds the pickers the program gives it.
void registerWindows();

} // namespace program
