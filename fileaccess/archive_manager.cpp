#include "fileaccess/archive_manager.h"

#include "fileaccess/archive_cleanup.h"
#include "platform/file_ops.h"

namespace {

constexpr int kMaxDirectoryTries = 1000;

}  // namespace

CDArchiveManager::~CDArchiveManager() {
    m_byPath.clear();
    m_archives.clear();
    for (auto& handler : m_handlers) handler.reset();
}

int CDArchiveManager::CreateHandlers(const char* workDir) {
    // At the start: what runs killed midway left in the work folder.
    if (!m_handlers[0] && workDir != nullptr) RemoveExtractionLeftovers(CDString(workDir));
    for (int type = 0; type < kArchiveTypeCount; ++type) {
        if (m_handlers[type]) continue;
        if (type == kArchiveDoc) {
            m_handlers[type] = std::make_unique<CDArchivePlaceholderHandler>(m_hooks);
        } else {
            m_handlers[type] = std::make_unique<CDArchiveLibHandler>(m_hooks);
        }
        m_handlers[type]->Load(type, workDir, true);
    }
    return 1;
}

CDArchiveHandler* CDArchiveManager::GetHandler(int type) const {
    return type >= 0 && type < kArchiveTypeCount ? m_handlers[type].get() : nullptr;
}

bool CDArchiveManager::IsTypeEnabled(int type) const {
    CDArchiveHandler* handler = GetHandler(type);
    return handler != nullptr && handler->IsLibraryLoaded() && m_hooks.TypeFlag(type);
}

bool CDArchiveManager::IsAnyTypeEnabled() const {
    for (int type = 0; type < kArchiveTypeCount; ++type) {
        if (IsArchiveType(type) && IsTypeEnabled(type)) return true;
    }
    return false;
}

CDString CDArchiveManager::GetEnabledPatterns() const {
    CDString patterns;
    for (int type = 0; type < kArchiveTypeCount; ++type) {
        if (!IsArchiveType(type) || !IsTypeEnabled(type)) continue;
        std::string_view extensions = ArchiveTypeExtensions(type);
        while (!extensions.empty()) {
            const std::size_t semicolon = extensions.find(';');
            if (!patterns.IsEmpty()) patterns += ";";
            patterns += "*.";
            patterns += CDString(extensions.substr(0, semicolon));
            extensions = semicolon == std::string_view::npos ? std::string_view() : extensions.substr(semicolon + 1);
        }
    }
    return patterns;
}

bool CDArchiveManager::IsSearchableExt(const char* extension, bool inArchive) const {
    int type = GetTypeOfExt(extension);
    if (!IsTypeEnabled(type)) return false;
    return !IsArchiveType(type) || inArchive;
}

CDArchiveFile* CDArchiveManager::GetArchive(const CDString& path, bool inArchive) {
    CDFile file(path);
    if (!IsSearchableExt(file.GetExtension(), inArchive)) return nullptr;
    auto known = m_byPath.find(path.ToStdString());
    if (known != m_byPath.end()) return known->second;
    int type = GetTypeOfExt(file.GetExtension());
    if (!IsArchiveType(type)) return nullptr;
    auto archive = std::make_unique<CDArchiveListFile>(*this);
    if (!archive->Open(type, path)) return nullptr;
    archive->SetExtractionDir(MakeExtractionDir(*m_handlers[type], archive->GetFileName()));
    m_extractionDirs.insert(archive->GetExtractionDir().ToStdString());
    m_byPath.emplace(path.ToStdString(), archive.get());
    m_archives.push_back(std::move(archive));
    return m_archives.back().get();
}

CDString CDArchiveManager::MakeExtractionDir(const CDArchiveHandler& handler, const CDString& name) const {
    if (handler.GetWorkDir().IsEmpty()) return {};
    const CDString base = handler.GetWorkDir() + "/" + name;
    for (int n = 0; n < kMaxDirectoryTries; ++n) {
        CDString candidate = base;
        if (n > 0) {
            candidate += "~";
            candidate.AppendInt(n);
        }
        bool used = m_extractionDirs.count(candidate.ToStdString()) != 0 || platform::PathExists(candidate.View());
        if (!used) return candidate;
    }
    return {};
}

void CDArchiveManager::SetHandlerConditions(const CDFindCond& cond) {
    for (auto& handler : m_handlers) {
        if (handler) handler->SetConditionRecord(cond);
    }
}

void CDArchiveManager::SetHandlerPatterns(const char* patterns) {
    for (auto& handler : m_handlers) {
        if (!handler) continue;
        CDFindCond cond = handler->GetConditions();
        cond.m_patterns = patterns;
        handler->SetConditionRecord(cond);
    }
}

void CDArchiveManager::ResetArchives() {
    for (auto& archive : m_archives) archive->Reset();
}

void CDArchiveManager::EndExtractions() {
    for (auto& archive : m_archives) archive->EndExtraction();
}

// 1. The target becomes the directory plus the outermost archive's name.
// 2. For each further item of the display chain: the archive at the
//    target; unless `last` is set, an ARJ (type 2 or higher) last level is
//    left unextracted (1); the item must be a member; it is extracted
//    (again, when its file is gone) and replaces its extracted-chain item;
//    it becomes the target.
int CDArchiveManager::ReExtract(CDFile& target, const CDString& dir, const CDTokenList& displayChain,
                                CDTokenList& extractedChain, bool last) {
    int count = displayChain.GetCount();
    target.SetPath(dir + displayChain.GetItem(0));
    for (int i = 1; i < count; ++i) {
        CDArchiveFile* archive = GetArchive(target.GetPath(), true);
        if (archive == nullptr) return 0;
        if (!last && i == count - 1 && archive->GetType() == kArchiveArj) return 1;
        CDString member = displayChain.GetItem(i);
        if (!archive->FindByName(member)) return 0;
        CDString extracted;
        if (!archive->Extract(member, extracted)) return 0;
        SetChainItem(extractedChain, i - 1, extracted);
        target.SetPath(extracted);
    }
    return 1;
}

void AppendChainItem(CDTokenList& chain, const char* item) {
    CDString text = chain.Text();
    if (!text.IsEmpty()) text += chain.Separator();
    text += item;
    chain = text;
}

void SetChainItem(CDTokenList& chain, int index, const char* item) {
    CDTokenList rebuilt("", chain.Separator());
    int count = chain.GetCount();
    for (int i = 0; i < count; ++i) AppendChainItem(rebuilt, i == index ? CDString(item) : chain.GetItem(i));
    if (index >= count) AppendChainItem(rebuilt, item);
    chain = rebuilt.Text();
}
