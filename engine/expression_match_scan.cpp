// Expression mode: every string of every keyword at every candidate end,
// hits listed pending, the file decided by the expression.
#include "engine/expression_match.h"
#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "engine/key_expression.h"
#include "engine/key_matcher.h"
#include "engine/key_string.h"

namespace {

// Where the last pending hit ended: its candidate end in the buffer, or
// none. A string of an exclusion keyword that matches right after it and
// makes the keyword fail withdraws that hit. The mark follows the bytes
// across a block change, so the withdrawal does not depend on where a
// block ends.
class CPendingMark {
public:
    void Set(std::ptrdiff_t end) { m_end = end; }
    void Clear() { m_end = kNone; }
    void MoveBack(std::ptrdiff_t shift) {
        if (m_end != kNone) m_end = m_end - shift >= -1 ? m_end - shift : kNone;
    }
    bool IsRightBefore(std::ptrdiff_t first) const { return m_end != kNone && m_end == first - 1; }

private:
    static constexpr std::ptrdiff_t kNone = -2;
    std::ptrdiff_t m_end = kNone;
};

}  // namespace

int CKeyMatcher::ScanExpression(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) {
    CExpressionMatch& match = *m_match;
    const CKeyComparer& comparer = *m_comparer;
    match.ResetForFile();
    CKeyString* string = match.SelectNext();
    if (!sink.AddPathFile(HitEntryMode::kPending)) return 0;

    CPendingMark mark;
    std::ptrdiff_t t = 0;
    for (;;) {
        if (sink.PumpMessages()) {
            sink.CommitPending(false);
            return 0;
        }
        const std::ptrdiff_t size = buffer.ReadBlock(file);
        if (size < 0) {
            sink.CommitPending(false);
            return 0;
        }
        if (size == 0) {
            match.SettleForEnd();
            return sink.CommitPending(match.Evaluate() == kKeyTrue) ? 1 : 0;
        }
        mark.MoveBack(buffer.Shift());
        t -= buffer.Shift();
        const unsigned char* data = buffer.Data();
        for (;;) {
            t = SkipToCandidate(m_skip, data, t, size);
            if (t >= size || WaitsForNextBlock(buffer, t)) break;
            const std::ptrdiff_t end = t;
            int32_t k = 0;
            bool listedLast = false;
            std::ptrdiff_t next = end + 1;  // the next alignment once every keyword is tried
            for (bool tried = false; !tried;) {
                const int32_t kBefore = k;
                KeyCompareResult result = comparer.Compare(string->m_prepared, buffer, end - k);
                if (result.type == KeyCompareResult::kMatch &&
                    CheckBoundaries(buffer, result.pos, end - k, IsWordSearch() && match.CompletesKeyword(),
                                    kBefore == 0) == Verdict::kReject) {
                    result.type = KeyCompareResult::kMismatch;
                }
                if (result.type == KeyCompareResult::kMatch) {
                    if (sink.PumpMessages()) {
                        sink.CommitPending(false);
                        return 0;
                    }
                    k = static_cast<int32_t>(end - result.pos + 1);
                }
                const int keywordPos = match.KeywordPosition();
                int keywordResult = kKeyUndecided;
                const auto answer =
                    match.Report(static_cast<CExpressionMatch::Type>(result.type), k, keywordResult);
                if (answer == CExpressionMatch::kExpressionFalse) {
                    return sink.CommitPending(false) ? 1 : 0;
                }
                const bool matched = result.type == KeyCompareResult::kMatch;
                const bool listed = keywordResult == kKeyTrue && result.type != KeyCompareResult::kOffStart;
                if (listed) {
                    const std::ptrdiff_t first = matched ? result.pos : end - kBefore + 1;
                    if (!sink.AddLine(buffer.LineOf(first), HitEntryMode::kPending)) {
                        sink.CommitPending(false);
                        return 0;
                    }
                    mark.Set(end);
                }
                if (answer == CExpressionMatch::kSameKeyword) {
                    if (listedLast) mark.Clear();
                    listedLast = false;
                    string = match.SelectNext();
                    continue;
                }
                listedLast = listed;
                if (matched && keywordResult == kKeyFalse && mark.IsRightBefore(result.pos) &&
                    match.ClearMark(keywordPos)) {
                    sink.DropLastPending();
                    mark.Clear();
                }
                if (answer == CExpressionMatch::kPreviousKeyword) {
                    string = match.SelectNext();
                    k = 0;
                    continue;
                }
                if (result.type == KeyCompareResult::kMismatch) next = NextAlignment(m_skip, data, result.pos, end);
                string = match.Restart();
                tried = true;
            }
            t = next;
        }
    }
}
