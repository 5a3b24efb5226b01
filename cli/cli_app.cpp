#include "cli_app.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_request.h"
#include "cli_search.h"
#include "cli_settings.h"
#include "cli_terminal.h"

namespace {

constexpr const char* kVersionText = "pelmor-cli 0.1.0\n";

int Fail(const std::string& message) {
    std::fprintf(stderr, "pelmor-cli: %s\n", message.c_str());
    return kExitError;
}

}  // namespace

int RunCli(int argc, char** argv) {
    CliOptions options;
    std::string error;
    if (!ParseCliOptions(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        return Fail(error + "\nTry 'pelmor-cli --help'.");
    }
    if (options.help) {
        std::fputs(CliUsageText(), stdout);
        return kExitListed;
    }
    if (options.version) {
        std::fputs(kVersionText, stdout);
        return kExitListed;
    }
    InstallInterruptHandler();

    CCliSettings settings;
    if (!settings.Load(options.profile.value_or(""), error)) {
        return Fail(error);
    }
    CliRequest request;
    int status = kExitError;
    if (PrepareRequest(options, settings, request, error)) {
        status = RunCliSearch(options, settings, request);
    } else {
        Fail(error);
    }
    if (!settings.Save()) {
        Fail("cannot write the settings file");
    }
    return status;
}
