/*
 * Resolves a result entry to the path of a file to open. GetDocumentPath goes from a line entry to
 * its file entry, returns a plain file's path, and for an archive member picks one item of the
 * chain kept in the entry's text. When that item no longer exists, ReExtract has the archive
 * manager extract the member and stores the new chain in the entry, where later calls find it.
 */
#include "opening/document_path.h"

#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_types.h"
#include "fileaccess/dfile.h"
#include "results/list_entry_format.h"

namespace {

constexpr char kChainSeparator = ';';

// The item of the extracted chain that `mode` takes; empty when the chain
// is empty.
CDString Candidate(const CDTokenList& chain, int mode) {
    const int last = chain.GetCount() - 1;
    if (last < 0) return CDString();
    if (mode == kDocumentForEditor) return chain.GetItem(last);
    // In a chain of one item there is none before the last, so both modes take item 0.
    const CDString before = chain.GetItem(last > 0 ? last - 1 : 0);
    CDFile file(before);
    if (IsArchiveExt(file.GetExtension()) && last > 0) return chain.GetItem(last);
    return before;
}

bool Exists(const CDString& path) { return !path.IsEmpty() && CDFile(path).Exists(); }

// A file entry is a member when its text holds an extracted chain, or when
// its name is a chain and no plain file of that name is there: a plain
// name may hold a ';' too.
bool IsMember(const CListEntry& file, const CDString& plainPath) {
    return !file.m_text.IsEmpty() ||
           (file.m_file.GetPath().Find(static_cast<unsigned>(kChainSeparator)) >= 0 && !Exists(plainPath));
}

// Keeps the wait cursor on for its own lifetime, so each way out of ReExtract turns it off again.
// It holds a reference to the callbacks, which must outlive it.
class WaitCursor {
public:
    explicit WaitCursor(const CReExtractUi& ui) : m_ui(ui) {
        if (m_ui.wait) m_ui.wait(true);
    }
    ~WaitCursor() {
        if (m_ui.wait) m_ui.wait(false);
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    const CReExtractUi& m_ui;
};

bool ReExtract(CListEntryArray& entries, uint32_t fileIndex, int mode, CDArchiveManager& archives,
               const CReExtractUi& ui) {
    const int pathIndex = entries.FindOwnerPath(static_cast<int>(fileIndex));
    if (pathIndex < 0) return false;
    const CDString dir = entries[static_cast<uint32_t>(pathIndex)].m_file.GetPath();
    CListEntry& file = entries[fileIndex];
    const CDString name = file.m_file.GetPath();
    if (ui.status) ui.status(CDString(LowerCaseName(name.View())) + " Scan....");
    CDTokenList display(name, kChainSeparator);
    CDTokenList extracted(file.m_text, kChainSeparator);
    CDFile target;
    WaitCursor wait(ui);
    if (!archives.ReExtract(target, dir, display, extracted, mode == kDocumentForEditor)) return false;
    // Stored only after success: a failed extraction leaves the entry's old chain as it was.
    file.m_text = extracted.Text();
    return true;
}

}  // namespace

CDString GetDocumentPath(CListEntryArray& entries, uint32_t index, int mode, CDArchiveManager* archives,
                         const CReExtractUi& ui) {
    const int kind = index < entries.GetCount() ? entries.GetEntryKind(index) : kEntryNone;
    if (kind == kEntryNone || kind == kEntryPath) return CDString();
    const int fileIndex = kind == kEntryLine ? entries.FindOwnerFile(static_cast<int>(index)) : static_cast<int>(index);
    if (fileIndex < 0) return CDString();
    const uint32_t file = static_cast<uint32_t>(fileIndex);
    CDString plain;
    if (!FormatFileRow(entries, file, plain)) return CDString();
    // A plain path without a ';' is returned without a look at the disk; only members are checked
    // for existence.
    if (!IsMember(entries[file], plain)) return plain;
    CDString candidate = Candidate(CDTokenList(entries[file].m_text, kChainSeparator), mode);
    if (Exists(candidate)) return candidate;
    if (archives == nullptr || !ReExtract(entries, file, mode, *archives, ui)) return CDString();
    // ReExtract has rewritten the entry's text, so the choice is made again from the new chain.
    candidate = Candidate(CDTokenList(entries[file].m_text, kChainSeparator), mode);
    return Exists(candidate) ? candidate : CDString();
}
