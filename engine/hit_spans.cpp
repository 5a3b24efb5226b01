// Hit spans by the search's scanner over a text held in memory.
#include "engine/hit_spans.h"

#include <algorithm>
#include <new>

#include "engine/find_matcher_buffer.h"
#include "engine/hit_sink.h"
#include "engine/key_matcher.h"
#include "engine/memory_block_reader.h"

namespace {

// Records every hit the scanner reports, pending or not: a text that the
// search listed needs no verdict of its own.
class CSpanSink : public IHitSink {
public:
    // False means that nobody asked to stop, the reverse of the calls below, where true means go
    // on.
    bool PumpMessages() override { return false; }
    bool AddPathFile(HitEntryMode) override { return true; }
    bool AddLine(const HitLine& line, HitEntryMode) override {
        const auto begin = static_cast<std::size_t>(line.offset);
        // A negative length counts as zero, since casting it to size_t would put the end far past
        // the text.
        m_spans.push_back({begin, begin + static_cast<std::size_t>(std::max<int32_t>(line.length, 0))});
        return true;
    }
    // Spans stay in the order of the AddLine calls during the scan, so the last one is the hit
    // being withdrawn. Sorting has to wait until the scan is over.
    void DropLastPending() override {
        if (!m_spans.empty()) m_spans.pop_back();
    }
    bool CommitPending(bool) override { return true; }

    // Sorts by start, then extends the last joined span while the next one starts at or before its
    // end: {2,5}, {5,8}, {7,9} become {2,9}.
    std::vector<HitSpan> Joined() {
        std::sort(m_spans.begin(), m_spans.end(), [](const HitSpan& a, const HitSpan& b) { return a.begin < b.begin; });
        std::vector<HitSpan> joined;
        for (const HitSpan& span : m_spans) {
            if (!joined.empty() && span.begin <= joined.back().end) {
                // The larger end is kept because a later span may lie wholly inside the joined
                // one: {2,9} and {4,6} stay {2,9}.
                joined.back().end = std::max(joined.back().end, span.end);
            } else {
                joined.push_back(span);
            }
        }
        return joined;
    }

private:
    std::vector<HitSpan> m_spans;
};

}  // namespace

CHitSpanFinder::CHitSpanFinder(const KeyMatchOptions& options, std::string_view keyword,
                               const CKeyExpression* expression, const CMetaCharTable* meta,
                               std::shared_ptr<const void> owner)
    : m_owner(std::move(owner)) {
    // Each early way out leaves m_matcher null, which is what Ok() tests.
    if (keyword.empty()) return;
    try {
        auto matcher = std::make_unique<CKeyMatcher>(options, keyword, expression, expression ? meta : nullptr);
        if (!matcher->Build()) return;
        m_matcher = std::move(matcher);
    } catch (const std::bad_alloc&) {
        m_matcher.reset();
    }
}

CHitSpanFinder::~CHitSpanFinder() = default;

std::vector<HitSpan> CHitSpanFinder::Find(std::string_view text) {
    if (!Ok() || text.empty()) return {};
    // One block for the whole text: the buffer grows to the longest text.
    const std::size_t wanted = text.size() + 1;
    // A buffer that is large enough is used again by later calls; a larger one replaces it only
    // when the text needs it.
    if (!m_buffer || m_buffer->Capacity() < wanted) m_buffer = std::make_unique<CScanBuffer>(wanted);
    CMemoryBlockReader reader(text);
    CSpanSink sink;
    m_matcher->ScanFile(reader, *m_buffer, sink);
    return sink.Joined();
}

std::vector<HitSpan> CHitSpanFinder::FindInLine(std::string_view text, std::size_t lineLength) {
    lineLength = std::min(lineLength, text.size());
    std::vector<HitSpan> spans;
    for (const HitSpan& span : Find(text)) {
        // Find returns the spans by rising start, so no later span can start inside the line.
        if (span.begin >= lineLength) break;
        // With a line of 10 bytes, a hit at {8,13} is cut to {8,10}.
        spans.push_back({span.begin, std::min(span.end, lineLength)});
    }
    return spans;
}

std::vector<HitSpan> SpansWithin(const std::vector<HitSpan>& spans, std::size_t from, std::size_t to) {
    std::vector<HitSpan> within;
    for (const HitSpan& span : spans) {
        const std::size_t begin = std::max(span.begin, from);
        const std::size_t end = std::min(span.end, to);
        // For from 10 and to 20, {5,12} becomes {0,2}. A span outside the range ends up with begin
        // >= end and is left out, as is an empty one.
        if (begin < end) within.push_back({begin - from, end - from});
    }
    return within;
}
