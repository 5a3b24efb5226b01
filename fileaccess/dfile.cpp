#include "fileaccess/dfile.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/dir_enum.h"
#include "platform/disk_name.h"
#include "platform/file_attributes.h"
#include "platform/file_ops.h"
#include "platform/local_time.h"
#include "platform/profile_dir.h"
#include "text/serial_archive.h"

namespace {

// Longest base name kept, in CP932 bytes, leaving room for "." and a
// three-letter extension.
constexpr uint32_t kMaxBaseBytes = 252;
// Longest file name the file system takes, in on-disk bytes.
constexpr size_t kMaxDiskNameBytes = 255;

// The first kMaxBaseBytes bytes of `base`, one less when the cut would
// split a double-byte character.
CDString CutBase(const char* base) {
    CDString text(base);
    if (text.GetLength() <= kMaxBaseBytes) return text;
    uint32_t keep = text.GetByteKind(kMaxBaseBytes - 1) == 1 ? kMaxBaseBytes - 1 : kMaxBaseBytes;
    CDString cut;
    cut.Assign(text.c_str(), keep);
    return cut;
}

// Every single-byte character that a file name cannot hold becomes '_'.
CDString FitForFileName(const CDString& text) {
    CDString fit;
    uint32_t pos = 0;
    while (unsigned code = GetNextChar(text.View(), pos)) {
        if (IsDoubleByteCode(code)) {
            fit += static_cast<char>(code >> 8);
            fit += static_cast<char>(code & 0xFF);
        } else {
            fit += IsFileNameChar(code) ? static_cast<char>(code) : '_';
        }
    }
    return fit;
}

CDString ComposeName(const CDString& base, const CDString& number, const char* extension) {
    CDString name = base;
    name += number;
    name += '.';
    name += extension;
    return name;
}

// Whether base + number stays within the base limit and the whole name
// within what the file system takes.
bool NameFits(const CDString& base, const CDString& number, const char* extension) {
    if (base.GetLength() + number.GetLength() > kMaxBaseBytes) return false;
    std::string disk;
    return platform::ToDiskName(ComposeName(base, number, extension).View(), disk) && disk.size() <= kMaxDiskNameBytes;
}

// A character position, in bytes and in characters.
struct CharPos {
    uint32_t byte = 0;
    int index = 0;
};

// Where the file name of `path` starts (see dfile.h), found in one pass by
// character: after the last '/', or in an archive member chain (a ';'
// after the first character) after the first '/' when that comes before
// the ';', else at 0.
CharPos FindNameStart(std::string_view path) {
    CharPos afterLastSlash;
    CharPos firstSlash{0, -1};
    CharPos semicolon{0, -1};
    int index = 0;
    for (uint32_t pos = 0; pos < path.size(); ++index) {
        const bool pair = platform::IsLeadByte(static_cast<unsigned char>(path[pos])) && pos + 1 < path.size();
        if (!pair && path[pos] == '/') {
            if (firstSlash.index < 0) firstSlash = {pos, index};
            afterLastSlash = {pos + 1, index + 1};
        }
        if (!pair && path[pos] == ';' && semicolon.index < 0) semicolon = {pos, index};
        pos += pair ? 2 : 1;
    }
    if (semicolon.index <= 0) return afterLastSlash;
    if (firstSlash.index >= 0 && firstSlash.index < semicolon.index) return {firstSlash.byte + 1, firstSlash.index + 1};
    return {};
}

// The last ASCII byte `c` of `path` that is a character of its own, found
// from the end without counting characters; npos when there is none. An
// ASCII byte below 0x40 is never a trail byte, but a malformed lead byte
// before one takes it as its trail, as a scan by character does.
std::size_t FindLastOwnByte(std::string_view path, char c) {
    for (std::size_t end = path.size(); end > 0;) {
        const auto* found = static_cast<const char*>(memrchr(path.data(), c, end));
        if (found == nullptr) break;
        const auto at = static_cast<std::size_t>(found - path.data());
        if (platform::StartsCharacterAt(path, 0, at)) return at;
        end = at;
    }
    return std::string_view::npos;
}

// The byte where the file name of `path` starts, as FindNameStart finds it,
// without counting characters: without a ';' just after the last '/'.
uint32_t FindNameStartByte(std::string_view path) {
    if (path.find(';') != std::string_view::npos) return FindNameStart(path).byte;
    const std::size_t slash = FindLastOwnByte(path, '/');
    return slash == std::string_view::npos ? 0 : static_cast<uint32_t>(slash + 1);
}

}  // namespace

CDFile& CDFile::operator=(const CDFile& other) {
    if (this != &other) {
        Close();  // an open file belongs to the old path
        m_path = other.m_path;
    }
    return *this;
}

int CDFile::GetNameStart() const { return FindNameStart(m_path.View()).index; }

bool CDFile::HasDirectoryPart() const { return FindNameStartByte(m_path.View()) > 0; }

CDString CDFile::GetDriveDir() const { return CDString(m_path.View().substr(0, FindNameStartByte(m_path.View()))); }

