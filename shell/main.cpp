// SPULWERK: the catalogue program.
#include "shell/app.h"

int main(int argc, char** argv) { return shell::runSpulwerk(argc, argv); }
