/*
 * Runs one keyword over one text held in memory and gathers what the scan reports as plain values
 * that tests can compare. Both public scan functions lead to Scan, which builds a new matcher,
 * buffer and sink for each call and copies the sink's final entries into the outcome. For encoded
 * bytes a decoder sits between the reader and the matcher, and a second sink between the matcher
 * and the recording one. A keyword or matcher that cannot be built throws, so no outcome is
 * returned for it.
 */
#include "scan_support.h"

#include <stdexcept>

#include "engine/decoded_hit_sink.h"
#include "engine/decoding_block_reader.h"
#include "engine/find_matcher_buffer.h"
#include "engine/key_matcher.h"
#include "platform/cp932.h"

bool CRecordingSink::AddPathFile(HitEntryMode mode) {
    if (mode == HitEntryMode::kVisible) {
        fileListed = true;
    } else {
        // File and line entries share one queue, so a drop takes whichever came last and a commit
        // keeps their order.
        m_pending.push_back({true, {}, 0});
    }
    return true;
}

bool CRecordingSink::AddLine(const HitLine& line, HitEntryMode mode) {
    RecordedLine recorded{line.offset, line.lineNumber, (line.elided ? "\x81\x63" : "") + std::string(line.text)};
    if (mode == HitEntryMode::kPending) {
        m_pending.push_back({false, recorded, line.length});
        return true;
    }
    // Only visible lines are held to the limit. With a limit of 2 the third is refused and not
    // stored, while pending lines pass both here and at the commit.
    if (static_cast<int>(lines.size()) >= refuseAfterLines) return false;
    // Both vectors must grow together, since Spans pairs them by index.
    lines.push_back(recorded);
    lengths.push_back(line.length);
    return true;
}

void CRecordingSink::DropLastPending() {
    // Counts calls, even those that find the queue empty.
    ++drops;
    if (!m_pending.empty()) m_pending.pop_back();
}

bool CRecordingSink::CommitPending(bool keep) {
    if (keep) {
        for (const Pending& entry : m_pending) {
            if (entry.isFile) {
                fileListed = true;
            } else {
                lines.push_back(entry.line);
                lengths.push_back(entry.length);
            }
        }
    }
    m_pending.clear();
    return true;
}

std::vector<int64_t> ScanOutcome::Offsets() const {
    std::vector<int64_t> offsets;
    for (const RecordedLine& line : lines) offsets.push_back(line.offset);
    return offsets;
}

std::vector<std::pair<int64_t, int32_t>> ScanOutcome::Spans() const {
    std::vector<std::pair<int64_t, int32_t>> spans;
    for (std::size_t i = 0; i < lines.size(); ++i) spans.emplace_back(lines[i].offset, lengths[i]);
    return spans;
}

namespace {

// `decoding` has two levels: empty scans the bytes as they are, while set but empty inside decodes
// them with no forced encoding.
ScanOutcome Scan(const ScanSetup& setup, std::string_view text, std::size_t readSize,
                 const std::optional<std::optional<text::EJapaneseEncoding>>& decoding) {
    CMetaCharTable meta;
    CKeyExpression expression;
    if (setup.expression) {
        const KeyCompileResult compiled = expression.Compile(
            setup.keyword, meta, KeyEntryLookup([](std::string_view, std::string&, int&) { return false; }));
        if (!compiled.Ok()) throw std::runtime_error("keyword does not compile: " + setup.keyword);
    }
    // The matcher gets pointers to the two locals above, so they are declared first and outlive
    // it.
    CKeyMatcher matcher(setup.options, setup.keyword, setup.expression ? &expression : nullptr,
                        setup.expression ? &meta : nullptr);
    if (!matcher.Build()) throw std::runtime_error("matcher does not build");
    CScanBuffer buffer(readSize);
    CMemoryReader reader(text);
    CRecordingSink sink;
    ScanOutcome outcome;
    if (decoding) {
        CDecodingBlockReader decoder;
        decoder.Start(reader, *decoding, buffer.Capacity());
        CDecodedHitSink decodedSink(sink, decoder);
        outcome.result = matcher.ScanFile(decoder, buffer, decodedSink);
    } else {
        outcome.result = matcher.ScanFile(reader, buffer, sink);
    }
    outcome.listed = sink.fileListed;
    outcome.lines = sink.lines;
    outcome.lengths = sink.lengths;
    outcome.drops = sink.drops;
    return outcome;
}

}  // namespace

ScanOutcome ScanText(const ScanSetup& setup, std::string_view text, std::size_t readSize) {
    return Scan(setup, text, readSize, std::nullopt);
}

ScanOutcome ScanEncodedText(const ScanSetup& setup, std::string_view bytes, std::size_t readSize,
                            std::optional<text::EJapaneseEncoding> forced) {
    // Wrapping keeps the outer level set even when `forced` is empty, so the bytes still go
    // through the decoder.
    return Scan(setup, bytes, readSize, std::make_optional(forced));
}

const std::vector<std::size_t>& AllReadSizes() {
    // The small sizes are 257 plus the new bytes wanted in each block: 258 leaves 1 and 301 leaves
    // 44.
    static const std::vector<std::size_t> sizes = {65536, 258, 259, 260, 262, 274, 301};
    return sizes;
}

// Ten times 30 bytes makes 300. Initialisation order between files is not fixed, so read this
// inside tests, not in another file's global initialisers.
const std::string kBlockFiller = [] {
    std::string filler;
    for (int i = 0; i < 10; ++i) filler += std::string(29, '.') + "\n";
    return filler;
}();

std::vector<int64_t> ShiftedOffsets(const std::vector<int64_t>& offsets, int64_t shift) {
    std::vector<int64_t> shifted;
    for (const int64_t offset : offsets) shifted.push_back(offset + shift);
    return shifted;
}

KeyMatchOptions Japanese(bool ignoreCase, bool foldWidths) {
    KeyMatchOptions options;
    options.japanese = true;
    options.ignoreCase = ignoreCase;
    options.foldWidths = foldWidths;
    return options;
}

KeyMatchOptions English(bool ignoreCase) {
    KeyMatchOptions options;
    options.japanese = false;
    options.ignoreCase = ignoreCase;
    return options;
}

std::string Sjis(std::string_view utf8) {
    std::string out;
    // Throwing stops a test whose literal has no CP932 form before it can scan with a wrong
    // keyword or text.
    if (!platform::Utf8ToCp932(utf8, out)) throw std::runtime_error("not representable in CP932");
    return out;
}
