// The one place where a scanned file meets its encoding: the matcher reads
// it through the run's decoding reader, and its hits reach the store with
// offsets in the file as stored.
#include "engine/decoded_hit_sink.h"
#include "search/find_run.h"

int CFindRun::ScanDecoded(IBlockReader& source) {
    m_decoding.Start(source, m_settings.fileEncoding, m_buffer->Capacity());
    m_context.encoding = m_decoding.Encoding();
    CDecodedHitSink sink(*this, m_decoding);
    return m_pMatcher->ScanFile(m_decoding, *m_buffer, sink);
}
