// Detection of a Japanese text file's encoding from its first block.
//
// The rules, in order:
//   1. a byte order mark decides (UTF-8, UTF-16LE, UTF-16BE);
//   2. NUL bytes all at even or all at odd positions, often enough and in
//      valid UTF-16: UTF-16BE or UTF-16LE without a mark;
//   3. ISO-2022-JP escape sequences in seven-bit text: ISO-2022-JP;
//   4. strictly valid UTF-8 with at least one multi-byte sequence: UTF-8;
//   5. otherwise CP932 against EUC-JP by strict trial decoding: each gets
//      a score (valid double-byte characters, kana, penalties for bytes
//      not valid in it); CP932 wins ties. Pure ASCII is CP932 (nothing to
//      convert).
// Only the first kSampleSize bytes of the block are looked at.
#pragma once

#include <cstddef>
#include <string_view>

#include "text/japanese_encoding.h"

namespace text {

struct DetectedEncoding {
    EJapaneseEncoding encoding = EJapaneseEncoding::kCp932;
    std::size_t bomLength = 0;  // bytes of the byte order mark, not text
};

inline constexpr std::size_t kDetectSampleSize = 16 * 1024;

// `block`: the file's first bytes. `whole`: they are the whole file, so a
// character cut at their end counts as invalid.
DetectedEncoding DetectEncoding(std::string_view block, bool whole);

// The length of `encoding`'s byte order mark at the start of `block` (0
// when there is none): a file read in a forced encoding skips it too.
std::size_t ByteOrderMarkLength(std::string_view block, EJapaneseEncoding encoding);

}  // namespace text
