// The reader the preview pane reads the text of documents with: the cache
// the search fills (below the work folder, up to the cache size of the
// settings). It is configured when first asked for and again only after a
// search ran or when those settings changed, not for every row shown.
#pragma once

#include <string>

#include "documents/document_text.h"

class COptions;

class CPreviewDocuments {
public:
    // The reader for the work folder and cache size in `options`.
    CDocumentReader& For(const COptions& options);
    // A search ran: the cache folder is counted anew when next asked for.
    void SearchRan() { m_configured = false; }

private:
    CDocumentReader m_reader;
    bool m_configured = false;
    std::string m_workFolder;  // the system path configured, empty: none
    int m_cacheMb = 0;
};
