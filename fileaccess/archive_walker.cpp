/*
 * Walks archives depth first by recursion: Advance opens the item's file as an archive, AdvanceIn
 * steps through its members, and ProcessMember turns a member into the item's file, on which
 * Advance is called again. The position lives in the archive objects, not on the stack, so a later
 * call repeats the descent to find its place. Start and Next wrap this and reduce the three
 * results of Advance to two.
 */
#include "fileaccess/archive_walker.h"

#include "fileaccess/archive_file.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_types.h"
#include "fileaccess/dir_helpers.h"
#include "platform/file_ops.h"

namespace {

// The item's file and chains, to go back to after a member that yielded
// nothing.
class SavedItem {
public:
    explicit SavedItem(const CDArchiveItem& item)
        : m_path(item.pFile->GetPath()), m_display(item.displayChain.Text()), m_extracted(item.extractedChain.Text()) {}

    // Held bytes are released rather than restored, since they belong to the member being given
    // up.
    void Restore(CDArchiveItem& item) const {
        item.pFile->SetPath(m_path);
        item.displayChain = m_display;
        item.extractedChain = m_extracted;
        item.held.Release();
    }

private:
    CDString m_path;
    CDString m_display;
    CDString m_extracted;
};

// The pointer comes from `holder`, so the caller keeps that object alive while using it.
const char* ExtensionOf(const std::string& name, CDFile& holder) {
    holder.SetPath(name.c_str());
    return holder.GetExtension();
}

}  // namespace

void CDArchiveItem::ClearChains() {
    displayChain = "";
    extractedChain = "";
}

void CDArchiveWalker::Init(CDArchiveItem& item, bool listOnly, bool inArchive, const CDFindCond* conditions) {
    item.fMember = false;
    item.ClearChains();
    if (conditions != nullptr) m_manager.SetHandlerConditions(*conditions);
    m_manager.ResetArchives();
    m_fListOnly = listOnly;
    m_fInArchive = inArchive;
}

int CDArchiveWalker::Start(CDArchiveItem& item) {
    item.pOuterArchive = nullptr;
    item.fMember = false;
    item.ClearChains();
    item.held.Release();
    // Taken before Advance, which points pFile at an extracted member.
    item.directory.SetPath(item.pFile->GetDriveDir());
    return MapResult(Advance(item), item);
}

int CDArchiveWalker::Next(CDArchiveItem& item) {
    // Still null when Start found a plain file, which has nothing further to give.
    if (item.pOuterArchive == nullptr) return 0;
    item.fMember = false;
    item.ClearChains();
    item.held.Release();
    return MapResult(Advance(item), item);
}

int CDArchiveWalker::MapResult(int advanced, CDArchiveItem& item) {
    if (advanced == 1) item.fMember = true;
    // Both 0 (the file itself) and 1 (a member) leave something to read; only -1 ends the walk.
    return advanced >= 0 ? 1 : 0;
}

void CDArchiveWalker::FinishReadMember(CDArchiveItem& item, int remainMode, bool addedLines) const {
    if (!item.fMember || m_fListOnly || item.pFile == nullptr) return;
    const bool stays = remainMode == 1 && addedLines;
    if (item.held.IsHeld()) {
        // Writing has to come before the release, which gives up the bytes.
        if (stays) WriteHeldMember(item.held);
        item.held.Release();
        return;
    }
    if (stays) return;
    const CDString& path = item.pFile->GetPath();
    if (IsDeletablePath(path)) platform::RemoveFile(path.View());
}

void CDArchiveWalker::WriteHeldMember(const CDHeldMember& held) const {
    CDExtractResult written = held.Write();
    if (written.status != CDExtractStatus::kOk)
        m_manager.Hooks().Log(CDString(held.GetLogName().c_str()) + ": " + CDString(written.strMessage.c_str()));
}

int CDArchiveWalker::Advance(CDArchiveItem& item) {
    CDArchiveFile* archive = m_manager.GetArchive(item.pFile->GetPath(), m_fInArchive);
    // An archive already open further up this chain is read as a file.
    if (archive == nullptr || archive->IsWalking()) return 0;
    // Set by the outermost level only; nested calls find it filled.
    if (item.pOuterArchive == nullptr) item.pOuterArchive = archive;
    archive->SetWalking(true);
    int result = AdvanceIn(*archive, item);
    archive->SetWalking(false);
    return result;
}

int CDArchiveWalker::AdvanceIn(CDArchiveFile& archive, CDArchiveItem& item) {
    CDFile holder;
    const CDFindData* current = archive.Current();
    if (current != nullptr && m_manager.IsSearchableExt(ExtensionOf(current->name, holder), m_fInArchive)) {
        // Inside a nested archive: go down to where it stopped. Its own
        // file was handed out before (result 0), so only a member counts.
        SavedItem saved(item);
        if (!ProcessMember(archive, item)) return -1;
        // If a.lzh holds b.zip (with x.txt) and then y.txt, the first call yields
        // a.lzh;b.zip;x.txt. The next one goes down into b.zip again, gets -1, and the loop below
        // moves on to y.txt.
        if (Advance(item) == 1) return 1;
        saved.Restore(item);
    }
    SavedItem saved(item);
    while (archive.Next(nullptr)) {
        if (ProcessMember(archive, item)) {
            // 0 means the member is itself the file to read; -1 means a nested archive had nothing
            // to give, so the loop tries the next member.
            if (Advance(item) >= 0) return 1;
        } else if (m_manager.Hooks().Stopped()) {
            return -1;
        }
        saved.Restore(item);
    }
    saved.Restore(item);
    return -1;
}

int CDArchiveWalker::ProcessMember(CDArchiveFile& archive, CDArchiveItem& item) {
    const CDFindData* current = archive.Current();
    if (current == nullptr) return 0;
    CDFile holder;
    // Listing needs just the name, so nothing is extracted and extractedChain stays as it is.
    // Archives go on to extraction, as their members have to be listed too.
    if (m_fListOnly && !IsArchiveExt(ExtensionOf(current->name, holder))) {
        item.pFile->SetPath(current->name.c_str());
        if (item.displayChain.Text().IsEmpty()) AppendChainItem(item.displayChain, archive.GetFileName());
        AppendChainItem(item.displayChain, current->name.c_str());
        return 1;
    }
    item.held.Release();
    // A nested archive is opened as a file by its own walk.
    const bool nested = m_manager.IsSearchableExt(ExtensionOf(current->name, holder), m_fInArchive);
    CDString extracted;
    // A limit of 0 forces a nested archive into a file. On failure the path and chains are still
    // unchanged.
    if (!archive.ExtractCurrent(extracted, nested ? 0 : m_nMemoryLimit, item.held)) return 0;
    item.pFile->SetPath(extracted);
    // Only the outermost archive adds its own name; deeper down, the chain already ends with it as
    // a member name.
    if (item.displayChain.Text().IsEmpty()) AppendChainItem(item.displayChain, archive.GetFileName());
    AppendChainItem(item.displayChain, current->name.c_str());
    AppendChainItem(item.extractedChain, extracted);
    return 1;
}
