// matchain: works out an order in which to multiply a chain of nine matrices. Arguments are
// ignored.
#include "solver/flow.h"

int main() { matchain::RunProgram(); }
