/*
 * Passes the command line to runProgram, whose exit code ends the process.
 */
#include "app/Startup.h"

int main(int argc, char** argv) { return hvx::runProgram(argc, argv); }
