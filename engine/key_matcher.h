// CKeyMatcher: the scanner of a search run.
//
// Built once per run from the keyword and the search method's options, it
// scans one open file at a time:
//  - single-string mode (the metacharacter flag off, or an expression that
//    is one plain string): every byte of the keyword is literal, spaces
//    included; every hit is listed at once, the path and file entries with
//    the first;
//  - expression mode: every string of every keyword of the compiled
//    expression is tried at every candidate end (engine/expression_match.h
//    gives the order); hits are listed pending and the expression decides
//    at the end of the file whether they stay.
//
// Candidates are found with a skip table (engine/key_matcher_skip.h), for
// an expression that is one wildcard string within the windows after one of
// its literal segments (engine/key_matcher_wildcard.h), and the strings are
// compared backwards from them (engine/key_matcher_compare.h).
// A match must
//  - with Japanese text, start on a character boundary: a keyword byte must
//    not be found in the trail byte of a double-byte character (the "A" in
//    ア, 0x83 0x41, or the "\" in 表, 0x95 0x5C);
//  - with word search, start and end at word boundaries (engine/key_matcher_word.h).
// A match failing these counts as a mismatch at its first byte. In
// expression mode the word boundaries belong to the keyword's match: the
// end is tested for a string that ends at the candidate end, the start for
// the string that completes its keyword.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/find_matcher.h"
#include "engine/key_matcher_compare.h"
#include "engine/key_matcher_options.h"
#include "engine/key_matcher_rare.h"
#include "engine/key_matcher_skip.h"
#include "engine/key_matcher_wildcard.h"

class CKeyExpression;
class CMetaCharTable;
class CExpressionMatch;
struct KeyPreparedForm;

class CKeyMatcher : public CFindMatcher {
public:
    // `keyword` is the text as typed. With the metacharacter flag on,
    // `expression` is the keyword as compiled successfully from that text
    // and `meta` the metacharacter table; with it off both are null.
    // Neither is owned; both must outlive the matcher. The matcher scans
    // with a copy of the expression (its states, marks and prepared
    // strings), so `expression` itself is never changed.
    CKeyMatcher(const KeyMatchOptions& options, std::string_view keyword, const CKeyExpression* expression,
                const CMetaCharTable* meta);
    ~CKeyMatcher() override;

    bool Build() override;
    bool PrepareString(CKeyString& string, bool metaRules) override;
    int ScanFile(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) override;
    // Built from the same keyword and compiled expression, which no scan
    // changes; the states of the file being scanned are its own.
    std::unique_ptr<CFindMatcher> ForAnotherThread() const override;

    bool IsExpressionMode() const { return m_expressionMode; }
    bool IsWordSearch() const { return m_options.wordSearch; }

private:
    friend class CExpressionScan;  // the per-file scan of expression mode
    enum class Verdict { kAccept, kReject };

    bool BuildStrings();
    bool AnyKanaLetter(const std::vector<CKeyString*>& strings, bool metaRules) const;
    bool SwitchToSingleString();
    int ScanSingle(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink);
    std::ptrdiff_t ScanBlockBySkip(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t t, bool& listed);
    std::ptrdiff_t ScanBlockByRareByte(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t t, bool& listed);
    std::ptrdiff_t ExamineSingle(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t end, bool& listed);
    int ScanExpression(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink);
    // Expression mode: the next place from t at which a match may end.
    std::ptrdiff_t NextCandidate(CScanBuffer& buffer, std::ptrdiff_t t);
    // Boundary tests of a match from `first` to `last`: the character
    // boundary always, the word boundaries at the start and at the end
    // where asked.
    Verdict CheckBoundaries(CScanBuffer& buffer, std::ptrdiff_t first, std::ptrdiff_t last, bool wordStart = true,
                            bool wordEnd = true) const;
    // With word search a candidate at the very end of a full block waits
    // for the next block, which shows the byte after it.
    bool WaitsForNextBlock(const CScanBuffer& buffer, std::ptrdiff_t candidate) const;

    KeyMatchOptions m_options;
    std::string m_keyword;
    const CKeyExpression* m_compiled;
    std::unique_ptr<CKeyExpression> m_expression;  // the scan's copy of m_compiled
    const CMetaCharTable* m_meta;
    bool m_expressionMode;
    std::unique_ptr<CKeyString> m_single;  // the single string when the flag is off
    const KeyPreparedForm* m_singleForm = nullptr;
    std::unique_ptr<CKeyComparer> m_comparer;
    std::unique_ptr<CExpressionMatch> m_match;
    SkipTable m_skip{};
    RareBytePlan m_rare;  // single-string mode only
    // Expression mode: each string's probes, empty when the skip table
    // finds the candidates (engine/expression_probes.h).
    std::vector<RareBytePlan> m_probes;
    // Expression mode, when the expression is one wildcard string.
    std::unique_ptr<CWildcardCandidates> m_wildcard;
};
