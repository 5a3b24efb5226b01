// Single-string mode: every hit of the one string is listed at once.
#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "engine/key_matcher.h"

int CKeyMatcher::ScanSingle(IBlockReader& file, CScanBuffer& buffer, IHitSink& sink) {
    const KeyPreparedForm& form = *m_singleForm;
    const CKeyComparer& comparer = *m_comparer;
    bool listed = false;
    std::ptrdiff_t t = 0;
    for (;;) {
        if (sink.PumpMessages()) return 0;
        const std::ptrdiff_t size = buffer.ReadBlock(file);
        if (size < 0) return 0;
        if (size == 0) return 1;
        t -= buffer.Shift();
        const unsigned char* data = buffer.Data();
        for (;;) {
            t = SkipToCandidate(m_skip, data, t, size);
            if (t >= size || WaitsForNextBlock(buffer, t)) break;
            const std::ptrdiff_t end = t;
            const KeyCompareResult result = comparer.Compare(form, buffer, end);
            if (result.type == KeyCompareResult::kOffStart) {
                t = end + 1;
                continue;
            }
            if (result.type == KeyCompareResult::kMatch && CheckBoundaries(buffer, result.pos, end) == Verdict::kAccept) {
                if (sink.PumpMessages()) return 0;
                if (!listed && !sink.AddPathFile(HitEntryMode::kVisible)) return 0;
                listed = true;
                if (!sink.AddLine(buffer.LineOf(result.pos), HitEntryMode::kVisible)) return 0;
                t = end + 1;
                continue;
            }
            t = NextAlignment(m_skip, data, result.pos, end);
        }
    }
}
