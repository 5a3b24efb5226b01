#include "fileaccess/archive_held_member.h"

#include "fileaccess/archive_names.h"
#include "fileaccess/archive_output.h"

void CDHeldMember::Hold(std::vector<char> bytes, std::string extractionDir, std::string name, std::string logName) {
    m_fHeld = true;
    m_bytes = std::move(bytes);
    m_strExtractionDir = std::move(extractionDir);
    m_strName = std::move(name);
    m_strLogName = std::move(logName);
}

void CDHeldMember::Release() {
    m_fHeld = false;
    m_bytes = std::vector<char>();
}

CDExtractResult CDHeldMember::Write() const {
    const CDMemberPath target = MemberPathBelow(m_strExtractionDir, m_strName);
    CDMemberOutput output;
    CDExtractResult opened = output.Open(m_strExtractionDir, target);
    if (opened.status != CDExtractStatus::kOk) return opened;
    if (!output.Write(m_bytes.data(), m_bytes.size())) return Outcome(CDExtractStatus::kFailed, output.GetErrorText());
    return CommitMember(output, target);
}
