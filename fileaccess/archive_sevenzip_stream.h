// One run of `7zz e -so` that writes members of an archive back to back to
// its standard output, in listing order. Where one member ends and the
// next begins is known from the listed sizes; each member's data is checked
// against its listed CRC-32, so a run whose output went out of step is
// noticed at the first member it spoils.
#pragma once

#include "fileaccess/archive_library.h"
#include "fileaccess/archive_member_sink.h"
#include "fileaccess/archive_process.h"
#include "fileaccess/archive_sevenzip_list.h"

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

enum class CDStreamStatus {
    kOk,           // the member's data is in the output, size and CRC right
    kAborted,      // the abort hook asked to stop
    kWriteFailed,  // the output could not be written
    kShort,        // the run ended before the member's data did
    kMismatch,     // the data does not match the listed CRC-32
    kTooLong,      // the last member's data goes on past its listed size
    kNotStarted,   // 7zz could not be started
};

class CDSevenZipStream {
public:
    // `names`: the stored names to ask for; empty asks for the whole
    // archive. 7zz then writes every file member whose name is one of them
    // (every file member), which are the members this stream expects.
    // The run starts with the first Deliver.
    CDSevenZipStream(std::string program, std::string diskPath, const std::vector<CDSevenZipEntry>& entries,
                     std::unordered_set<std::string> names);

    // Whether the member at listing index `index` is still to come.
    bool Expects(std::size_t index) const;
    // Reads on to the member at `index` (expected), passing over the
    // members before it, and writes its data to `output`.
    CDStreamStatus Deliver(std::size_t index, CDMemberSink& output, const CDArchiveLibrary& library);
    // Ends the run: the exit code, -1 when it was killed or did not exit.
    int Finish();
    const std::string& GetErrors() const { return m_process.GetErrors(); }
    // Bytes the last Deliver received for its member.
    std::uint64_t GetReceived() const { return m_nReceived; }

private:
    // Reads one expected member's data, into `output` unless it is null.
    CDStreamStatus Pass(const CDSevenZipEntry& entry, CDMemberSink* output, const CDArchiveLibrary& library);

    std::string m_strProgram;
    std::string m_strDiskPath;
    std::unordered_set<std::string> m_names;
    const std::vector<CDSevenZipEntry>& m_entries;
    std::vector<std::size_t> m_expected;  // listing indexes, in the order of the output
    std::vector<std::size_t> m_posOf;     // listing index -> position in m_expected
    std::size_t m_nPos = 0;               // the next position the output reaches
    bool m_fStarted = false;
    std::uint64_t m_nReceived = 0;
    std::vector<char> m_buffer;
    CDProcess m_process;
};
