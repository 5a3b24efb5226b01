/*
 * Keeps one reader alive and reconfigures it only when the folder or cache size worked out from
 * the options differs from the stored pair, or SearchRan cleared the flag.
 */
#include "opening/preview_documents.h"

#include <algorithm>
#include <cstdint>

#include "platform/disk_path.h"
#include "settings/options.h"

CDocumentReader& CPreviewDocuments::For(const COptions& options) {
    std::string workFolder;
    if (options.strFTWorkPath.IsEmpty() || !platform::ToDiskPath(options.strFTWorkPath.View(), workFolder)) {
        workFolder.clear();
    }
    // No usable folder forces 0, as does a negative setting; 64 is passed on as 64 << 20 =
    // 67108864 bytes.
    const int cacheMb = workFolder.empty() ? 0 : std::max(0, options.iDocCacheMb);
    if (!m_configured || workFolder != m_workFolder || cacheMb != m_cacheMb) {
        m_reader.Configure(workFolder, static_cast<std::uint64_t>(cacheMb) << 20);
        m_workFolder = workFolder;
        m_cacheMb = cacheMb;
        m_configured = true;
    }
    return m_reader;
}
