// The run's reading of documents: the text of an office document, a book
// or a PDF is what the matcher scans, so its hits are lines of that text.
// A document file found by the walk is read and scanned on whichever
// scanning thread claims it, like a plain file; a member of an archive is
// read on the thread that enters the archive.
#include <string>

#include "documents/text_lines.h"
#include "engine/memory_block_reader.h"
#include "platform/disk_path.h"
#include "results/find_log.h"
#include "results/list_entry_store.h"
#include "search/find_run.h"

void CFindRun::ConfigureDocuments() {
    std::string folder;
    if (m_settings.documentWorkDir.IsEmpty() || !platform::ToDiskPath(m_settings.documentWorkDir.View(), folder)) {
        folder.clear();
    }
    m_documents.Configure(folder, m_settings.documentCacheLimit);
    m_documents.SetStopHook([this] { return PumpMessages(); });
}

int CFindRun::ScanDocument(const CDString& item, EDocumentKind kind) {
    std::string text;
    std::string error;
    bool read = false;
    if (m_item.fMember && m_item.held.IsHeld()) {
        const std::vector<char>& bytes = m_item.held.GetBytes();
        read = m_documents.ReadBytes(kind, std::string_view(bytes.data(), bytes.size()), text, error);
    } else {
        std::string disk;
        if (!platform::ToDiskPath(item.View(), disk)) {
            LogOpenError(item);
            return 1;
        }
        // An extracted member lands in a new folder each run: its text is not kept.
        read = m_documents.ReadFile(kind, disk, text, error, !m_item.fMember);
    }
    if (m_documents.WasStopped()) {
        return 0;
    }
    if (!read) {
        LogDocumentError(m_item.fMember ? m_item.displayChain.Text() : item, error);
        return 1;
    }
    CMemoryBlockReader reader(text);
    return m_pMatcher->ScanFile(reader, *m_buffer, *this);
}

// On a scanning thread: the reader shares the run's cache; the stop test
// is the record's pump, so that the thread that hands the record on lets
// the user interface run where a read here would have.
int CFindRun::ScanDocumentAhead(const CDString& item, EDocumentKind kind, CReadAheadFile& read,
                                CAheadScanTools& tools) {
    std::string disk;
    if (!platform::ToDiskPath(item.View(), disk)) {
        read.tried = false;  // the search thread logs it
        return 0;
    }
    CDocumentReader documents = m_documents.SharingCache();
    documents.SetStopHook([&read] { return read.hits.PumpMessages(); });
    std::string text;
    std::string error;
    const bool extracted = documents.ReadFile(kind, disk, text, error);
    if (documents.WasStopped()) {
        return 0;
    }
    if (!extracted) {
        read.hits.AddDocumentError(error);
        return 1;
    }
    CMemoryBlockReader reader(text);
    return tools.matcher->ScanFile(reader, tools.buffer, read.hits);
}

// One line for the document, and the search goes on.
void CFindRun::LogDocumentError(const CDString& path, std::string_view reason) {
    CDString message;
    message.LoadString(kMsgDocumentErrorLog);
    message += " (";
    message += Utf8ToCp932Marked(reason).c_str();
    message += ")";
    CFindLog& log = m_store.Log();
    log.AppendLog(path, true);
    log.AppendLogLine(message, true);
}
