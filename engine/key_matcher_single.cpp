// Single-string mode: every hit of the one string is listed at once.
#include <algorithm>

#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "engine/key_matcher.h"

namespace {

constexpr std::ptrdiff_t kStopRun = -1;

}  // namespace

// Compares the string ending at `end` and lists a hit. Returns the next
// alignment, or kStopRun.
std::ptrdiff_t CKeyMatcher::ExamineSingle(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t end, bool& listed) {
    const KeyCompareResult result = m_comparer->Compare(*m_singleForm, buffer, end);
    if (result.type == KeyCompareResult::kOffStart) return end + 1;
    if (result.type == KeyCompareResult::kMatch && CheckBoundaries(buffer, result.pos, end) == Verdict::kAccept) {
        if (sink.PumpMessages()) return kStopRun;
        if (!listed && !sink.AddPathFile(HitEntryMode::kVisible)) return kStopRun;
        listed = true;
        HitLine line = buffer.LineOf(result.pos);
        line.length = static_cast<int32_t>(end - result.pos + 1);
        if (!sink.AddLine(line, HitEntryMode::kVisible)) return kStopRun;
        return end + 1;
    }
    return NextAlignment(m_skip, buffer.Data(), result.pos, end);
}

// One block with the skip table. Returns the alignment to carry into the
// next block, or kStopRun.
std::ptrdiff_t CKeyMatcher::ScanBlockBySkip(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t t, bool& listed) {
    const unsigned char* data = buffer.Data();
    const std::ptrdiff_t size = buffer.Size();
    for (;;) {
        t = SkipToCandidate(m_skip, data, t, size);
        if (t >= size || WaitsForNextBlock(buffer, t)) return t;
        t = ExamineSingle(buffer, sink, t, listed);
        if (t == kStopRun) return kStopRun;
    }
}

// One block by the rare byte: every place of it is a candidate.
std::ptrdiff_t CKeyMatcher::ScanBlockByRareByte(CScanBuffer& buffer, IHitSink& sink, std::ptrdiff_t t, bool& listed) {
    const unsigned char* data = buffer.Data();
    const std::ptrdiff_t size = buffer.Size();
    for (;;) {
        const std::ptrdiff_t end = FindRareEnd(data, t, size, m_rare);
        if (end >= size) return std::max(t, size);
        if (WaitsForNextBlock(buffer, end)) return end;
        t = ExamineSingle(buffer, sink, end, listed);
        if (t == kStopRun) return kStopRun;
    }
}

int CKeyMatcher::ScanSingle(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) {
    bool listed = false;
    std::ptrdiff_t t = 0;
    for (;;) {
        if (sink.PumpMessages()) return 0;
        const std::ptrdiff_t size = buffer.ReadBlock(file);
        if (size < 0) return 0;
        if (size == 0) return 1;
        t -= buffer.Shift();
        t = m_rare.usable ? ScanBlockByRareByte(buffer, sink, t, listed) : ScanBlockBySkip(buffer, sink, t, listed);
        if (t == kStopRun) return 0;
    }
}
