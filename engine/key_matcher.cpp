// Building the matcher: options, prepared strings, skip table.
#include "engine/key_matcher.h"

#include <algorithm>
#include <new>

#include "engine/expression_match.h"
#include "engine/expression_probes.h"
#include "engine/find_matcher_buffer.h"
#include "engine/folding_units.h"
#include "engine/key_escape.h"
#include "engine/key_matcher_word.h"
#include "engine/key_phrase.h"
#include "engine/key_string.h"
#include "engine/metachar_table.h"

namespace {

// Turns the keyword into prepared strings of folded units, plans how candidate ends are found, and
// hands each file to the single-string or the expression scan. Build must succeed before ScanFile,
// because it creates the strings, the comparer and the skip table that scanning relies on. It may
// also turn off word search or kana folding and leave expression mode, so the options and the mode
// are final only after it returns.
bool ContainsByteIgnoringCase(std::string_view text, char c) {
    // Only A to Z are folded, whatever the locale: 'Q' (0x51) becomes 'q' (0x71), and bytes from
    // 0x80 up stay as they are.
    const auto lower = [](char x) { return (x >= 'A' && x <= 'Z') ? static_cast<char>(x + 0x20) : x; };
    return std::any_of(text.begin(), text.end(), [&](char x) { return lower(x) == lower(c); });
}

}  // namespace

CKeyMatcher::CKeyMatcher(const KeyMatchOptions& options, std::string_view keyword, const CKeyExpression* expression,
                         const CMetaCharTable* meta)
    : m_options(options),
      m_keyword(keyword),
      m_compiled(meta != nullptr ? expression : nullptr),
      m_meta(meta),
      m_expressionMode(m_compiled != nullptr) {}

CKeyMatcher::~CKeyMatcher() = default;

// The options passed on may already have been changed by Build; building again from them only
// repeats those choices. Returns null when memory runs out.
std::unique_ptr<CFindMatcher> CKeyMatcher::ForAnotherThread() const {
    auto matcher = std::make_unique<CKeyMatcher>(m_options, m_keyword, m_compiled, m_meta);
    if (!matcher->Build()) return nullptr;
    return matcher;
}

