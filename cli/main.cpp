// pelmor-cli: full-text search of CP932 documents from the command line.
#include "cli_app.h"
#include "platform/local_time.h"
#include "platform/memory_arenas.h"

int main(int argc, char** argv) {
    platform::KeepSystemTimeZone();
    // The scanning threads' hit records are freed on the thread that prints
    // them: with an arena per thread each would keep its own high-water mark.
    platform::ShareMemoryArenas();
    return RunCli(argc, argv);
}
