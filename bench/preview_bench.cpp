// pelmor-preview-bench: how long the preview takes to read the lines
// around a hit, for a hit near the start, in the middle and at the end of
// a large file.
//
//   pelmor-preview-bench FILE [ROUNDS]
//
// The hits are the first line starts at 1 %, 50 % and 99.9 % of the file;
// their line numbers are counted once beforehand (not timed). Each round
// reads the preview of each hit (ten lines before and after, as the
// window does by default) through the same code as the preview pane.
// Prints per hit: the line number, the median and the largest time of the
// rounds in milliseconds, and the lines shown.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "opening/preview_lines.h"
#include "results/list_entry_array.h"

namespace {

struct Hit {
    std::int64_t offset = 0;
    std::uint32_t line = 0;
};

// The line starts at the given fractions of the file, with their numbers.
std::vector<Hit> FindHits(const std::string& path, const std::vector<double>& fractions) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::int64_t>(in.tellg());
    in.seekg(0);
    std::vector<Hit> hits;
    std::vector<char> block(1 << 20);
    std::int64_t offset = 0;
    std::uint32_t line = 1;
    std::size_t next = 0;
    bool atStart = true;
    while (next < fractions.size() && in) {
        in.read(block.data(), static_cast<std::streamsize>(block.size()));
        const auto got = static_cast<std::size_t>(in.gcount());
        for (std::size_t i = 0; i < got && next < fractions.size(); ++i, ++offset) {
            if (atStart && offset >= static_cast<std::int64_t>(fractions[next] * static_cast<double>(size))) {
                hits.push_back({offset, line});
                ++next;
            }
            atStart = block[i] == '\n';
            line += atStart;
        }
    }
    return hits;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pelmor-preview-bench FILE [ROUNDS]\n");
        return 2;
    }
    const std::string path = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 20;
    const auto slash = path.rfind('/');
    const std::string dir = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1);
    for (const Hit& hit : FindHits(path, {0.01, 0.5, 0.999})) {
        CListEntryArray entries;
        if (entries.SetSize(3) != 1) return 1;
        entries[0].m_file.SetPath(dir.c_str());
        entries[1].m_file.SetPath(name.c_str());
        entries[2].m_nOpenOrLine = hit.line;
        entries[2].m_nRankOrPos = static_cast<std::int32_t>(static_cast<std::uint32_t>(hit.offset));
        PreviewRequest request;
        std::vector<double> times;
        std::size_t shown = 0;
        for (int round = 0; round < rounds; ++round) {
            const auto start = std::chrono::steady_clock::now();
            const PreviewContent content = ReadPreview(entries, 2, request);
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            shown = content.lines.size();
        }
        std::sort(times.begin(), times.end());
        std::printf("line=%u offset=%lld median_ms=%.3f max_ms=%.3f lines_shown=%zu\n", hit.line,
                    static_cast<long long>(hit.offset), times[times.size() / 2], times.back(), shown);
    }
    return 0;
}
