#include "fileaccess/finder.h"

#include <cstring>

#include "fileaccess/document_kind.h"
#include "platform/cp932.h"
#include "platform/file_attributes.h"
#include "platform/name_mask.h"

namespace {

void TakeDetails(const platform::DirEntry& e, CDFindData& data) {
    data.attributes = e.attributes;
    data.lastWriteTime = e.lastWriteTime;
    data.sizeHigh = static_cast<std::uint32_t>(e.size >> 32);
    data.sizeLow = static_cast<std::uint32_t>(e.size);
}

bool IsCatchAll(const CDString& item) { return item == "*.*" || item == "*"; }

char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

int CDFinder::SetConditions(std::uint32_t kindMask, const char* patterns, std::time_t dateFrom, std::time_t dateTo,
                            bool keywordEmpty) {
    Close();
    ForgetReading();
    m_cond.m_nKindMask = keywordEmpty ? 0 : kindMask;
    if (patterns) m_cond.m_patterns = patterns;
    m_cond.m_dateFrom = dateFrom;
    m_cond.m_dateTo = dateTo;
    m_cond.m_nAttrRequired = platform::kAttrAnyFile;
    m_cond.m_nAttrExcluded = 0;
    CDTokenList& list = m_cond.m_patterns;
    if (!keywordEmpty && list.GetCount() >= 2 && IsCatchAll(list.GetItem(0))) {
        // Item 0 ends at the first separator; drop it with that separator.
        CDString rest = list.Text().Mid(list.Text().Find(static_cast<unsigned>(list.Separator())) + 1);
        list = rest;
        list.AddItem("*.*");
    }
    return 1;
}

void CDFinder::SetConditionRecord(const CDFindCond& cond) {
    Close();
    ForgetReading();
    m_cond = cond;
}

CDFinder::SearchState CDFinder::SaveState() {
    SearchState state;
    state.entries = std::move(m_entries);
    state.next = m_next;
    state.dir = m_dir;
    Close();
    state.current = m_current;
    state.currentDescribed = m_currentDescribed;
    state.attrRequired = m_cond.m_nAttrRequired;
    state.attrExcluded = m_cond.m_nAttrExcluded;
    return state;
}

void CDFinder::RestoreState(SearchState state) {
    m_entries = std::move(state.entries);
    m_next = state.next;
    m_dir = std::move(state.dir);
    m_current = std::move(state.current);
    m_currentDescribed = state.currentDescribed;
    m_cond.m_nAttrRequired = state.attrRequired;
    m_cond.m_nAttrExcluded = state.attrExcluded;
}

int CDFinder::FindFirst(const char* pathMask, bool filesOnly) { return Open(pathMask, filesOnly, false); }

int CDFinder::FindExact(const char* path, bool filesOnly) { return Open(path, filesOnly, true); }

bool CDFinder::Describe(const CDString& path, CDFindData& data) {
    platform::DirEntry entry;
    if (!platform::DescribeEntry(path.View(), entry)) return false;
    TakeDetails(entry, data);
    return true;
}

// Accept looks at the time only through the date range, and at the
// attributes only for the directory bit (Open sets masks that take a file
// with or without the read-only bit); the size it never needs.
platform::EntryDetail CDFinder::ListingDetail() const {
    const bool needed =
        m_cond.m_nAttrRequired != platform::kAttrDirectory && (m_cond.m_dateFrom != 0 || m_cond.m_dateTo != 0);
    return (m_detailsOnDemand && !needed) ? platform::EntryDetail::kKindOnly : platform::EntryDetail::kFull;
}

int CDFinder::Open(const char* path, bool filesOnly, bool exact) {
    Close();
    if (filesOnly) {
        m_cond.m_nAttrRequired = platform::kAttrAnyFile;
        m_cond.m_nAttrExcluded = platform::kAttrDirectory;
    } else {
        m_cond.m_nAttrRequired = platform::kAttrDirectory;
        m_cond.m_nAttrExcluded = 0;
    }
    CDString text(path);
    int slash = text.ReverseFind('/');
    m_dir = text.Left(slash + 1);
    CDString name = text.Mid(slash + 1);
    const auto kinds = filesOnly ? platform::EntryKinds::kFiles : platform::EntryKinds::kDirectories;
    bool listed;
    if (exact) {
        listed = platform::LookUpEntry(m_dir.View(), name.View(), kinds, m_entries);
    } else if (m_reuseListing && platform::HasWildcard(name.View())) {
        listed = ListFromReading(name.View(), kinds);
    } else {
        int error = 0;
        listed = platform::ListDirectory(m_dir.View(), name.View(), kinds, m_entries, ListingDetail(), &error);
        if (!listed) ReportReadError(m_dir, error);
    }
    if (!listed) return 0;
    return Advance();
}

void CDFinder::SetReuseListing(bool reuse) {
    m_reuseListing = reuse;
    ForgetReading();
}

void CDFinder::ForgetReading() {
    m_reading.clear();
    m_readingValid = false;
    m_readingError = 0;
}

bool CDFinder::ListFromReading(std::string_view mask, platform::EntryKinds kinds) {
    const platform::EntryDetail detail = ListingDetail();
    const bool enough = m_readingDetail == platform::EntryDetail::kFull || detail == platform::EntryDetail::kKindOnly;
    const bool sameFolder = m_readingValid && m_readingDir == m_dir;
    // A folder that could not be read was reported when it was tried.
    if (sameFolder && m_readingError != 0) return false;
    if (!sameFolder || !enough) {
        m_readingDir = m_dir;
        m_readingDetail = detail;
        m_readingValid = true;
        if (!platform::ListDirectory(m_dir.View(), "*", platform::EntryKinds::kAll, m_reading, detail,
                                     &m_readingError)) {
            ReportReadError(m_dir, m_readingError);
            return false;
        }
    }
    const bool wantDirs = kinds == platform::EntryKinds::kDirectories;
    for (const platform::DirEntry& entry : m_reading) {
        const bool isDir = (entry.attributes & platform::kAttrDirectory) != 0;
        if (isDir == wantDirs && platform::MatchesNameMask(mask, entry.name)) m_entries.push_back(entry);
    }
    return true;
}

int CDFinder::FindNext() { return Advance(); }

int CDFinder::Advance() {
    while (m_next < m_entries.size()) {
        const platform::DirEntry& entry = m_entries[m_next++];
        if (entry.error != 0) {
            ReportUnexamined(entry);
            continue;
        }
        // Filled in place: the candidate keeps its buffer from entry to entry.
        TakeDetails(entry, m_candidate);
        m_candidate.name = entry.name;
        if (!Accept(&m_candidate)) continue;
        if (entry.exactName) {
            std::swap(m_current, m_candidate);
            m_currentDescribed = entry.described;
            return 1;
        }
        if (m_nameErrorSink) m_nameErrorSink(m_dir + m_candidate.name.c_str());
    }
    Close();
    return 0;
}

void CDFinder::ReportUnexamined(const platform::DirEntry& entry) {
    const bool files = m_cond.m_nAttrRequired != platform::kAttrDirectory;
    if (files && !entry.name.empty() && entry.name[0] != '.' && MatchPatterns(entry.name) != 0)
        ReportReadError(m_dir + entry.name.c_str(), entry.error);
}

void CDFinder::ReportReadError(const CDString& path, int error) const {
    if (m_readErrorSink) m_readErrorSink(path, error);
}

void CDFinder::Close() {
    m_entries.clear();
    m_next = 0;
}

// The file predicate. The first rule that decides ends the test:
//  1. a name beginning with '.' is rejected (".", "..", dot files);
//  2-3. the attribute masks;
//  4. in a directory enumeration every directory left is accepted;
//  5. the date range (inclusive bounds, each applied on its own);
//  6. the patterns: no match rejects, an explicit pattern accepts, a match
//     only by "*.*" or "*" leaves the decision to the kinds;
//  7-14. the kinds, in the order below.
bool CDFinder::Accept(const CDFindData* entry) const {
    const CDFindData& e = entry ? *entry : m_current;
    if (!e.name.empty() && e.name[0] == '.') return false;
    if (!PassesAttributes(e.attributes)) return false;
    if (m_cond.m_nAttrRequired == platform::kAttrDirectory) return true;
    if (!PassesDates(e.lastWriteTime)) return false;
    switch (MatchPatterns(e.name)) {
    case 0:
        return false;
    case 1:
        return true;
    default:
        return PassesKinds(e);
    }
}

// CDTokenList::MatchName, with the list split once instead of on every
// name.
int CDFinder::MatchPatterns(const std::string& name) const {
    const CDTokenList& list = m_cond.m_patterns;
    if (list.Text().View() != m_patternText || list.Separator() != m_patternSeparator) {
        m_patternItems.clear();
        const int count = list.GetCount();
        for (int i = 0; i < count; ++i) m_patternItems.push_back(list.GetItem(i).ToStdString());
        m_patternText = list.Text().View();
        m_patternSeparator = list.Separator();
    }
    std::string lower;  // made at the first pattern that needs it
    for (const std::string& item : m_patternItems) {
        // "*.*" takes every name (with or without dots): nothing to compare.
        if (item == "*.*") return 2;
        if (lower.empty()) lower = LowerCaseName(BaseName(name));
        if (MatchWildcard(item, lower)) return item == "*" ? 2 : 1;
    }
    return 0;
}

// The part after the last '/' that is a character of its own.
std::string_view CDFinder::BaseName(const std::string& name) {
    std::size_t start = 0;
    for (std::size_t pos = 0; pos < name.size();) {
        const bool pair = platform::IsLeadByte(static_cast<unsigned char>(name[pos])) && pos + 1 < name.size();
        if (!pair && name[pos] == '/') start = pos + 1;
        pos += pair ? 2 : 1;
    }
    return std::string_view(name).substr(start);
}

bool CDFinder::PassesAttributes(std::uint32_t attributes) const {
    if (attributes != 0 && (attributes & m_cond.m_nAttrRequired) == 0) return false;
    return (attributes & m_cond.m_nAttrExcluded) == 0;
}

bool CDFinder::PassesDates(std::time_t lastWrite) const {
    if (m_cond.m_dateFrom != 0 && lastWrite < m_cond.m_dateFrom) return false;
    return m_cond.m_dateTo == 0 || lastWrite <= m_cond.m_dateTo;
}

bool CDFinder::PassesKinds(const CDFindData& e) const {
    const std::uint32_t kinds = m_cond.m_nKindMask;
    if (kinds == 0) return true;
    if ((e.attributes & platform::kAttrHidden) && !(kinds & kKindHidden)) return false;
    if (e.attributes & platform::kAttrSystem) return (kinds & kKindSystem) != 0;
    if (IsDocumentName(e.name.c_str())) return (kinds & kKindDocumentFormat) != 0;
    const std::uint32_t allThree = kKindProgram | kKindDocument | kKindOther;
    if ((kinds & allThree) == allThree) return true;
    if (IsProgramFile(e.name.c_str())) return (kinds & kKindProgram) != 0;
    if ((kinds & (kKindDocument | kKindOther)) == (kKindDocument | kKindOther)) return true;
    if (IsDocumentFile(e.name.c_str())) return (kinds & kKindDocument) != 0;
    return (kinds & kKindOther) != 0;
}

bool CDFinder::IsProgramFile(const char* name) {
    // The extension follows the last '.' that is a character of its own
    // (looked for from the end, so a trail byte is never taken for one).
    const std::string_view text(name);
    std::size_t extension = std::string_view::npos;
    for (std::size_t end = text.size(); end > 0;) {
        const auto* dot = static_cast<const char*>(memrchr(text.data(), '.', end));
        if (dot == nullptr) break;
        end = static_cast<std::size_t>(dot - text.data());
        if (platform::StartsCharacterAt(text, 0, end)) {
            extension = end + 1;
            break;
        }
    }
    if (extension == std::string_view::npos) return false;
    // Its first three bytes, single-byte letters upper-cased. A lead byte
    // never equals a letter, so a double-byte character never matches.
    char head[4] = {};
    for (std::size_t i = 0; i < 3 && extension + i < text.size(); ++i) head[i] = AsciiUpper(text[extension + i]);
    const std::string_view upper(head);
    return upper == "EXE" || upper == "COM" || upper == "CMD";
}

bool CDFinder::IsDocumentFile(const char*) { return true; }
