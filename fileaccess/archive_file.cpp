#include "fileaccess/archive_file.h"

#include "fileaccess/archive_cleanup.h"
#include "fileaccess/archive_manager.h"
#include "fileaccess/archive_names.h"

#include <algorithm>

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
            const CDArchiveMemberInfo& info = m_pHandler->GetCurrentInfo();
            m_requests.push_back(CDMemberRequest{info.nIndex, info.strFileName});
        } while (m_pHandler->FindNext());
    }
    Reset();
    return 1;
}

int CDArchiveListFile::Reset() {
    m_nCurrent = -1;
    EndExtraction();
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
        if (Selects(m_members[m_nCurrent])) return 1;
    }
    EndExtraction();
    return 0;
}

// A name that leads out of the folder ("../x.txt", "./../x.txt", "..")
// or starts with a "." part ("./x.txt") begins with '.', which the
// conditions take for a hidden file. It is judged as if it lay in a
// folder, by the part the patterns look at, so a member the conditions
// select reaches extraction and gets the line that "a/../x.txt" or
// "a/./x.txt" gets.
bool CDArchiveListFile::Selects(const CDFindData& member) const {
    if (m_pHandler->Accept(&member)) return true;
    const bool dotPart = member.name.rfind("./", 0) == 0;
    if (member.name.empty() || member.name[0] != '.' || (!dotPart && MemberNameRefusal(member.name).empty()))
        return false;
    CDFindData inFolder = member;
    inFolder.name = "_/" + member.name;
    return m_pHandler->Accept(&inFolder);
}

std::vector<std::size_t> CDArchiveListFile::Plan() const {
    std::vector<std::size_t> plan;
    for (int i = std::max(m_nCurrent, 0); i < GetMemberCount(); ++i) {
        if (Selects(m_members[i])) plan.push_back(m_requests[i].nIndex);
    }
    return plan;
}

int CDArchiveListFile::ExtractCurrent(CDString& outPath, std::uint64_t memoryLimit, CDHeldMember& held) {
    if (Current() == nullptr || m_pHandler == nullptr) return 0;
    // An open extraction session reads on from its own handle; only a new
    // one needs the archive to be there still.
    if (!m_session && !m_pHandler->ArchiveExists(GetPath())) return 0;
    auto session = [this] {
        if (!m_session) m_session = m_pHandler->OpenExtraction(Plan());
        return m_session.get();
    };
    CDMemberRequest request = m_requests[m_nCurrent];
    request.nMemoryLimit = memoryLimit;
    return m_pHandler->ExtractMember(request, session, outPath, m_strExtractionDir, &held) == 0 ? 1 : 0;
}

void CDArchiveListFile::EndExtraction() { m_session.reset(); }

const CDFindData* CDArchiveListFile::Current() const {
    if (m_nCurrent < 0 || m_nCurrent >= GetMemberCount()) return nullptr;
    return &m_members[m_nCurrent];
}

void CDArchiveListFile::ClearCache() {
    EndExtraction();
    m_members.clear();
    m_requests.clear();
    m_nCurrent = -1;
}
