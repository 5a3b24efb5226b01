// The one place where a scanned file meets its encoding: the matcher reads
// it through the run's decoding reader, its hits reach the store with
// offsets in the file as stored, and bytes that were not valid in the
// file's encoding get one log line.
#include <string>

#include "engine/decoded_hit_sink.h"
#include "results/find_log.h"
#include "results/list_entry_store.h"
#include "search/find_run.h"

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

}  // namespace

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
