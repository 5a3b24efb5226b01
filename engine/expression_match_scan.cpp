// Expression mode: every string of every keyword at every candidate end,
// hits listed pending, the file decided by the expression.
#include "engine/expression_match.h"
#include "engine/expression_probes.h"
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

// One file in expression mode.
class CExpressionScan {
public:
    CExpressionScan(CKeyMatcher& matcher, CScanBuffer& buffer, IHitSink& sink)
        : m_matcher(matcher), m_match(*matcher.m_match), m_buffer(buffer), m_sink(sink), m_probes(matcher.m_probes) {}

    int Run(IBlockReader& file);

private:
    // How a candidate or a block ended.
    enum class Outcome { kGoOn, kStop, kRejected };

    Outcome ScanBlock(std::ptrdiff_t& t);
    // Tries every keyword at the candidate ending at `end`; `next` gets the
    // next alignment.
    Outcome TryCandidate(std::ptrdiff_t end, std::ptrdiff_t& next);
    KeyCompareResult CompareString(std::ptrdiff_t end, int32_t k);
    // The path and file entries go before the file's first pending line, or
    // before its commit when it is kept without lines, so that a file that
    // is not listed costs the store nothing.
    bool ListFile() {
        if (m_fileListed) return true;
        m_fileListed = true;
        return m_sink.AddPathFile(HitEntryMode::kPending);
    }
    // The file is decided: 1 to go on, 0 when the store refused.
    int Finish(bool keep) {
        if (keep && !ListFile()) return Abandon();
        return m_sink.CommitPending(keep) ? 1 : 0;
    }
    // The run ends: the file's pending entries go.
    int Abandon() {
        m_sink.CommitPending(false);
        return 0;
    }

    CKeyMatcher& m_matcher;
    CExpressionMatch& m_match;
    CScanBuffer& m_buffer;
    IHitSink& m_sink;
    CKeyString* m_string = nullptr;  // the string compared next
    bool m_fileListed = false;       // the path and file entries are pending
    CPendingMark m_mark;
    CProbeCursor m_probes;  // usable: the candidates by the strings' probes, else by the skip table
};

int CExpressionScan::Run(IBlockReader& file) {
    m_match.ResetForFile();
    m_string = m_match.SelectNext();
    std::ptrdiff_t t = 0;
    for (;;) {
        if (m_sink.PumpMessages()) return Abandon();
        const std::ptrdiff_t size = m_buffer.ReadBlock(file);
        if (size < 0) return Abandon();
        if (size == 0) {
            m_match.SettleForEnd();
            return Finish(m_match.Evaluate() == kKeyTrue);
        }
        m_mark.MoveBack(m_buffer.Shift());
        t -= m_buffer.Shift();
        const Outcome outcome = ScanBlock(t);
        if (outcome == Outcome::kStop) return Abandon();
        if (outcome == Outcome::kRejected) return Finish(false);
    }
}

CExpressionScan::Outcome CExpressionScan::ScanBlock(std::ptrdiff_t& t) {
    const std::ptrdiff_t size = m_buffer.Size();
    m_probes.StartBlock();
    for (;;) {
        t = m_probes.Usable() ? m_probes.Next(m_buffer.Data(), t, size) : m_matcher.NextCandidate(m_buffer, t);
        if (t >= size || m_matcher.WaitsForNextBlock(m_buffer, t)) return Outcome::kGoOn;
        const Outcome outcome = TryCandidate(t, t);
        if (outcome != Outcome::kGoOn) return outcome;
    }
}

// The comparison of the current string ending k bytes before `end`, with
// the boundary tests: the word end for a string that ends at the candidate
// end, the word start for the string that completes its keyword.
KeyCompareResult CExpressionScan::CompareString(std::ptrdiff_t end, int32_t k) {
    KeyCompareResult result = m_matcher.m_comparer->Compare(m_string->m_prepared, m_buffer, end - k);
    if (result.type == KeyCompareResult::kMatch) {
        const bool wordStart = m_matcher.IsWordSearch() && m_match.CompletesKeyword();
        if (m_matcher.CheckBoundaries(m_buffer, result.pos, end - k, wordStart, k == 0) ==
            CKeyMatcher::Verdict::kReject) {
            result.type = KeyCompareResult::kMismatch;
        }
    }
    return result;
}

CExpressionScan::Outcome CExpressionScan::TryCandidate(std::ptrdiff_t end, std::ptrdiff_t& next) {
    int32_t k = 0;
    bool listedLast = false;
    for (;;) {
        const int32_t kBefore = k;
        const KeyCompareResult result = CompareString(end, k);
        const bool matched = result.type == KeyCompareResult::kMatch;
        if (matched) {
            if (m_sink.PumpMessages()) return Outcome::kStop;
            k = static_cast<int32_t>(end - result.pos + 1);
        }
        const int keywordPos = m_match.KeywordPosition();
        int keywordResult = kKeyUndecided;
        const auto answer = m_match.Report(static_cast<CExpressionMatch::Type>(result.type), k, keywordResult);
        if (answer == CExpressionMatch::kExpressionFalse) return Outcome::kRejected;

        // A keyword hit (also one completed by a mismatch of an optional or
        // excluded string, or by an excluded string that would lie before
        // the start of the file) is listed pending from its first byte.
        const bool listed = keywordResult == kKeyTrue;
        if (listed) {
            const std::ptrdiff_t first = matched ? result.pos : end - kBefore + 1;
            HitLine line = m_buffer.LineOf(first);
            line.length = static_cast<int32_t>(end - first + 1);
            if (!ListFile() || !m_sink.AddLine(line, HitEntryMode::kPending)) return Outcome::kStop;
            m_mark.Set(end);
        }
        if (answer == CExpressionMatch::kSameKeyword) {
            if (listedLast) m_mark.Clear();
            listedLast = false;
            m_string = m_match.SelectNext();
            continue;
        }
        listedLast = listed;
        // The excluded string right after the last pending hit withdraws it.
        if (matched && keywordResult == kKeyFalse && m_mark.IsRightBefore(result.pos) &&
            m_match.ClearMark(keywordPos)) {
            m_sink.DropLastPending();
            m_mark.Clear();
        }
        if (answer == CExpressionMatch::kPreviousKeyword) {
            m_string = m_match.SelectNext();
            k = 0;
            continue;
        }
        next = result.type == KeyCompareResult::kMismatch
                   ? NextAlignment(m_matcher.m_skip, m_buffer.Data(), result.pos, end)
                   : end + 1;
        m_string = m_match.Restart();
        return Outcome::kGoOn;
    }
}

int CKeyMatcher::ScanExpression(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) {
    return CExpressionScan(*this, buffer, sink).Run(file);
}
