#include "search/folder_opener.h"

#include <string_view>

bool CFolderOpener::Open(CDFile& file, const CDString& name, platform::ListedAs listed) {
    // A '/' is never the trail byte of a double-byte character.
    const std::string_view path = name.View();
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        return file.OpenRead();
    }
    const std::string_view folder = path.substr(0, slash + 1);
    if (!m_folder.IsOpen() || m_folderPath.View() != folder) {
        m_folderPath = CDString(folder);
        if (!m_folder.Open(folder)) {
            return file.OpenRead();
        }
    }
    if (file.OpenReadIn(m_folder, path.substr(slash + 1), listed)) {
        return true;
    }
    // The handle may hold a folder since removed (an extraction folder made
    // again at the same path): the path itself decides.
    m_folder.Close();
    return file.OpenRead();
}

std::shared_ptr<CSharedFolder> CSharedFolder::For(std::shared_ptr<CSharedFolder> folder, const CDString& path) {
    const std::size_t slash = path.View().rfind('/');
    if (slash == std::string_view::npos) {
        return nullptr;
    }
    const std::string_view wanted = path.View().substr(0, slash + 1);
    if (folder && folder->m_path.View() == wanted) {
        return folder;
    }
    return std::make_shared<CSharedFolder>(wanted);
}

CSharedFolder::CSharedFolder(std::string_view folder) : m_path(folder) { m_folder.Open(folder); }

bool CSharedFolder::Open(CDFile& file, const CDString& name, platform::ListedAs listed) {
    const std::string_view path = name.View();
    if (m_folder.IsOpen() && path.size() > m_path.View().size() &&
        file.OpenReadIn(m_folder, path.substr(m_path.View().size()), listed)) {
        return true;
    }
    // Not reached through the handle: the path itself decides.
    return file.OpenRead();
}
