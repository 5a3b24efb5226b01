/*
 * Cuts the single output of a 7zz run back into members. The constructor works out which members
 * will come and in what order, Deliver starts the process once and reads forward to the wanted
 * one, and Pass consumes exactly one member's bytes. m_nPos ties them together: it only grows, so
 * members have to be asked for in listing order.
 */
#include "fileaccess/archive_sevenzip_stream.h"

#include "fileaccess/crc32.h"

#include <algorithm>

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);
constexpr std::size_t kBlock = 64 * 1024;

}  // namespace

// Only a reference to `entries` is kept, so the vector must outlive the stream and stay unchanged.
CDSevenZipStream::CDSevenZipStream(std::string program, std::string diskPath,
                                   const std::vector<CDSevenZipEntry>& entries, std::unordered_set<std::string> names)
    : m_strProgram(std::move(program)),
      m_strDiskPath(std::move(diskPath)),
      m_names(std::move(names)),
      m_entries(entries),
      m_posOf(entries.size(), kNone),
      m_buffer(kBlock) {
    for (const CDSevenZipEntry& entry : entries) {
        if (entry.fFolder || (!m_names.empty() && m_names.count(entry.strStoredName) == 0)) continue;
        // With a folder at 0, files at 1 to 3 and the first and last file named, m_expected is {1,
        // 3}, m_posOf[1] is 0 and m_posOf[3] is 1.
        m_posOf[entry.info.nIndex] = m_expected.size();
        m_expected.push_back(entry.info.nIndex);
    }
}

bool CDSevenZipStream::Expects(std::size_t index) const {
    return index < m_posOf.size() && m_posOf[index] != kNone && m_posOf[index] >= m_nPos;
}

CDStreamStatus CDSevenZipStream::Deliver(std::size_t index, CDMemberSink& output, const CDArchiveLibrary& library) {
    if (!m_fStarted) {
        // -spd turns wildcard matching off and -- ends the switches, so names holding * or
        // starting with - are taken literally.
        std::vector<std::string> args{"e", "-so", "-spd", "-y", "--", m_strDiskPath};
        args.insert(args.end(), m_names.begin(), m_names.end());
        m_fStarted = true;
        if (!m_process.Start(m_strProgram, args)) return CDStreamStatus::kNotStarted;
    }
    if (!m_process.IsRunning()) return CDStreamStatus::kShort;
    const std::size_t target = m_posOf[index];
    // Skipped members are still read and checked; a failure in one is returned for the member
    // asked for.
    while (m_nPos < target) {
        CDStreamStatus passed = Pass(m_entries[m_expected[m_nPos]], nullptr, library);
        if (passed != CDStreamStatus::kOk) return passed;
        ++m_nPos;
    }
    CDStreamStatus status = Pass(m_entries[index], &output, library);
    ++m_nPos;
    if (status != CDStreamStatus::kOk || m_nPos < m_expected.size()) return status;
    // The last member: nothing may follow it.
    char extra = 0;
    return m_process.Read(&extra, 1) > 0 ? CDStreamStatus::kTooLong : CDStreamStatus::kOk;
}

CDStreamStatus CDSevenZipStream::Pass(const CDSevenZipEntry& entry, CDMemberSink* output,
                                      const CDArchiveLibrary& library) {
    std::vector<char>& buffer = m_buffer;
    std::uint64_t left = entry.info.nOriginalSize;
    std::uint32_t crc = 0;
    m_nReceived = 0;
    while (left > 0) {
        if (library.ShouldAbort()) return CDStreamStatus::kAborted;
        // Never asks for more than is left, as further bytes belong to the next member: 150000
        // bytes take at least three reads, the last of at most 18928 if the others are full.
        long got = m_process.Read(buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(left, kBlock)));
        if (got <= 0) return CDStreamStatus::kShort;
        left -= static_cast<std::uint64_t>(got);
        m_nReceived += static_cast<std::uint64_t>(got);
        crc = UpdateCrc32(crc, buffer.data(), static_cast<std::size_t>(got));
        if (output != nullptr && !output->Write(buffer.data(), static_cast<std::size_t>(got)))
            return CDStreamStatus::kWriteFailed;
    }
    if (entry.crc && crc != *entry.crc) return CDStreamStatus::kMismatch;
    return CDStreamStatus::kOk;
}

int CDSevenZipStream::Finish() { return m_process.IsRunning() ? m_process.Finish(m_nPos < m_expected.size()) : -1; }
