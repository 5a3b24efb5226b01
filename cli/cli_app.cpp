/*
 * Carries one run from the command line to the exit status. Options are parsed first, then the
 * stop signals and the output stream are set up; help and version end there, before any settings
 * are loaded. Otherwise the settings are loaded, the keep listing or the search runs, and the
 * settings are saved. Errors along the way are printed through Fail, and the statuses of completed
 * output pass through Finish.
 */
#include "cli_app.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli_options.h"
#include "cli_output.h"
#include "cli_search.h"
#include "cli_signals.h"
#include "cli_terminal.h"
#include "keep_actions.h"
#include "keep_options.h"
#include "settings/program_settings.h"

namespace {

constexpr const char* kVersionText = "pelmor-cli 0.1.0\n";

int Fail(const std::string& message) {
    PrintCliError(message);
    return kExitError;
}

// --profile: the settings folder for this run, taken as PELMOR_HOME.
bool UseProfileFolder(const std::string& folder, std::string& error) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(folder, ec);
    if (ec) {
        error = "cannot use the profile folder " + folder;
        return false;
    }
    // The last argument replaces a value already in the environment, so --profile wins over an
    // inherited PELMOR_HOME.
    setenv("PELMOR_HOME", absolute.c_str(), 1);
    return true;
}

// The status to exit with; a broken pipe ends the program by SIGPIPE.
int Finish(int status) {
    if (status == kExitBrokenPipe) {
        EndByBrokenPipe();
    }
    return status;
}

// The folder has to be set before Load runs. An empty --profile value is passed over, leaving the
// environment as it is.
bool LoadSettings(const CliOptions& options, CProgramSettings& settings, std::string& error) {
    if (options.profile && !options.profile->empty() && !UseProfileFolder(*options.profile, error)) {
        return false;
    }
    switch (settings.Load()) {
    case CProgramSettings::LoadResult::kOk:
        return true;
    case CProgramSettings::LoadResult::kNoProfileFolder:
        error = "cannot create the profile folder (set PELMOR_HOME or use --profile)";
        return false;
    case CProgramSettings::LoadResult::kUnreadable:
        error = "cannot read " + settings.SettingsPath().string();
        return false;
    }
    return false;
}

}  // namespace

int RunCli(int argc, char** argv) {
    CliOptions options;
    std::string error;
    std::vector<std::string> args(argv + 1, argv + argc);
    KeepOptions keep;
    // The order matters: ParseCliOptions is given the positionals that ExtractKeepOptions found,
    // and is not called if that step failed.
    if (!ExtractKeepOptions(args, keep, error) || !ParseCliOptions(args, options, error, keep.Positionals())) {
        return Fail(error + "\nTry 'pelmor-cli --help'.");
    }
    InstallStopSignals();
    COutputStream out(STDOUT_FILENO, options.encoding);
    if (options.help || options.version) {
        out.WriteText(options.help ? std::string(CliUsageText()) + KeepUsageText() : kVersionText);
        out.Flush();
        return Finish(FinalStatus(kExitListed, out));
    }

    CProgramSettings settings;
    if (!LoadSettings(options, settings, error)) {
        return Fail(error);
    }
    const int status = keep.show ? FinalStatus(RunKeepShow(keep, options, settings.m_options, out), out)
                                 : RunCliSearch(options, keep, settings, out);
    // A failed save is reported but leaves the status of the run unchanged. Saving comes before
    // Finish, which may end the process on a broken pipe.
    if (!settings.Save()) {
        Fail("cannot write the settings file");
    }
    return Finish(status);
}
