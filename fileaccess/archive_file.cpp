#include "fileaccess/archive_file.h"

#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_cleanup.h"

CDArchiveFile::~CDArchiveFile() {
    if (!m_strExtractionDir.IsEmpty()) RemoveExtractionDir(m_strExtractionDir);
}

int CDArchiveFile::Open(int type, const CDString& path) {
    m_nType = type;
    SetPath(path);
    m_pHandler = m_manager.GetHandler(type);
    if (m_pHandler == nullptr) return 0;
    return m_pHandler->ArchiveExists(GetPath()) ? 1 : 0;
}

int CDArchiveFile::Extract(const CDString& member, CDString& outPath) {
    if (m_pHandler == nullptr || !m_pHandler->ArchiveExists(GetPath())) return 0;
    return m_pHandler->Extract(member, outPath, m_strExtractionDir) == 0 ? 1 : 0;
}

void CDArchiveFile::ClearCache() {
    if (!m_strExtractionDir.IsEmpty()) RemoveExtractionDir(m_strExtractionDir);
}

int CDArchiveListFile::Open(int type, const CDString& path) {
    if (!CDArchiveFile::Open(type, path)) return 0;
    m_manager.Hooks().Status(CDString(LowerCaseName(GetFileName().View())) + " Scan....");
    ClearCache();
    if (m_pHandler->FindFirst("*.*", true)) {
        do {
            m_members.push_back(m_pHandler->GetCurrent());
        } while (m_pHandler->FindNext());
    }
    Reset();
    return 1;
}

int CDArchiveListFile::Reset() {
    m_nCurrent = -1;
    return 1;
}

int CDArchiveListFile::FindByName(const char* name) {
    for (const CDFindData& member : m_members) {
        if (member.name == name) return 1;
    }
    return 0;
}

int CDArchiveListFile::Next(const char* name) {
    if (name != nullptr) return FindByName(name);
    if (m_nCurrent == GetMemberCount()) m_nCurrent = -1;
    while (++m_nCurrent < GetMemberCount()) {
        if (m_pHandler->Accept(&m_members[m_nCurrent])) return 1;
    }
    return 0;
}

const CDFindData* CDArchiveListFile::Current() const {
    if (m_nCurrent < 0 || m_nCurrent >= GetMemberCount()) return nullptr;
    return &m_members[m_nCurrent];
}

void CDArchiveListFile::ClearCache() {
    m_members.clear();
    m_nCurrent = -1;
}
