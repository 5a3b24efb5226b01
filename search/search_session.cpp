#include "search/search_session.h"

#include "engine/key_matcher_options.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/dir_helpers.h"
#include "fileaccess/file_kind_flags.h"
#include "results/list_entry_store.h"
#include "search/search_shell.h"
#include "settings/options.h"

void StartArchiveManager(CDArchiveManager& archives, const COptions& options, const CDString& workDir) {
    archives.Hooks().typeFlag = [&options](int type) { return options.IsArcTypeEnabled(type) != 0; };
    archives.Hooks().limits.nMaxMember = static_cast<std::uint64_t>(options.iFTMaxMember) * kMegabyte;
    archives.CreateHandlers(workDir.c_str());
}

CSearchSession::CSearchSession(CSearchShell& shell, CListEntryStore& store,
                               const CSearchEnvironment& environment)
    : m_shell(shell), m_store(store), m_env(environment), m_run(shell, store) {
    m_shell.SetLog(&m_store.Log());
    m_run.SetArchiveManager(m_env.archives);
}

CSearchSession::~CSearchSession() = default;

CFindCondition::ConfirmResult CSearchSession::Confirm(KeyCompileResult& failure) {
    failure = KeyCompileResult();
    return m_env.condition.Confirm([this, &failure](const CDString& keyword) {
        failure = m_env.expression.Compile(keyword.View(), m_env.options.metaChars, &m_env.registry);
        return failure.Ok();
    });
}

CSearchPlan CSearchSession::Plan() {
    CFindCondition& condition = m_env.condition;
    const COptions& options = m_env.options;
    CSearchPlan plan;
    CFindRunCondition& run = plan.condition;
    run.m_strKeyword = condition.m_strKeyword;
    run.m_typeList = condition.m_typeList.Text();
    run.m_area = condition.m_area.GetPath();
    run.fSubDir = condition.fSubDir != 0;
    run.fArc = condition.fArc != 0;
    run.m_nKindMask = m_env.kinds.GetKindMask();
    run.m_dateFrom = condition.m_dates.GetDateFrom();
    run.m_dateTo = condition.m_dates.GetDateTo();
    run.m_fNarrow = run.m_area.IsEmpty();

    plan.settings.iMaxLines = static_cast<std::uint32_t>(options.iMaxLines);
    plan.settings.fNoErrDsp = options.fNoErrDsp != 0;
    plan.settings.fSound = options.fSound != 0;
    plan.settings.optFTRemain = options.optFTRemain;
    plan.settings.threads = options.iThreads;
    if (options.iFileEncoding > 0) {
        plan.settings.fileEncoding = static_cast<text::EJapaneseEncoding>(options.iFileEncoding - 1);
    }

    plan.method = condition.m_methodEnt.GetAttributes();
    plan.expression = condition.fMetaChars != 0;
    plan.readSize = static_cast<std::uint32_t>(options.iReadSize);
    return plan;
}

bool CSearchSession::Prepare() { return Prepare(Plan()); }

bool CSearchSession::Prepare(const CSearchPlan& plan) {
    if (m_running) {
        return false;  // asked from inside the running search's event pump
    }
    m_prepared = false;
    m_shell.StartSearch();
    const CFindRunCondition& condition = plan.condition;
    if (!condition.m_fNarrow && !DirExists(condition.m_area)) {
        m_shell.StopSearch();
        m_shell.ShowMessage(kMsgAreaMissing, kMbIconInformation, false, true, false);
        return false;
    }
    m_plan = plan;
    if (!m_run.Setup(m_plan.condition, m_plan.settings)) {
        m_shell.StopSearch();
        return false;
    }
    m_prepared = true;
    return true;
}

bool CSearchSession::IsPending() const { return m_prepared && m_shell.IsSearching(); }

CSearchSummary CSearchSession::Run() {
    if (!IsPending()) {
        m_prepared = false;
        return Summary(ESearchEnd::kNotRun);
    }
    m_prepared = false;
    m_running = true;
    const ESearchEnd end = Execute();
    m_running = false;
    m_shell.StopSearch();
    return Summary(end);
}

ESearchEnd CSearchSession::Execute() {
    const CFindRunCondition& condition = m_plan.condition;
    if (condition.NoKeyword()) {
        return m_run.Run(nullptr, 0, 0) ? ESearchEnd::kFinished : ESearchEnd::kStopped;
    }
    // The matcher of the previous run goes first; this one stays until the next.
    m_matcher.reset();
    const bool expression = m_plan.expression;
    m_matcher = std::make_unique<CKeyMatcher>(MatchOptionsFrom(m_plan.method), condition.m_strKeyword.View(),
                                              expression ? &m_env.expression : nullptr,
                                              expression ? &m_env.options.metaChars : nullptr);
    if (!m_matcher->Build()) {
        m_shell.ShowMessage(kMsgNoMatcher, kMbIconInformation, false, true, false);
        return ESearchEnd::kNotRun;
    }
    return m_run.Run(m_matcher.get(), m_plan.readSize, 1) ? ESearchEnd::kFinished : ESearchEnd::kStopped;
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
