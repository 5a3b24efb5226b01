// Detection accuracy on real Japanese text: samples of several lengths cut
// from UTF-8 text files (given as arguments), converted to each encoding by
// the system's converter, detected by PelMor's rules and, where the
// library is installed, by libuchardet. Prints one table per detector:
// rows are encodings, columns sample lengths (CP932 bytes), cells the share
// of samples detected right.
//
//   pelmor-encoding-bench TEXT.txt [TEXT.txt...]
#include <dlfcn.h>
#include <iconv.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "text/encoding_detect.h"

using text::EJapaneseEncoding;

namespace {

// One row of the tables: how the encoding is printed, what iconv calls it, and the answers that
// count as right for each detector.
struct Target {
    const char* label;
    const char* iconvName;
    EJapaneseEncoding expected;
    // Unused places are null and skipped when comparing.
    const char* uchardetNames[3];  // what uchardet calls it
};

// Both UTF-16 rows also accept a plain "UTF-16", so for libuchardet an answer without the byte
// order still counts as right there.
const Target kTargets[] = {
    {"CP932", "CP932", EJapaneseEncoding::kCp932, {"SHIFT_JIS", "CP932", "WINDOWS-31J"}},
    {"EUC-JP", "EUC-JP", EJapaneseEncoding::kEucJp, {"EUC-JP", nullptr, nullptr}},
    {"ISO-2022-JP", "ISO-2022-JP", EJapaneseEncoding::kIso2022Jp, {"ISO-2022-JP", nullptr, nullptr}},
    {"UTF-8", "UTF-8", EJapaneseEncoding::kUtf8, {"UTF-8", nullptr, nullptr}},
    {"UTF-16LE (no BOM)", "UTF-16LE", EJapaneseEncoding::kUtf16Le, {"UTF-16LE", "UTF-16", nullptr}},
    {"UTF-16BE (no BOM)", "UTF-16BE", EJapaneseEncoding::kUtf16Be, {"UTF-16BE", "UTF-16", nullptr}},
};

const std::size_t kLengths[] = {20, 40, 60, 100, 200, 500, 1000};

// Returns an empty string when the converter is missing or a character has no form in the target;
// PrintTable leaves such samples out of the share.
std::string Convert(const std::string& utf8, const char* to) {
    iconv_t cd = iconv_open(to, "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return {};
    // Four bytes for each input byte plus 16 leave room for ISO-2022-JP, where each switch between
    // ASCII and kanji adds a three-byte escape sequence.
    std::string out(utf8.size() * 4 + 16, '\0');
    char* src = const_cast<char*>(utf8.data());
    std::size_t left = utf8.size();
    char* dst = out.data();
    std::size_t room = out.size();
    // The second call, without input, writes what a stateful encoding still owes: ISO-2022-JP must
    // end with the escape back to ASCII.
    const bool ok = iconv(cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &dst, &room) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    if (!ok) return {};
    // iconv lowers `room` by what it writes, so the difference is the length of the result.
    out.resize(out.size() - room);
    return out;
}

// The length of a UTF-8 character from its first byte: 0x41 gives 1, 0xC3 gives 2, 0xE3 gives 3
// and 0xF0 gives 4.
std::size_t CharLength(unsigned char lead) { return lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4; }

// Samples of about `length` CP932 bytes, one from each line start that has
// enough text after it, holding at least one character beyond ASCII.
std::vector<std::string> Samples(const std::string& text, std::size_t length) {
    std::vector<std::string> samples;
    for (std::size_t start = 0; start < text.size(); start = text.find('\n', start) + 1) {
        std::size_t at = start;
        std::size_t cp932 = 0;
        bool japanese = false;
        while (at < text.size() && cp932 < length) {
            const std::size_t n = CharLength(static_cast<unsigned char>(text[at]));
            // Counts two bytes for whatever is not ASCII. Halfwidth katakana take one in CP932,
            // and a last wide character may overshoot (19 becomes 21 for a length of 20), so
            // lengths are approximate.
            cp932 += n == 1 ? 1 : 2;
            japanese |= n > 1;
            at += n;
        }
        // A sample may run over line ends. Starts too near the end of the text fall short of
        // `length` and are dropped, as is pure ASCII, which would look the same in several
        // encodings.
        if (cp932 >= length && japanese) samples.push_back(text.substr(start, at - start));
        // Without this stop the loop's step would add 1 to npos, which wraps to 0, and begin again
        // at the start of the text.
        if (text.find('\n', start) == std::string::npos) break;
    }
    return samples;
}

// libuchardet, when installed (loaded at run time: it is no dependency).
struct Uchardet {
    // Null when the library cannot be loaded. It must stay the first member, because the
    // initialisers below test it and members are initialised in the order of declaration.
    void* library = dlopen("libuchardet.so.0", RTLD_NOW);
    using New = void* (*)();
    using Handle = int (*)(void*, const char*, std::size_t);
    using End = void (*)(void*);
    using Get = const char* (*)(void*);
    New create = library ? reinterpret_cast<New>(dlsym(library, "uchardet_new")) : nullptr;
    Handle handle = library ? reinterpret_cast<Handle>(dlsym(library, "uchardet_handle_data")) : nullptr;
    End end = library ? reinterpret_cast<End>(dlsym(library, "uchardet_data_end")) : nullptr;
    Get get = library ? reinterpret_cast<Get>(dlsym(library, "uchardet_get_charset")) : nullptr;
    End destroy = library ? reinterpret_cast<End>(dlsym(library, "uchardet_delete")) : nullptr;

    // One missing function is enough to go without the comparison, since Detects calls all five
    // unchecked.
    bool Available() const { return create && handle && end && get && destroy; }
    bool Detects(const std::string& bytes, const Target& target) const {
        // A new detector for each sample, so that nothing learned from one carries over to the
        // next.
        void* detector = create();
        handle(detector, bytes.data(), bytes.size());
        end(detector);
        // Copied into a string before the detector is deleted, because the returned name belongs
        // to the detector.
        const std::string name = get(detector);
        destroy(detector);
        for (const char* expected : target.uchardetNames) {
            if (expected != nullptr && name == expected) return true;
        }
        return false;
    }
};

// `detects` takes the converted bytes and the target and tells whether the answer was right. Each
// row starts from the same UTF-8 samples, but the number counted may differ where a conversion
// fails.
template <typename Detects>
void PrintTable(const char* title, const std::string& text, Detects detects) {
    std::printf("\n%s: share of samples detected right (samples per column)\n%-18s", title, "length (bytes)");
    for (const std::size_t length : kLengths) std::printf("%9zu", length);
    std::printf("\n");
    for (const Target& target : kTargets) {
        std::printf("%-18s", target.label);
        for (const std::size_t length : kLengths) {
            std::size_t right = 0;
            std::size_t total = 0;
            for (const std::string& sample : Samples(text, length)) {
                const std::string bytes = Convert(sample, target.iconvName);
                if (bytes.empty()) continue;  // a character without a form in this encoding
                ++total;
                right += detects(bytes, target) ? 1 : 0;
            }
            // Nothing could be tested in this cell, and a share would divide by zero.
            if (total == 0) {
                std::printf("%9s", "-");
            } else {
                // Two blanks, six places and the percent sign make nine characters, the width of
                // the column heads.
                std::printf("  %6.2f%%", 100.0 * static_cast<double>(right) / static_cast<double>(total));
            }
        }
        std::printf("\n");
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s TEXT.txt [TEXT.txt...] (UTF-8 Japanese text)\n", argv[0]);
        return 2;
    }
    std::string text;
    for (int i = 1; i < argc; ++i) {
        std::ifstream in(argv[i], std::ios::binary);
        std::stringstream content;
        content << in.rdbuf();
        text += content.str();
    }
    std::printf("%zu bytes of text; samples per length:", text.size());
    // These are the samples before conversion; a cell of the tables may rest on fewer.
    for (const std::size_t length : kLengths) std::printf(" %zu:%zu", length, Samples(text, length).size());
    std::printf("\n");
    PrintTable("PelMor", text, [](const std::string& bytes, const Target& target) {
        return text::DetectEncoding(bytes, true).encoding == target.expected;
    });
    const Uchardet uchardet;
    if (uchardet.Available()) {
        PrintTable("libuchardet", text,
                   [&](const std::string& bytes, const Target& target) { return uchardet.Detects(bytes, target); });
    } else {
        std::printf("\nlibuchardet is not installed: no comparison\n");
    }
    return 0;
}