CDString CDFile::GetDriveDirNoSlash() const {
    CDString dir = GetDriveDir();
    RemoveBackslash(dir);
    return dir;
}

CDString CDFile::GetFileName() const { return CDString(FileNameOf(m_path.View())); }

std::string_view CDFile::FileNameOf(std::string_view path) { return path.substr(FindNameStartByte(path)); }

const char* CDFile::GetExtension() const {
    // After the last '.' of its own; runs for every file walked.
    const std::size_t dot = FindLastOwnByte(m_path.View(), '.');
    return dot == std::string_view::npos ? "" : m_path.c_str() + dot + 1;
}

// '/' is never a trail byte, so the last byte tells whether the last
// character is one.
int CDFile::HasFileName() const { return (!m_path.IsEmpty() && m_path.View().back() != '/') ? 1 : 0; }

void CDFile::SetDir(const char* dir) {
    CDString path(dir);
    if (!path.IsEmpty() && path.EndsWith("/") != 0) path += '/';
    path += GetFileName();
    m_path = path;
}

void CDFile::SetName(const char* name) { m_path = GetDriveDir() + name; }

int CDFile::Exists() const { return platform::PathExists(m_path.View()) ? 1 : 0; }

int CDFile::CountBackslashes() const {
    int count = 0;
    uint32_t pos = 0;
    while (m_path.FindFrom(pos, '/') >= 0) ++count;
    return count;
}

int CDFile::MakeTempName(const char* prefix, unsigned number) {
    std::string dir;
    if (!platform::EnsureWorkDir(dir)) return 0;
    if (number == 0) {
        std::string path;
        if (!platform::CreateUniqueFile(dir, prefix ? prefix : "", path)) return 0;
        m_path = CDString(std::string_view(path));
        return 1;
    }
    CDString path{std::string_view(dir)};
    path += '/';
    path += prefix;
    path.AppendULong(number, 16);
    path += ".tmp";
    m_path = path;
    return 1;
}

// 1. With a directory: SetDir with it.
// 2. The base keeps at most 252 bytes, never splitting a character.
// 3. Characters unfit for file names become '_'.
// 4. The name is base.extension; while an entry of that name exists, a
//    counter from 0 goes between base and '.'. Whenever base and counter
//    would pass 252 bytes, or the name would pass the 255 on-disk bytes
//    the file system takes, the base loses its last character first; a
//    base that runs empty gives 0.
int CDFile::MakeUniqueName(const char* base, const char* extension, const char* dir) {
    if (dir) SetDir(dir);
    if (!extension) extension = "";
    CDString name = FitForFileName(CutBase(base));
    CDString number;
    for (unsigned long counter = 0;; ++counter) {
        while (!NameFits(name, number, extension)) {
            name.DeleteLastChar();
            if (name.IsEmpty()) return 0;
        }
        SetName(ComposeName(name, number, extension));
        if (!Exists()) return 1;
        number.Empty();
        number.AppendULong(counter);
    }
}

void CDFile::Store(CSerialWriter& out) const { m_path.Store(out); }

void CDFile::Load(CSerialReader& in) { m_path.Load(in); }

bool CDFile::DescribeOpen(CDFindData& data) {
    platform::DirEntry entry;
    if (!m_file || !m_file->Describe(entry)) return false;
    data.attributes = entry.attributes;
    data.lastWriteTime = entry.lastWriteTime;
    data.sizeHigh = static_cast<std::uint32_t>(entry.size >> 32);
    data.sizeLow = static_cast<std::uint32_t>(entry.size);
    return true;
}

void CDFileExp::SetFromFindData(const CDFindData& data) {
    m_attributes = data.attributes;
    m_time = data.lastWriteTime;
    m_sizeHigh = data.sizeHigh;
    m_sizeLow = data.sizeLow;
}

CDString CDFileExp::GetSizeText() const {
    CDString text;
    if (m_sizeHigh != 0) text += '*';
    text.AppendULong(m_sizeLow);
    return text;
}

CDString CDFileExp::GetDateText() const {
    return CDString(std::string_view(platform::FormatLocalTime(m_time, "%y/%m/%d %H:%M")));
}

CDString CDFileExp::GetAttrText() const {
    CDString text;
    text += (m_attributes & platform::kAttrReadOnly) ? 'R' : ' ';
    text += (m_attributes & platform::kAttrHidden) ? 'H' : ' ';
    text += (m_attributes & platform::kAttrSystem) ? 'S' : ' ';
    text += (m_attributes & platform::kAttrArchive) ? 'A' : ' ';
    return text;
}

void CDFileExp::Store(CSerialWriter& out) const {
    CDFile::Store(out);
    out.WriteU32(m_attributes);
    out.WriteI32(static_cast<int32_t>(m_time));
    out.WriteU32(m_sizeHigh);
    out.WriteU32(m_sizeLow);
}

void CDFileExp::Load(CSerialReader& in) {
    CDFile::Load(in);
    m_attributes = in.ReadU32();
    m_time = in.ReadI32();
    m_sizeHigh = in.ReadU32();
    m_sizeLow = in.ReadU32();
}
