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
bool ReadWorkDir(const CliOptions& options, const COptions& settings, CDString& workDir, std::string& error) {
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
bool ReadDate(const std::string& text, DateBoundKind kind, std::time_t& bound, std::string& error) {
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

bool ChooseMethod(const CliOptions& options, const CSearchMethodList& methods, CMethodAttributes& method,
                  std::string& error) {
    int index = methods.GetSelected();
    if (options.method) {
        CDString name;
        if (!ToCp932(*options.method, "method", name, error)) {
            return false;
        }
        index = -1;
        for (int i = 0; i < methods.GetCount(); ++i) {
            if (methods.GetNames()[static_cast<size_t>(i)] == name) {
                index = i;
                break;
            }
        }
        if (index < 0) {
            error =
                "no search method entry is named \"" + *options.method + "\"; the entries are: " + MethodNames(methods);
            return false;
        }
    }
    method = methods.AttributesOf(index);
    if (options.methodAttrs) {
        if (options.methodAttrs->size() < CMethodAttributes::kMinTextLength) {
            error = "--method-attrs needs at least 9 characters (text type and eight flags)";
            return false;
        }
        CDString attrs;
        if (!ToCp932(*options.methodAttrs, "method attributes", attrs, error)) {
            return false;
        }
        CMethodAttributes::Parse(attrs.View(), method);
    }
    return true;
}

// The one-run options.
void TakeRunOptions(const CliOptions& options, CSearchRequest& request) {
    // The window's list limit (iMaxLines) is not the command line's: every
    // hit is listed unless --max-lines asks for a limit.
    request.maxLines = options.maxLines.value_or(std::numeric_limits<std::uint32_t>::max());
    if (options.readSizeKb) {
        request.readSize = *options.readSizeKb * 1024u;
    }
    if (options.threads) {
        request.threads = static_cast<int>(*options.threads);
    }
    if (options.fileEncoding) {
        const std::optional<text::EJapaneseEncoding> encoding = text::EncodingFromName(*options.fileEncoding);
        request.fileEncoding = encoding ? static_cast<int>(*encoding) + 1 : 0;  // "auto": 0
    }
}

}  // namespace

// The compiler's message for a keyword that is not a valid expression,
// after what failed: the word the compiler names, or the whole (expanded)
// expression when its words do not fit together. Words never hold
// blanks, so a detail with one is the whole expression.
std::string SearchErrorText(const CSearchError& error) {
    if (error.kind == CSearchError::EKind::kKeywordTooLong) {
        return "the keyword is longer than 255 characters";
    }
    CDString message;
    message.LoadString(error.messageId);
    const std::string detail = platform::Cp932ToUtf8Lossy(error.word.View());
    std::string what;
    if (error.kind == CSearchError::EKind::kEntryError) {
        what = "invalid expression \"" + detail + "\": an entry reference names no entry or expands without end";
    } else if (detail.find_first_of(" \t") != std::string::npos || detail.find("\u3000") != std::string::npos) {
        what = "invalid expression \"" + detail + "\": its operators and brackets do not fit together";
    } else {
        what = "invalid expression: the word \"" + detail + "\" is not valid";
    }
    return what + " (" + platform::Cp932ToUtf8Lossy(message.View()) + ")";
}

bool ReadRequest(const CliOptions& options, const CProgramSettings& settings, CliRequest& request, std::string& error,
                 bool narrowing) {
    const CFindCondition& condition = settings.m_condition;
    CSearchRequest& search = request.search;
    if (!ToCp932(options.keyword, "keyword", search.keyword, error) ||
        !ToCp932(options.type.value_or("*.*"), "file type", search.types, error) ||
        (!narrowing && !ReadDirectory(options.area, "area", search.area, error)) ||
        !ReadWorkDir(options, settings.m_options, request.workDir, error)) {
        return false;
    }
    if ((options.dateFrom && !ReadDate(*options.dateFrom, DateBoundKind::kStart, search.dateFrom, error)) ||
        (options.dateTo && !ReadDate(*options.dateTo, DateBoundKind::kEnd, search.dateTo, error))) {
        return false;
    }
    search.kindMask = options.kinds.value_or(settings.m_kinds.GetKindMask());
    if (!ChooseMethod(options, condition.m_methodEnt, search.method, error)) {
        return false;
    }
    search.narrowing = narrowing;
    search.subDirs = options.subDirs.value_or(condition.fSubDir != 0);
    search.archives = options.archives.value_or(condition.fArc != 0);
    search.expression = options.expression;
    TakeRunOptions(options, search);
    search.workDir = request.workDir;  // --work-dir keeps the document texts too
    return true;
}
