// pelmor-cli: full-text search of CP932 documents from the command line.
#include "cli_app.h"

int main(int argc, char** argv) { return RunCli(argc, argv); }
