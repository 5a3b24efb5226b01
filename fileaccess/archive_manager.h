// The archive manager: one handler per archive type, created and loaded
// at start-up, and every archive opened so far, kept until exit so that
// later searches and the opening of results reuse their member lists and
// extracted files.
#pragma once

#include "fileaccess/archive_file.h"
#include "fileaccess/archive_handler.h"
#include "fileaccess/archive_hooks.h"
#include "fileaccess/archive_types.h"
#include "text/dstring.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CDArchiveManager {
public:
    CDArchiveManager() = default;
    // Destroys every archive (each removes its extraction directory), then
    // every handler.
    ~CDArchiveManager();
    CDArchiveManager(const CDArchiveManager&) = delete;
    CDArchiveManager& operator=(const CDArchiveManager&) = delete;

    CDArchiveHooks& Hooks() { return m_hooks; }

    // Creates and loads a handler for each type that has none yet, with
    // `workDir` as its work directory. A handler whose backend is missing
    // stays, unloaded. Existing handlers are not touched. Returns 1.
    int CreateHandlers(const char* workDir);
    CDArchiveHandler* GetHandler(int type) const;

    // The handler exists, its backend is loaded and its settings flag is on.
    bool IsTypeEnabled(int type) const;
    // Any of LHA, ZIP, ARJ.
    bool IsAnyTypeEnabled() const;
    // "*.lzh;*.zip;*.arj", only the enabled ones, in type order.
    CDString GetEnabledPatterns() const;
    // The extension's type is enabled and, for an archive type, archives
    // are entered (`inArchive`).
    bool IsSearchableExt(const char* extension, bool inArchive) const;

    // The archive object for the file at `path`: none when its extension
    // is not searchable or it cannot be opened; the same object for the
    // same path text every time.
    CDArchiveFile* GetArchive(const CDString& path, bool inArchive);

    // The member conditions of every handler.
    void SetHandlerConditions(const CDFindCond& cond);
    void SetHandlerPatterns(const char* patterns);
    // Every archive starts its member iteration over.
    void ResetArchives();
    // Every archive ends its extraction session (at the end of a run).
    void EndExtractions();

    // Extracts the member that a result names again, level by level; see
    // archive_manager.cpp. 1 on success.
    int ReExtract(CDFile& target, const CDString& dir, const CDTokenList& displayChain, CDTokenList& extractedChain,
                  bool last);

private:
    // A directory below the work directory for the archive file `name`
    // that no other archive object uses and that does not exist yet.
    CDString MakeExtractionDir(const CDArchiveHandler& handler, const CDString& name) const;

    CDArchiveHooks m_hooks;
    std::array<std::unique_ptr<CDArchiveHandler>, kArchiveTypeCount> m_handlers;
    std::vector<std::unique_ptr<CDArchiveListFile>> m_archives;
    // The archives by path, and the extraction directories they use.
    std::unordered_map<std::string, CDArchiveListFile*> m_byPath;
    std::unordered_set<std::string> m_extractionDirs;
};

// Chain texts (display and extracted chains): items are appended and
// replaced as they are, duplicates included.
void AppendChainItem(CDTokenList& chain, const char* item);
void SetChainItem(CDTokenList& chain, int index, const char* item);
