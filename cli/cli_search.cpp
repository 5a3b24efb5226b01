#include "cli_search.h"

#include <cstdio>
#include <memory>

#include "cli_terminal.h"
#include "engine/key_matcher.h"
#include "fileaccess/archive_manager.h"
#include "keep_actions.h"
#include "results/list_entry_store.h"
#include "results/list_entry_view.h"
#include "search/find_run.h"
#include "engine/key_matcher_options.h"
#include "search/search_shell.h"

namespace {

constexpr unsigned kMsgOutOfMemory = 631;  // "メモリ不足で、アクションを実行できませんでした。..."

CFindRunCondition RunCondition(const CFindCondition& condition, const CliRequest& request) {
    CFindRunCondition run;
    run.m_strKeyword = condition.m_strKeyword;
    run.m_typeList = condition.m_typeList.Text();
    run.m_area = condition.m_area.GetPath();
    run.fSubDir = condition.fSubDir != 0;
    run.fArc = condition.fArc != 0;
    run.m_nKindMask = request.kindMask;
    run.m_dateFrom = request.dateFrom;
    run.m_dateTo = request.dateTo;
    run.m_fNarrow = run.m_area.IsEmpty();
    return run;
}

CFindRunSettings RunSettings(const COptions& options, const CliOptions& cli) {
    CFindRunSettings settings;
    settings.iMaxLines = cli.maxLines.value_or(static_cast<unsigned>(options.iMaxLines));
    settings.fNoErrDsp = options.fNoErrDsp != 0;
    settings.optFTRemain = options.optFTRemain;
    return settings;
}

}  // namespace

int RunCliSearch(const CliOptions& options, CCliSettings& settings, CliRequest& request,
                 const KeepOptions& keep) {
    const CFindCondition& condition = settings.m_condition;
    CCliShellUi ui(options.encoding);
    CSearchShell shell(ui);
    ui.SetShell(shell);
    CNullListEntryView view;
    CListEntryStore store(view, shell);
    shell.SetLog(&store.Log());
    // Declared before the run, so it goes after it: at the end of the
    // search it removes every extraction folder it made.
    CDArchiveManager archives;
    const COptions& live = settings.m_options;
    archives.Hooks().typeFlag = [&live](int type) { return live.IsArcTypeEnabled(type) != 0; };
    archives.Hooks().limits.nMaxMember = static_cast<std::uint64_t>(live.iFTMaxMember) * kMegabyte;
    archives.CreateHandlers(request.workDir.c_str());
    CFindRun run(shell, store);
    run.SetArchiveManager(&archives);

    if (keep.narrow && !LoadNarrowEntries(keep, store)) {
        return kExitError;
    }
    shell.StartSearch();
    if (!run.Setup(RunCondition(condition, request), RunSettings(settings.m_options, options))) {
        return kExitError;
    }
    std::unique_ptr<CKeyMatcher> matcher;
    int result = 0;
    if (condition.m_fNoKeyword) {
        result = run.Run(nullptr, 0, 0);
    } else {
        const bool meta = condition.fMetaChars != 0;
        matcher = std::make_unique<CKeyMatcher>(MatchOptionsFrom(request.method), condition.m_strKeyword.View(),
                                                meta ? request.expression.get() : nullptr,
                                                meta ? &settings.m_options.metaChars : nullptr);
        if (!matcher->Build()) {
            shell.ShowMessage(kMsgOutOfMemory, kMbIconInformation, false, true, false);
            return kExitError;
        }
        const std::uint32_t readSize =
            options.readSizeKb ? *options.readSizeKb * 1024u : static_cast<std::uint32_t>(settings.m_options.iReadSize);
        result = run.Run(matcher.get(), readSize, 1);
    }
    shell.StopSearch();

    const bool written = WriteKeepOutput(keep, options, settings.m_options, store, condition);
    WriteTerminalText(stderr, store.Log().Text().View(), options.encoding);
    if (!written) {
        return kExitError;
    }

    if (!result && InterruptRequested()) {
        return kExitInterrupted;
    }
    return store.Entries().GetCount() > 0 ? kExitListed : kExitNothing;
}
