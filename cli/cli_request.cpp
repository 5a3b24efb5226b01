#include "cli_request.h"

#include <algorithm>
#include <limits>

#include "fileaccess/date_text.h"
#include "fileaccess/dir_helpers.h"
#include "platform/cp932.h"
#include "text/japanese_encoding.h"

namespace {

bool ToCp932(const std::string& utf8, const char* what, CDString& out, std::string& error) {
    std::string cp932;
    if (!platform::Utf8ToCp932(utf8, cp932)) {
        error = std::string(what) + " \"" + utf8 + "\" has characters without a CP932 form";
        return false;
    }
    out = CDString(std::string_view(cp932));
    return true;
}

// Drops empty and "." components ("a//./b" is "a/b"). ".." stays: through a
// symbolic link it need not mean the lexical parent. '/' and '.' are never
// trail bytes of CP932, so a byte split is safe.
CDString WithoutDotComponents(std::string_view path) {
    std::string out;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            out += '/';
            out += part;
        }
        start = end + 1;
    }
    out += '/';
    return CDString(std::string_view(out));
}

// An existing directory (the area, the work directory) as an absolute
// path ending in '/'.
bool ReadDirectory(const std::string& text, const char* what, CDString& area, std::string& error) {
    if (text.empty()) {
        error = std::string("the ") + what + " is empty";
        return false;
    }
    if (!ToCp932(text, what, area, error)) {
        return false;
    }
    if (area.View().front() != '/') {
        CDString absolute = GetCurDir();
        if (absolute.IsEmpty()) {
            error = "cannot read the current directory";
            return false;
        }
        if (absolute.View().back() != '/') {
            absolute += '/';
        }
        absolute += area;
        area = absolute;
    }
    area = WithoutDotComponents(area.View());
    if (!DirExists(area)) {
        error = std::string("the ") + what + " \"" + text + "\" does not exist or is not a directory";
        return false;
    }
    return true;
}

// The folder for extracted archive members: --work-dir for this run, else
// the setting (the private default folder when it is not set).
bool ReadWorkDir(const CliOptions& options, const COptions& settings, CDString& workDir,
                 std::string& error) {
    if (!options.workDir) {
        workDir = settings.strFTWorkPath;
        return true;
    }
    if (!ReadDirectory(*options.workDir, "work directory", workDir, error)) {
        return false;
    }
    if (workDir.GetLength() > 1) {
        workDir.DeleteLastChar();
    }
    return true;
}

// "YY/MM/DD" or "YY/MM/DD HH:MM": date and time texts of the file
// conditions dialog, split at the first blank.
bool ReadDate(const std::string& text, DateBoundKind kind, std::time_t& bound,
              std::string& error) {
    const size_t blank = text.find(' ');
    const std::string date = text.substr(0, blank);
    const std::string time = blank == std::string::npos ? "" : text.substr(blank + 1);
    if (date.empty() || !ReadDateBound(date, time, kind, bound)) {
        error = "\"" + text + "\" is not a date such as 26/12/15 or 26/12/15 09:30";
        return false;
    }
    return true;
}

// The names of the search method entries, quoted, in their order.
std::string MethodNames(const CSearchMethodList& methods) {
    std::string names;
    for (const CDString& name : methods.GetNames()) {
        names += names.empty() ? "\"" : ", \"";
        names += platform::Cp932ToUtf8Lossy(name.View());
        names += '"';
    }
    return names.empty() ? "(none)" : names;
}

bool ChooseMethod(const CliOptions& options, CFindCondition& condition, CliRequest& request,
                  std::string& error) {
    CSearchMethodList& methods = condition.m_methodEnt;
    condition.m_iMethod = methods.GetSelected();
    if (options.method) {
        CDString name;
        if (!ToCp932(*options.method, "method", name, error)) {
            return false;
        }
        condition.m_iMethod = -1;
        for (int i = 0; i < methods.GetCount(); ++i) {
            if (methods.GetNames()[static_cast<size_t>(i)] == name) {
                condition.m_iMethod = i;
                break;
            }
        }
        if (condition.m_iMethod < 0) {
            error = "no search method entry is named \"" + *options.method + "\"; the entries are: " +
                    MethodNames(methods);
            return false;
        }
    }
    methods.SetSelected(condition.m_iMethod);
    request.method = methods.GetAttributes();
    if (options.methodAttrs) {
        if (options.methodAttrs->size() < CMethodAttributes::kMinTextLength) {
            error = "--method-attrs needs at least 9 characters (text type and eight flags)";
            return false;
        }
        CDString attrs;
        if (!ToCp932(*options.methodAttrs, "method attributes", attrs, error)) {
            return false;
        }
        CMethodAttributes::Parse(attrs.View(), request.method);
    }
    return true;
}

