#pragma once

namespace hvx {

// Starts the program: settings, language, a new project, the two windows.
// Returns the exit code of the event loop.
int runProgram(int argc, char** argv);

}  // namespace hvx
