// Helpers for the scanner tests: bytes in memory as a file, a sink that
// keeps what a result store would keep, and a matcher runner that scans one
// text with a given read size.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/find_matcher.h"
#include "engine/hit_sink.h"
#include "engine/key_expression.h"
#include "engine/key_matcher_options.h"
#include "engine/memory_block_reader.h"
#include "engine/metachar_table.h"
#include "text/japanese_encoding.h"

// Reads a string like a regular file: the reader the search uses for
// archive members held in memory.
using CMemoryReader = CMemoryBlockReader;

struct RecordedLine {
    int64_t offset;
    uint32_t line;
    std::string text;  // an elided text after the ellipsis ("…" in CP932)
    friend bool operator==(const RecordedLine&, const RecordedLine&) = default;
};

// Keeps the entries the way the result store does: visible entries at
// once, pending ones until they are committed or dropped. Several hits on
// one line are all kept here (the store's de-duplication is its own).
class CRecordingSink : public IHitSink {
public:
    bool PumpMessages() override { return ++m_pumps > m_stopAfterPumps; }
    bool AddPathFile(HitEntryMode mode) override;
    bool AddLine(const HitLine& line, HitEntryMode mode) override;
    void DropLastPending() override;
    bool CommitPending(bool keep) override;

    bool fileListed = false;          // a file entry became final
    std::vector<RecordedLine> lines;  // final line entries, in order
    std::vector<int32_t> lengths;     // the hit's bytes of each of them
    int drops = 0;                    // DropLastPending calls
    int refuseAfterLines = 1 << 30;   // AddLine refuses once this many are final
    long m_stopAfterPumps = 1L << 40;

private:
    struct Pending {
        bool isFile;
        RecordedLine line;
        int32_t length;
    };
    std::vector<Pending> m_pending;
    long m_pumps = 0;
};

// One scan setting: the keyword, whether it is an expression, the options.
struct ScanSetup {
    std::string keyword;
    bool expression = false;
    KeyMatchOptions options;
};

struct ScanOutcome {
    int result = -1;      // what ScanFile returned
    bool listed = false;  // the file entry is final
    std::vector<RecordedLine> lines;
    std::vector<int32_t> lengths;  // the hit's bytes, one per line entry
    int drops = 0;

    std::vector<int64_t> Offsets() const;
    // Each hit as its offset and length (what the highlighting uses).
    std::vector<std::pair<int64_t, int32_t>> Spans() const;
};

// Builds a matcher for the setup (compiling the keyword with the Standard
// metacharacters when it is an expression) and scans `text` with the read
// size.
ScanOutcome ScanText(const ScanSetup& setup, std::string_view text, std::size_t readSize);

// The same for a file in any Japanese encoding, read as the search reads
// it (engine/decoding_block_reader.h): offsets are the file's.
ScanOutcome ScanEncodedText(const ScanSetup& setup, std::string_view bytes, std::size_t readSize,
                            std::optional<text::EJapaneseEncoding> forced = std::nullopt);

// The read sizes every table row is run with: a large one, and tiny ones
// that leave 1, 2, 3, 5, 17 and 44 new bytes per block.
const std::vector<std::size_t>& AllReadSizes();

// Ten lines of 29 dots: put before a row's text, it pushes the text past
// the first block at the tiny read sizes.
extern const std::string kBlockFiller;

// `offsets` moved by `shift` bytes (the length of text put before them).
std::vector<int64_t> ShiftedOffsets(const std::vector<int64_t>& offsets, int64_t shift);

// Options for Japanese or English text with the given flags.
KeyMatchOptions Japanese(bool ignoreCase = false, bool foldWidths = false);
KeyMatchOptions English(bool ignoreCase = false);

// A CP932 string from a UTF-8 one (the tests are written in UTF-8).
std::string Sjis(std::string_view utf8);
