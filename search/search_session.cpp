/*
 * Turns a request into a confirmed search and then carries it out on the caller's thread. Confirm
 * only computes values; Prepare raises the shell's searching flag, copies the confirmed search
 * into the session and sets up the run; Run uses up that preparation, builds a matcher if there is
 * a keyword, and lowers the flag. A new run therefore needs a new successful Prepare. The matcher
 * reads the keyword held in m_search, so it has to be dropped before m_search is replaced.
 */
#include "search/search_session.h"

#include "engine/key_matcher_options.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/dir_helpers.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/find_condition.h"
#include "settings/options.h"

void StartArchiveManager(CDArchiveManager& archives, const COptions& options, const CDString& workDir) {
    // The hook keeps a reference and reads the setting at each call, while the member limit below
    // is worked out once: a later change of iFTMaxMember needs another call of this function.
    archives.Hooks().typeFlag = [&options](int type) { return options.IsArcTypeEnabled(type) != 0; };
    archives.Hooks().limits.nMaxMember = static_cast<std::uint64_t>(options.iFTMaxMember) * kMegabyte;
    archives.CreateHandlers(workDir.c_str());
}

CSearchSession::CSearchSession(CSearchShell& shell, CListEntryStore& store, const CSearchEnvironment& environment)
    : m_shell(shell), m_store(store), m_env(environment), m_run(shell, store) {
    // The shell keeps this pointer and the session does not take it back, so the store must
    // outlive the last message the shell logs.
    m_shell.SetLog(&m_store.Log());
    m_run.SetArchiveManager(m_env.archives);
}

CSearchSession::~CSearchSession() = default;

namespace {

CSearchError CompileError(const KeyCompileResult& result) {
    CSearchError error;
    // Every failure other than the entry one counts as a syntax error; messageId still carries the
    // exact id.
    error.kind = result.m_nMessageId == KeyCompileResult::kEntryError ? CSearchError::EKind::kEntryError
                                                                      : CSearchError::EKind::kSyntaxError;
    error.offset = result.m_nOffset;
    error.word = result.m_strDetail;
    error.messageId = result.m_nMessageId;
    return error;
}

// The run as the request and the live settings give it.
CSearchPlan PlanOf(const CSearchRequest& request, const COptions& options) {
    CSearchPlan plan;
    CFindRunCondition& run = plan.condition;
    run.m_strKeyword = request.keyword;
    // Empty types become "*.*". The patterns go through LowerCaseName, unlike the area below.
    const std::string_view types = request.types.IsEmpty() ? std::string_view("*.*") : request.types.View();
    run.m_typeList = CDString(std::string_view(LowerCaseName(types)));
    // Paths reach files on a case-sensitive file system: the area keeps its
    // case. Without an area the files of the current results are searched.
    run.m_area = request.narrowing ? CDString() : request.area;
    run.fSubDir = request.subDirs;
    run.fArc = request.archives;
    run.m_nKindMask = request.kindMask;
    run.m_dateFrom = request.dateFrom;
    run.m_dateTo = request.dateTo;
    // Derived from the area, not from request.narrowing: a request with an empty area also
    // narrows, and Prepare then skips its directory check.
    run.m_fNarrow = run.m_area.IsEmpty();

    // A value set in the request wins even when it is 0; only an unset one falls back to the
    // settings.
    plan.settings.iMaxLines = request.maxLines.value_or(static_cast<std::uint32_t>(options.iMaxLines));
    plan.settings.fNoErrDsp = options.fNoErrDsp != 0;
    plan.settings.fSound = options.fSound != 0;
    plan.settings.optFTRemain = options.optFTRemain;
    plan.settings.threads = request.threads.value_or(options.iThreads);
    plan.settings.documentWorkDir = request.workDir.value_or(options.strFTWorkPath);
    // Megabytes to bytes, widened before the shift: 64 gives 67108864.
    plan.settings.documentCacheLimit = static_cast<std::uint64_t>(options.iDocCacheMb) << 20;
    // The setting counts from 1 and the enumeration from 0, so 1 becomes value 0 and 6 becomes 5.
    // A 0 leaves fileEncoding at its default, and a 0 in the request overrides a stored 3.
    if (const int encoding = request.fileEncoding.value_or(options.iFileEncoding); encoding > 0) {
        plan.settings.fileEncoding = static_cast<text::EJapaneseEncoding>(encoding - 1);
    }

    plan.method = request.method;
    plan.expression = request.expression;
    plan.readSize = request.readSize.value_or(static_cast<std::uint32_t>(options.iReadSize));
    return plan;
}

}  // namespace

