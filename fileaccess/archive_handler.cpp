/*
 * Implements the archive handlers: a base with neutral answers, one that works through an archive
 * library, and a placeholder that extracts nothing. Load binds the type and work folder, and
 * ArchiveExists then sets the archive path that listing and extraction both read. Listing runs
 * through FindFirst and FindNext, with TakeListingResult turning library results into the current
 * member. ExtractMember checks the target path and asks for a session only when the file is not
 * there yet.
 */
#include "fileaccess/archive_handler.h"

#include "fileaccess/archive_names.h"
#include "fileaccess/dir_helpers.h"
#include "platform/disk_path.h"
#include "platform/local_time.h"

#include <sys/stat.h>

namespace {

// Unpacks the DOS bit fields, where seconds are stored in units of two: time 0x6C50 gives hour 13,
// minute 34 and 16 * 2 = 32 seconds. A zero date, or one that cannot be converted, gives 0.
std::time_t TimeFromDos(std::uint16_t date, std::uint16_t time) {
    if (date == 0) return 0;
    platform::LocalDateTime local;
    local.year = 1980 + (date >> 9);
    local.month = (date >> 5) & 0x0F;
    local.day = date & 0x1F;
    local.hour = time >> 11;
    local.minute = (time >> 5) & 0x3F;
    local.second = (time & 0x1F) * 2;
    std::time_t result = 0;
    return platform::FromLocalDateTime(local, result) ? result : 0;
}

// A regular file (not a link) at the CP932 path: an earlier extraction.
bool IsExtractedFile(const CDString& path) {
    std::string disk;
    struct stat st {};
    return platform::ToDiskPath(path.View(), disk) && lstat(disk.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The part after the last '/'.
CDString NamePart(const CDString& path) {
    int slash = path.ReverseFind('/');
    return path.Mid(slash + 1);
}

CDString Lower(const CDString& text) { return CDString(LowerCaseName(text.View())); }

// A "." part ("./x.txt", "a/./b"): no archiver writes one, and the member
// is extracted without it.
bool HasDotPart(std::string_view name) {
    // The added slashes let one search find a "." part at either end too: "./x.txt" becomes
    // "/./x.txt/". A ".." part does not match.
    const std::string padded = "/" + std::string(name) + "/";
    return padded.find("/./") != std::string::npos;
}

}  // namespace

// Together with FindNext returning 0, this makes a do-while walk run its body exactly once.
int CDArchiveHandler::FindFirst(const char*, bool) { return 1; }

int CDArchiveHandler::FindNext() { return 0; }

// A type of -1 keeps the type set before. The first non-empty work folder stays for good, so later
// calls cannot move it.
int CDArchiveHandler::Load(int type, const char* workDir, bool loadLibrary) {
    if (type != -1) m_nType = type;
    if (m_strWorkDir.IsEmpty() && workDir != nullptr && *workDir != '\0') {
        m_strWorkDir = workDir;
        RemoveBackslash(m_strWorkDir);
    }
    if (!loadLibrary) return 1;
    return LoadLibrary() ? 1 : 0;
}

std::unique_ptr<CDArchiveExtraction> CDArchiveHandler::OpenExtraction(std::vector<std::size_t>) { return nullptr; }

int CDArchiveHandler::ExtractMember(const CDMemberRequest&, const std::function<CDArchiveExtraction*()>&, CDString&,
                                    CDString&, CDHeldMember*) {
    return -1;
}

// Must run before FindFirst, OpenExtraction or ExtractMember, which take the archive path from
// m_archive. Without a loaded library it returns 0 and leaves the former path in place.
int CDArchiveHandler::ArchiveExists(const CDString& path) {
    if (!IsLibraryLoaded()) return 0;
    m_archive.SetPath(path);
    return m_archive.Exists();
}

bool CDArchiveLibHandler::LoadLibrary() {
    if (m_library) return true;
    std::unique_ptr<CDArchiveLibrary> library = CreateArchiveLibrary(static_cast<CDArchiveType>(m_nType));
    if (!library || !library->Load()) return false;
    // The hook captures this handler, so the library must not be used after the handler is gone.
    library->SetAbortHook([this] { return m_hooks.Stopped(); });
    // Stored only after Load has succeeded, so a failed attempt leaves m_library empty and the
    // next call tries again.
    m_library = std::move(library);
    return true;
}

const char* CDArchiveLibHandler::GetBackendName() const { return m_library ? m_library->GetBackendName() : ""; }

CDFindData CDArchiveLibHandler::MemberEntry(const CDArchiveMemberInfo& info) {
    CDFindData entry;
    entry.attributes = AttributesFromText(info.strAttribute);
    entry.name = info.strFileName;
    // The 64-bit size is split in two halves: 5368709120 bytes give sizeLow 1073741824 and
    // sizeHigh 1.
    entry.sizeLow = static_cast<std::uint32_t>(info.nOriginalSize);
    entry.sizeHigh = static_cast<std::uint32_t>(info.nOriginalSize >> 32);
    entry.lastWriteTime = TimeFromDos(info.wDate, info.wTime);
    return entry;
}

int CDArchiveLibHandler::FindFirst(const char*, bool) {
    m_listing.reset();
    if (!m_library) return 0;
    m_listing = m_library->OpenArchive(m_archive.GetPath().ToStdString());
    if (!m_listing) {
        m_hooks.Log(m_archive.GetPath() + ": the archive cannot be opened");
        return 0;
    }
    CDArchiveMemberInfo info;
    return TakeListingResult(m_listing->FindFirst(info), info);
}

int CDArchiveLibHandler::FindNext() {
    if (!m_listing) return 0;
    CDArchiveMemberInfo info;
    return TakeListingResult(m_listing->FindNext(info), info);
}

// Result 0 is a member, 2 a member to log and skip, a negative value an error, and anything else
// the end of the list. Skipping happens in the loop, so callers see only usable members or 0.
int CDArchiveLibHandler::TakeListingResult(int result, CDArchiveMemberInfo& info) {
    while (result == 2) {
        m_hooks.Log(m_archive.GetPath() + ";" + CDString(DisplayMemberName(info.strFileName).c_str()) + ": left out, " +
                    CDString(m_listing->GetErrorText().c_str()));
        result = m_listing->FindNext(info);
    }
    if (result == 0) {
        m_currentInfo = info;
        SetCurrent(MemberEntry(info));
        return 1;
    }
    if (result < 0) m_hooks.Log(m_archive.GetPath() + ": " + CDString(m_listing->GetErrorText().c_str()));
    // The damage text is asked for at a normal end as well as after an error, and has to be read
    // before the listing is released.
    const std::string damage = m_listing->GetDamage();
    if (!damage.empty()) m_hooks.Log(m_archive.GetPath() + ": " + CDString(damage.c_str()));
    m_listing.reset();
    return 0;
}

// Fills an empty `extractionDir` in place, so a caller that keeps the string uses the same folder
// for its next members. Work folder "/work" and archive "a.zip" give "/work/a.zip".
bool CDArchiveLibHandler::PrepareExtractionDir(CDString& extractionDir) const {
    if (extractionDir.IsEmpty()) {
        if (m_strWorkDir.IsEmpty()) {
            m_hooks.Log(m_archive.GetPath() + ": no work directory for extracting");
            return false;
        }
        extractionDir = m_strWorkDir + "/" + m_archive.GetFileName();
    }
    // A folder that could never be removed again (directly below the
    // root, or a relative path) is not extracted into.
    if (!IsDeletablePath(extractionDir)) {
        m_hooks.Log(m_archive.GetPath() + ": the work directory " + m_strWorkDir + " cannot be used");
        return false;
    }
    return true;
}

int CDArchiveLibHandler::Extract(const CDString& member, CDString& outPath, CDString& extractionDir) {
    // Owns the one-off session that the lambda opens. It is declared out here so that the session
    // lives until ExtractMember has returned.
    std::unique_ptr<CDArchiveExtraction> own;
    CDMemberRequest request;
    request.strName = member.ToStdString();
    return ExtractMember(
        request, [this, &own] { return (own = OpenExtraction({})).get(); }, outPath, extractionDir, nullptr);
}

std::unique_ptr<CDArchiveExtraction> CDArchiveLibHandler::OpenExtraction(std::vector<std::size_t> plan) {
    if (!m_library) return nullptr;
    // Set before each opening, so a new session starts with the limits that the hooks hold at that
    // moment.
    m_library->SetLimits(m_hooks.limits);
    return m_library->OpenExtraction(m_archive.GetPath().ToStdString(), std::move(plan));
}

int CDArchiveLibHandler::ExtractMember(const CDMemberRequest& request,
                                       const std::function<CDArchiveExtraction*()>& session, CDString& outPath,
                                       CDString& extractionDir, CDHeldMember* held) {
    if (!m_library || !PrepareExtractionDir(extractionDir)) return -1;
    const CDString member(request.strName.c_str());
    CDMemberPath target = MemberPathBelow(extractionDir.View(), request.strName);
    CDString chain = m_archive.GetPath() + ";" + member;
    // A refused name ends here, before outPath is set or a session is opened.
    if (!target.strRefusal.empty()) {
        m_hooks.Log(chain + ": refused, " + CDString(target.strRefusal.c_str()));
        return -1;
    }
    outPath = CDString(target.strOutPath.c_str());
    // A file left by an earlier extraction is reused: the call succeeds without a session, and
    // `held` is not touched.
    if (IsExtractedFile(outPath)) return 0;

    CDString status = Lower(m_archive.GetFileName()) + ";" + Lower(NamePart(member)) + " ";
    CDString extracting;
    extracting.LoadString(664);
    status += extracting + "...";
    m_hooks.Status(status);
    // Called this late because it may open the archive; in a list walk it returns the session
    // already open, so reading goes on from there.
    CDArchiveExtraction* extraction = session();
    if (extraction == nullptr) {
        m_hooks.Log(chain + ": the archive cannot be opened");
        return -1;
    }
    CDExtractResult result = extraction->Extract(request, extractionDir.ToStdString());
    if (result.status != CDExtractStatus::kOk) {
        // A stop by the user still counts as a failure for the caller, but writes no log line.
        if (result.status != CDExtractStatus::kAborted) m_hooks.Log(chain + ": " + CDString(result.strMessage.c_str()));
        return -1;
    }
    // Extract passes a null `held`, so a result may be in memory only for requests that came with
    // one.
    if (result.fInMemory)
        held->Hold(std::move(result.bytes), extractionDir.ToStdString(), request.strName, chain.ToStdString());
    else if (target.fShortened)
        m_hooks.Log(chain + ": name too long for the work folder, extracted as " + outPath);
    if (HasDotPart(request.strName))
        m_hooks.Log(chain + ": name with \".\" parts, read as " +
                    CDString(target.strOutPath.substr(extractionDir.ToStdString().size() + 1).c_str()));
    m_hooks.Status(status + "OK");
    return 0;
}

// Ignores the request to load a library and reports success, so the type and work folder are set
// although Extract always fails.
int CDArchivePlaceholderHandler::Load(int type, const char* workDir, bool) {
    CDArchiveHandler::Load(type, workDir, false);
    return 1;
}

int CDArchivePlaceholderHandler::Extract(const CDString&, CDString&, CDString&) { return -1; }