bool CKeyMatcher::PrepareString(CKeyString& string, bool metaRules) {
    try {
        const std::vector<FoldedUnit> units =
            FoldKeyUnits(DecodeKeyString(string.GetText().View(), metaRules ? m_meta : nullptr), m_options);
        KeyPreparedForm& form = string.m_prepared;
        const auto count = static_cast<int32_t>(units.size());
        form.unitCount = count;
        // Folding may give more units than the text has bytes; taking the larger count keeps the
        // writes below inside the arrays.
        form.sourceLength = std::max<int32_t>(static_cast<int32_t>(string.GetText().GetLength()), count);
        form.rowCount = m_options.CharacterUnits() ? UsedFormRows(units) : 2;
        // The extra entry leaves a kUnitFlagNone after the last unit even when the units fill the
        // whole length.
        form.flags.assign(form.sourceLength + 1, kUnitFlagNone);
        form.rows.assign(static_cast<std::size_t>(form.rowCount) * form.sourceLength, 0);
        form.lastWildcard = -1;
        for (int32_t u = 0; u < count; ++u) {
            form.flags[u] = units[u].flags;
            // Rows lie one after another with a stride of sourceLength, not unitCount: with a
            // sourceLength of 5, unit 2 of row 1 is at index 7.
            for (int r = 0; r < form.rowCount; ++r) form.rows[r * form.sourceLength + u] = units[u].rows[r];
            // The last assignment wins, so units a, any-string, b, c give 1. A value of -1 lets
            // Compare run one segment without its memo.
            if (units[u].flags == kUnitFlagAnyChar || units[u].flags == kUnitFlagAnyString) form.lastWildcard = u;
        }
        // Counted in text bytes: the fewest the tail can take.
        form.tailLength = MinTailBytes(form, m_options.CharacterUnits());
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CKeyMatcher::Build() {
    try {
        if (m_options.japanese && !m_keyword.empty()) {
            const auto first = static_cast<unsigned char>(m_keyword.front());
            const auto last = static_cast<unsigned char>(m_keyword.back());
            // A keyword that begins or ends with a byte of word class 2 is searched without word
            // boundaries, in both modes.
            if (WordClass(first, true) == 2 || WordClass(last, true) == 2) m_options.wordSearch = false;
        }
        return BuildStrings();
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CKeyMatcher::BuildStrings() {
    std::vector<CKeyString*> strings;
    if (m_expressionMode) {
        m_expression = m_compiled->Copy();
        m_match = std::make_unique<CExpressionMatch>(*m_expression);
        strings = m_match->Strings();
    } else {
        m_single = std::make_unique<CKeyString>(m_keyword);
        strings.push_back(m_single.get());
    }
    // Kana folding changes nothing for strings without kana; searching
    // them by bytes keeps the fast paths.
    if (m_options.KanaFolding() && !AnyKanaLetter(strings, m_expressionMode)) m_options.foldKana = false;
    m_comparer = std::make_unique<CKeyComparer>(m_options);
    std::vector<const KeyPreparedForm*> forms;
    for (CKeyString* string : strings) {
        if (!PrepareString(*string, m_expressionMode)) return false;
        forms.push_back(&string->m_prepared);
    }
    // The switch reads lastWildcard, so every string must be prepared first. When it succeeds it
    // clears m_expressionMode, and the tests below then take the single-string branch. The form
    // still belongs to the string inside m_expression, which must stay alive.
    if (!m_expressionMode || SwitchToSingleString()) m_singleForm = forms.front();
    m_skip = BuildSkipTable(forms, m_options, *m_comparer);
    if (!m_expressionMode) m_rare = PlanRareByte(*m_singleForm, m_options, *m_comparer);
    if (m_expressionMode && m_match->KeywordsNeedAString()) m_probes = PlanStringProbes(forms, m_options, *m_comparer);
    if (m_expressionMode && forms.size() == 1 && !m_expression->ContainsCode('!') && !m_match->HasExclusion()) {
        // The plan takes the skip table, so it comes after it; when m_wildcard is null,
        // NextCandidate falls back to that table.
        m_wildcard = CWildcardCandidates::Plan(*forms.front(), m_options, *m_comparer, m_skip);
    }
    return true;
}

bool CKeyMatcher::AnyKanaLetter(const std::vector<CKeyString*>& strings, bool metaRules) const {
    return std::any_of(strings.begin(), strings.end(), [&](const CKeyString* string) {
        return HasKanaLetter(DecodeKeyString(string->GetText().View(), metaRules ? m_meta : nullptr));
    });
}

// An expression of one plain string (no NOT, no exclusion, no prefix
// character, no wildcard but those dropped at its ends) is searched as a
// single string: `*an` as `an`, from the string's prepared form.
bool CKeyMatcher::SwitchToSingleString() {
    const std::vector<CKeyString*>& strings = m_match->Strings();
    if (strings.size() != 1 || m_expression->ContainsCode('!') || m_match->HasExclusion()) return false;
    if (strings.front()->m_prepared.lastWildcard >= 0) return false;
    const std::string_view text = strings.front()->GetText().View();
    // A prefix character means the text may differ from what it decodes to, so the expression
    // stays. Both cases of a letter count: a prefix 'Q' is also found in "query".
    for (const char c : m_meta->GetText(CMetaCharTable::kPrefix).View()) {
        if (ContainsByteIgnoringCase(text, c)) return false;
    }
    m_expressionMode = false;
    return true;
}

int CKeyMatcher::ScanFile(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) {
    buffer.StartFile();
    // When this returns false, the file is left with 0 before any block is scanned.
    if (!sink.CommitPending(false)) return 0;
    return m_expressionMode ? ScanExpression(file, buffer, sink) : ScanSingle(file, buffer, sink);
}

CKeyMatcher::Verdict CKeyMatcher::CheckBoundaries(CScanBuffer& buffer, std::ptrdiff_t first, std::ptrdiff_t last,
                                                  bool wordStart, bool wordEnd) const {
    if (m_options.japanese && !buffer.IsCharStart(first)) return Verdict::kReject;
    if (!m_options.wordSearch) return Verdict::kAccept;
    const unsigned char* data = buffer.Data();
    const bool japanese = m_options.japanese;
    // At index 0 there is no earlier byte to compare, so the start counts as a word boundary only
    // in the first block; in a later block it is rejected.
    if (wordStart && !(first > 0 ? !InSameWord(data[first - 1], data[first], japanese) : buffer.IsFirstBlock())) {
        return Verdict::kReject;
    }
    if (wordEnd && InSameWord(data[last], data[last + 1], japanese)) return Verdict::kReject;
    return Verdict::kAccept;
}

std::ptrdiff_t CKeyMatcher::NextCandidate(CScanBuffer& buffer, std::ptrdiff_t t) {
    if (m_wildcard) return m_wildcard->Next(buffer, t);
    return SkipToCandidate(m_skip, buffer.Data(), t, buffer.Size());
}

bool CKeyMatcher::WaitsForNextBlock(const CScanBuffer& buffer, std::ptrdiff_t candidate) const {
    // CheckBoundaries reads the byte after the match. With 100 bytes in the buffer, a candidate at
    // 99 needs byte 100, so it waits while more data may follow.
    return m_options.wordSearch && candidate == buffer.Size() - 1 && buffer.MayContinue();
}
