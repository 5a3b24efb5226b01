// The one place where a scanned file meets its encoding: the matcher reads
// it through the run's decoding reader, its hits reach the store with
// offsets in the file as stored, and bytes that were not valid in the
// file's encoding get one log line.
#include <string>

#include "engine/decoded_hit_sink.h"
#include "results/find_log.h"
#include "results/list_entry_store.h"
#include "search/find_run.h"
#include "search/search_shell.h"

namespace {

// " PATH" and "：文字ｺｰﾄﾞにないﾊﾞｲﾄを〓に置換 (UTF-8, 3)".
void LogInvalidBytes(CFindLog& log, const CListFileContext& file, text::EJapaneseEncoding encoding, uint64_t count) {
    CDString path = file.inArchive ? file.archiveDir : file.path;
    if (file.inArchive) path += file.displayChain;
    CDString message;
    message.LoadString(kMsgInvalidBytesLog);
    message += (" (" + std::string(text::EncodingName(encoding)) + ", " + std::to_string(count) + ")").c_str();
    log.AppendLog(path, true);
    log.AppendLogLine(message, true);
}

// The file a scanning thread opened, read on for the scan; a failed read
// is recorded among the hits, where the scan here would have logged it.
class CAheadFileReader final : public IBlockReader {
public:
    explicit CAheadFileReader(CReadAheadFile& read) : m_read(read) {}

    std::ptrdiff_t ReadBytes(void* dest, std::size_t size) override {
        const std::int64_t got = m_read.file.Read(dest, size);
        if (got < 0) {
            m_read.hits.AddReadError(m_read.file.LastError());
        }
        return static_cast<std::ptrdiff_t>(got);
    }

private:
    CReadAheadFile& m_read;
};

}  // namespace

// On a scanning thread: nothing here may touch the store, the log, the
// shell (but its stop flag) or the run's own file.
void CFindRun::ScanAhead(CWalkStep& step, CReadAheadFile& read, CAheadScanTools& tools,
                         const std::function<bool()>& stopped) {
    const CSearchShell& shell = m_shell;
    read.hits.SetStopTest([&stopped, &shell] { return stopped() || !shell.IsSearching(); });
    if (const EDocumentKind document = DocumentKindOfName(step.path.View()); document != EDocumentKind::kNone) {
        read.encoding = text::EJapaneseEncoding::kCp932;
        read.invalidBytes = 0;
        read.scanResult = ScanDocumentAhead(step.path, document, read, tools);
    } else {
        ScanDecodedAhead(read, tools);
    }
    // A file with entries needs its details; the open file has them.
    if (read.hits.HasEntries() && !step.described && read.file.DescribeOpen(step.entry)) {
        step.described = true;
    }
}

void CFindRun::ScanDecodedAhead(CReadAheadFile& read, CAheadScanTools& tools) {
    CAheadFileReader reader(read);
    tools.decoding.Start(reader, m_settings.fileEncoding, tools.buffer.Capacity());
    CDecodedHitSink sink(read.hits, tools.decoding);
    read.scanResult = tools.matcher->ScanFile(tools.decoding, tools.buffer, sink);
    read.encoding = tools.decoding.Encoding();
    read.invalidBytes = tools.decoding.InvalidCount();
}

int CFindRun::ReplayScan(const CDString& item, CReadAheadFile& read) {
    read.tried = false;
    read.scanned = false;
    ++m_scannedAhead;
    m_context.encoding = read.encoding;
    const CHitRecord::Failures failures{[this, &item](int error) { LogPathError(item, kMsgReadErrorLog, error); },
                                        [this, &item](std::string_view reason) { LogDocumentError(item, reason); }};
    const bool going = read.hits.Replay(*this, failures);
    if (read.invalidBytes > 0) {
        LogInvalidBytes(m_store.Log(), m_context, read.encoding, read.invalidBytes);
    }
    return going ? read.scanResult : 0;
}

int CFindRun::ScanDecoded(IBlockReader& source) {
    m_decoding.Start(source, m_settings.fileEncoding, m_buffer->Capacity());
    m_context.encoding = m_decoding.Encoding();
    CDecodedHitSink sink(*this, m_decoding);
    const int result = m_pMatcher->ScanFile(m_decoding, *m_buffer, sink);
    if (m_decoding.InvalidCount() > 0) {
        LogInvalidBytes(m_store.Log(), m_context, m_decoding.Encoding(), m_decoding.InvalidCount());
    }
    return result;
}