// The compiler's message for a keyword that is not a valid expression,
// after what failed: the word the compiler names, or the whole (expanded)
// expression when its words do not fit together. Words never hold
// blanks, so a detail with one is the whole expression.
std::string CompileErrorText(const KeyCompileResult& result) {
    CDString message;
    message.LoadString(result.m_nMessageId);
    const std::string detail = platform::Cp932ToUtf8Lossy(result.m_strDetail.View());
    std::string what;
    if (result.m_nMessageId == KeyCompileResult::kEntryError) {
        what = "invalid expression \"" + detail + "\": an entry reference names no entry or expands without end";
    } else if (detail.find_first_of(" \t") != std::string::npos || detail.find("\u3000") != std::string::npos) {
        what = "invalid expression \"" + detail + "\": its operators and brackets do not fit together";
    } else {
        what = "invalid expression: the word \"" + detail + "\" is not valid";
    }
    return what + " (" + platform::Cp932ToUtf8Lossy(message.View()) + ")";
}

bool Confirm(CSearchSession& session, std::string& error) {
    KeyCompileResult failure;
    switch (session.Confirm(failure)) {
        case CFindCondition::ConfirmResult::kOk:
            return true;
        case CFindCondition::ConfirmResult::kKeywordTooLong:
            error = "the keyword is longer than 255 characters";
            return false;
        case CFindCondition::ConfirmResult::kCompileFailed:
            error = CompileErrorText(failure);
            return false;
    }
    return false;
}

}  // namespace

CDesktopChoicesKeeper::CDesktopChoicesKeeper(CFindCondition& condition)
    : m_condition(condition),
      m_fSubDir(condition.fSubDir),
      m_fArc(condition.fArc),
      m_fMetaChars(condition.fMetaChars),
      m_iMethod(condition.m_iMethod),
      m_selectedMethod(condition.m_methodEnt.GetSelected()) {}

CDesktopChoicesKeeper::~CDesktopChoicesKeeper() {
    m_condition.fSubDir = m_fSubDir;
    m_condition.fArc = m_fArc;
    m_condition.fMetaChars = m_fMetaChars;
    m_condition.m_iMethod = m_iMethod;
    m_condition.m_methodEnt.SetSelected(m_selectedMethod);
}

bool PrepareRequest(const CliOptions& options, CProgramSettings& settings, CSearchSession& session,
                    CliRequest& request, std::string& error, bool narrowing) {
    CFindCondition& condition = settings.m_condition;
    CDString keyword;
    CDString type;
    CDString area;
    if (!ToCp932(options.keyword, "keyword", keyword, error) ||
        !ToCp932(options.type.value_or("*.*"), "file type", type, error) ||
        !(narrowing ? (area = condition.PseudoAreaText(), true) : ReadDirectory(options.area, "area", area, error)) ||
        !ReadWorkDir(options, settings.m_options, request.workDir, error)) {
        return false;
    }
    if ((options.dateFrom && !ReadDate(*options.dateFrom, DateBoundKind::kStart, request.dateFrom, error)) ||
        (options.dateTo && !ReadDate(*options.dateTo, DateBoundKind::kEnd, request.dateTo, error))) {
        return false;
    }
    request.kindMask = options.kinds.value_or(settings.m_kinds.GetKindMask());
    if (!ChooseMethod(options, condition, request, error)) {
        return false;
    }
    condition.m_strKeyword = keyword;
    condition.m_strType = type;
    condition.m_strArea = area;
    condition.fSubDir = options.subDirs.value_or(condition.fSubDir != 0) ? 1 : 0;
    condition.fArc = options.archives.value_or(condition.fArc != 0) ? 1 : 0;
    condition.fMetaChars = options.expression ? 1 : 0;
    return Confirm(session, error);
}

void ApplyRequest(const CliOptions& options, const CliRequest& request, CSearchPlan& plan) {
    plan.condition.m_nKindMask = request.kindMask;
    plan.condition.m_dateFrom = request.dateFrom;
    plan.condition.m_dateTo = request.dateTo;
    plan.method = request.method;
    // The window's list limit (iMaxLines) is not the command line's: every
    // hit is listed unless --max-lines asks for a limit.
    plan.settings.iMaxLines = options.maxLines.value_or(std::numeric_limits<std::uint32_t>::max());
    if (options.readSizeKb) {
        plan.readSize = *options.readSizeKb * 1024u;
    }
    if (options.threads) {
        plan.settings.threads = static_cast<int>(*options.threads);
    }
    if (options.fileEncoding) {
        plan.settings.fileEncoding = text::EncodingFromName(*options.fileEncoding);  // none for "auto"
    }
}
