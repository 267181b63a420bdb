// Entry point: the command line when the first argument names a command, else the desktop program.
#include "app/entry.h"

int main(int argc, char** argv) { return varnel::RunProgram(argc, argv); }
