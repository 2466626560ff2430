// matchain: works out an order in which to multiply a chain of nine matrices. It answers --help
// and --version; any other arguments are ignored.
#include "program/flow.h"

int main(int argc, char** argv) { matchain::RunProgram(argc, argv); }