CConfirmResult ConfirmSearch(const CSearchRequest& request, const COptions& options, const CKeywordRegistry& registry) {
    // Counted in characters, not bytes; a keyword of exactly the maximum length passes.
    if (request.keyword.CharCount() > CFindCondition::kMaxKeywordChars) {
        return CSearchError{CSearchError::EKind::kKeywordTooLong, -1, CDString(), 0};
    }
    std::shared_ptr<CCompiledKeyword> keyword;
    // A literal or empty keyword leaves the pointer null.
    if (request.expression && !request.keyword.IsEmpty()) {
        keyword = std::make_shared<CCompiledKeyword>();
        // The table is copied first and the expression compiled with that copy, so a later change
        // of the settings cannot part the expression from the signs it was compiled with.
        keyword->meta = options.metaChars;
        const KeyCompileResult result = keyword->expression.Compile(request.keyword.View(), keyword->meta, &registry);
        if (!result.Ok()) {
            return CompileError(result);
        }
    }
    return CConfirmedSearch(PlanOf(request, options), std::move(keyword));
}

CConfirmResult CSearchSession::Confirm(const CSearchRequest& request) const {
    return ConfirmSearch(request, m_env.options, m_env.registry);
}

bool CSearchSession::Prepare(const CConfirmedSearch& search) {
    if (m_running) {
        return false;  // asked from inside the running search's event pump
    }
    // An earlier preparation is given up here, even if this call then fails.
    m_prepared = false;
    // Each failing exit below has to lower the flag again.
    m_shell.StartSearch();
    const CFindRunCondition& condition = search.Plan().condition;
    if (!condition.m_fNarrow && !DirExists(condition.m_area)) {
        m_shell.StopSearch();
        m_shell.ShowMessage(kMsgAreaMissing, kMbIconInformation, false, true, false);
        return false;
    }
    // The last run's matcher reads the keyword of the last search: both go.
    m_matcher.reset();
    // The session holds its own copy of the plan and shares the compiled keyword, so what the
    // matcher reads stays alive until the next Prepare.
    m_search.emplace(search);
    if (!m_run.Setup(m_search->Plan().condition, m_search->Plan().settings)) {
        m_shell.StopSearch();
        return false;
    }
    m_prepared = true;
    return true;
}

bool CSearchSession::IsPending() const { return m_prepared && m_shell.IsSearching(); }

CSearchSummary CSearchSession::Run() {
    if (!IsPending()) {
        // The counts still come from the store, so a kNotRun summary shows whatever results it
        // holds now.
        m_prepared = false;
        return Summary(ESearchEnd::kNotRun);
    }
    // Cleared before the walk: an event handler that asks IsPending or calls Run during Execute
    // finds nothing waiting, and m_running makes Prepare refuse.
    m_prepared = false;
    m_running = true;
    const ESearchEnd end = Execute();
    m_running = false;
    m_shell.StopSearch();
    return Summary(end);
}

ESearchEnd CSearchSession::Execute() {
    const CSearchPlan& plan = m_search->Plan();
    const CFindRunCondition& condition = plan.condition;
    if (condition.NoKeyword()) {
        return m_run.Run(nullptr, 0, 0) ? ESearchEnd::kFinished : ESearchEnd::kStopped;
    }
    // The matcher of the previous run goes first; this one stays until the next.
    m_matcher.reset();
    // Null for a literal keyword; the matcher then gets neither expression nor table.
    const CCompiledKeyword* keyword = plan.expression ? m_search->Keyword() : nullptr;
    m_matcher =
        std::make_unique<CKeyMatcher>(MatchOptionsFrom(plan.method), condition.m_strKeyword.View(),
                                      keyword ? &keyword->expression : nullptr, keyword ? &keyword->meta : nullptr);
    // On failure m_run.Run is not reached, and the caller, Run, lowers the searching flag.
    if (!m_matcher->Build()) {
        m_shell.ShowMessage(kMsgNoMatcher, kMbIconInformation, false, true, false);
        return ESearchEnd::kNotRun;
    }
    return m_run.Run(m_matcher.get(), plan.readSize, 1) ? ESearchEnd::kFinished : ESearchEnd::kStopped;
}

CSearchSummary CSearchSession::Summary(ESearchEnd end) const {
    CSearchSummary summary;
    summary.end = end;
    summary.paths = m_store.Paths();
    summary.files = m_store.Files();
    summary.lines = m_store.Lines();
    summary.filesSearched = m_store.FilesSearched();
    return summary;
}
