// The values of one search, from what a front end asks for to what the run
// takes:
//
//   CSearchRequest    what the user asked for: the keyword as typed, the
//                     method, the file types, the area, the file conditions
//                     and the options of this run only;
//   CSearchSession::Confirm(request) gives either
//   CConfirmedSearch  the compiled keyword (immutable, shareable) and the
//                     plan of the run, or
//   CSearchError      why the request cannot be searched, with what a
//                     message box needs.
//
// None of them refers to the program's settings: the front end fills the
// request from its own controls or command line, and after a confirmed
// search it updates the histories and stored choices it owns itself.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <variant>

#include "engine/key_expression.h"
#include "engine/metachar_table.h"
#include "engine/search_method.h"
#include "search/find_run.h"
#include "text/dstring.h"

struct CSearchRequest {
    CDString keyword;          // as typed; empty lists the files only
    bool expression = false;   // the keyword is an expression, else one literal string
    CMethodAttributes method;  // the matching options
    CDString types;            // ';'-separated patterns as typed; empty is "*.*"
    CDString area;             // a directory ending in '/'; ignored when narrowing
    bool narrowing = false;    // search the files of the current results instead of an area
    bool subDirs = true;
    bool archives = true;
    std::uint32_t kindMask = 0;  // file kinds (finder.h bits)
    std::time_t dateFrom = 0;    // last-write range; 0 = no bound
    std::time_t dateTo = 0;
    // Options of this run only; unset ones come from the settings.
    std::optional<std::uint32_t> maxLines;
    std::optional<std::uint32_t> readSize;  // bytes
    std::optional<int> threads;
    std::optional<CDString> workDir;  // keeps the text of documents (CP932)
    // The encoding files are read in, as the setting iFileEncoding holds
    // it: 0 each file's own (detected), 1-6 one encoding for all.
    std::optional<int> fileEncoding;
};

// Everything one run takes.
struct CSearchPlan {
    CFindRunCondition condition;
    CFindRunSettings settings;
    CMethodAttributes method;    // the matching options
    bool expression = false;     // the keyword is the compiled expression
    std::uint32_t readSize = 0;  // read buffer in bytes
};

// A keyword compiled as an expression, with the metacharacters it was
// compiled with. Never changed once made: every run scans with a copy of
// its states.
struct CCompiledKeyword {
    CKeyExpression expression;
    CMetaCharTable meta;
};

class CConfirmedSearch {
public:
    CConfirmedSearch(CSearchPlan plan, std::shared_ptr<const CCompiledKeyword> keyword)
        : m_plan(std::move(plan)), m_keyword(std::move(keyword)) {}

    const CSearchPlan& Plan() const { return m_plan; }
    // The compiled expression; null for a literal keyword and for none.
    const CCompiledKeyword* Keyword() const { return m_keyword.get(); }

private:
    CSearchPlan m_plan;
    std::shared_ptr<const CCompiledKeyword> m_keyword;
};

struct CSearchError {
    enum class EKind {
        kKeywordTooLong,  // more than CFindCondition::kMaxKeywordChars characters
        kSyntaxError,     // the expression's words or operators are not valid
        kEntryError,      // an entry reference names no entry or expands without end
    };

    EKind kind = EKind::kSyntaxError;
    int offset = -1;         // where the failing word starts in the keyword (bytes); -1 none
    CDString word;           // the word or the text that failed; empty when too long
    unsigned messageId = 0;  // the string for the box (613, 656); 0 for a keyword too long
};

// What Confirm gives: a confirmed search or the error.
class CConfirmResult {
public:
    CConfirmResult(CConfirmedSearch search) : m_value(std::move(search)) {}
    CConfirmResult(CSearchError error) : m_value(std::move(error)) {}

    bool Ok() const { return std::holds_alternative<CConfirmedSearch>(m_value); }
    const CConfirmedSearch& Search() const { return std::get<CConfirmedSearch>(m_value); }
    const CSearchError& Error() const { return std::get<CSearchError>(m_value); }

private:
    std::variant<CConfirmedSearch, CSearchError> m_value;
};
