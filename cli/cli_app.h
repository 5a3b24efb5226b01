// pelmor-cli's whole program: options, settings, the search, the output
// and the exit status.
#pragma once

int RunCli(int argc, char** argv);
