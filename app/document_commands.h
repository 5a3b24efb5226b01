// The tag document's file commands: open (also from the recent-file list,
// the command line and the file manager), save and save as, with the
// file dialogs and the recent-file list.
#pragma once

#include <string>

class CPelmorDoc;
class CRecentFiles;
class QWidget;

class CDocumentCommands {
public:
    CDocumentCommands(CPelmorDoc& document, CRecentFiles& recent, QWidget& window);

    // Opens the tag file at the CP932 path as the document, unless it is
    // the document's own path already. On success the path becomes the
    // document's and enters the recent-file list.
    bool OpenPath(const std::string& path);

    // The file prompt; choosing the open file reads it again.
    void Open();
    // The recent file `index`; one that cannot be opened leaves the list.
    void OpenRecent(std::size_t index);
    // Save writes to the document's path, or asks for a name like Save as
    // when it has none or is the automatic tag file.
    bool Save(const std::string& autoTagPath);
    bool SaveAs();

private:
    CPelmorDoc& m_document;
    CRecentFiles& m_recent;
    QWidget& m_window;
};
