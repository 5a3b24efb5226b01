// pelmor-cli: full-text search of CP932 documents from the command line.
#include "cli_app.h"
#include "platform/local_time.h"

int main(int argc, char** argv) {
    platform::KeepSystemTimeZone();
    return RunCli(argc, argv);
}
