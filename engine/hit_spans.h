// CHitSpanFinder: where the hits are in a text that the search listed, for
// painting them (the window's rows, the preview, the command line's colour).
//
// The spans come from the search's own scanner: the finder builds a
// CKeyMatcher from the same keyword, method and compiled expression (read
// only: the matcher scans with its own copy of the states) and scans the
// text as a file of its own, recording every hit with its length. So
// wildcards, alternatives, expressions, case and width folding and the
// ignored characters mark exactly what the search matched. Every keyword
// hit of an expression is marked, as the search lists them, whatever the
// expression decides for the text alone; a hit the scanner withdraws (an
// exclusion block) is not.
//
// The finder keeps its own matcher, so it may scan while a search run uses
// the run's matcher (the window paints during a search).
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/key_matcher_options.h"

class CKeyExpression;
class CKeyMatcher;
class CMetaCharTable;
class CScanBuffer;

// Bytes [begin, end) of a text.
struct HitSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    friend bool operator==(const HitSpan&, const HitSpan&) = default;
};

class CHitSpanFinder {
public:
    // `expression` null: the keyword is one literal string. Otherwise it is
    // the keyword compiled with `meta`. Both must outlive the finder, unless
    // `owner` holds them.
    CHitSpanFinder(const KeyMatchOptions& options, std::string_view keyword, const CKeyExpression* expression,
                   const CMetaCharTable* meta, std::shared_ptr<const void> owner = nullptr);
    ~CHitSpanFinder();
    CHitSpanFinder(const CHitSpanFinder&) = delete;
    CHitSpanFinder& operator=(const CHitSpanFinder&) = delete;

    // False without a keyword or when memory runs out: Find then finds
    // nothing.
    bool Ok() const { return m_matcher != nullptr; }

    // Every hit in `text`, in order, overlapping or touching hits joined.
    std::vector<HitSpan> Find(std::string_view text);

    // The hits that start in the first `lineLength` bytes of `text` (a line
    // and the bytes after it, which let a hit that runs on past the line be
    // found: with line breaks ignored), cut at the line's end.
    std::vector<HitSpan> FindInLine(std::string_view text, std::size_t lineLength);

private:
    std::shared_ptr<const void> m_owner;
    std::unique_ptr<CKeyMatcher> m_matcher;
    std::unique_ptr<CScanBuffer> m_buffer;
};

// Spans of `spans` (of a text) that fall in [from, to), moved to start at
// `from`: the part of each on one line of the text.
std::vector<HitSpan> SpansWithin(const std::vector<HitSpan>& spans, std::size_t from, std::size_t to);
