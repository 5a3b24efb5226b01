#include "cli_app.h"

#include <cstdio>
#include <string>
#include <vector>

#include "cli_options.h"
#include "cli_request.h"
#include "cli_search.h"
#include "cli_settings.h"
#include "cli_terminal.h"
#include "keep_actions.h"
#include "keep_options.h"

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
    std::vector<std::string> args(argv + 1, argv + argc);
    KeepOptions keep;
    if (!ExtractKeepOptions(args, keep, error) || !ParseCliOptions(args, options, error, keep.Positionals())) {
        return Fail(error + "\nTry 'pelmor-cli --help'.");
    }
    if (options.help) {
        std::fputs(CliUsageText(), stdout);
        std::fputs(KeepUsageText(), stdout);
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
    if (keep.show) {
        status = RunKeepShow(keep, options, settings.m_options);
    } else if (PrepareRequest(options, settings, request, error, keep.narrow.has_value())) {
        status = RunCliSearch(options, settings, request, keep);
    } else {
        Fail(error);
    }
    if (!settings.Save()) {
        Fail("cannot write the settings file");
    }
    return status;
}
