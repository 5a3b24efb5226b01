#include "fileaccess/archive_names.h"

#include "platform/cp932.h"
#include "platform/disk_name.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

namespace {

void AppendEscapedByte(std::string& out, unsigned char b) {
    char hex[4];
    std::snprintf(hex, sizeof hex, "%%%02X", b);
    out += hex;
}

// Every byte outside printable ASCII written as "%XX".
std::string EscapeNonAscii(std::string_view part) {
    std::string out;
    for (char c : part) {
        auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b >= 0x7F) {
            AppendEscapedByte(out, b);
        } else {
            out += c;
        }
    }
    return out;
}

// Length of the UTF-8 sequence that starts with `lead`, 1 for a stray byte.
size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

std::vector<std::string_view> SplitParts(std::string_view name) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= name.size()) {
        size_t slash = name.find('/', start);
        if (slash == std::string_view::npos) slash = name.size();
        std::string_view part = name.substr(start, slash - start);
        if (!part.empty() && part != ".") parts.push_back(part);
        start = slash + 1;
    }
    return parts;
}

bool IsDrivePart(std::string_view part) {
    return part.size() == 2 && part[1] == ':' && std::isalpha(static_cast<unsigned char>(part[0]));
}

}  // namespace

std::string NormalizeMemberName(std::string_view stored) {
    std::string name(stored);
    for (size_t i = 0; i < name.size(); ++i) {
        auto b = static_cast<unsigned char>(name[i]);
        if (platform::IsLeadByte(b) && i + 1 < name.size()) {
            ++i;  // the trail byte may be 0x5C and is not a separator
        } else if (b == '\\') {
            name[i] = '/';
        }
    }
    return name;
}

std::string MemberNameRefusal(std::string_view name) {
    if (name.empty()) return "empty member name";
    if (name.front() == '/') return "absolute member name";
    if (name.find('\0') != std::string_view::npos) return "member name with a NUL byte";
    std::vector<std::string_view> parts = SplitParts(name);
    if (parts.empty()) return "empty member name";
    if (IsDrivePart(parts.front().substr(0, 2))) return "member name with a drive";
    for (std::string_view part : parts) {
        if (part == "..") return "member name leading out of the folder (..)";
    }
    return {};
}

std::string MemberPartDiskName(std::string_view part) {
    std::string disk;
    if (platform::ToDiskName(part, disk)) return disk;
    // Character by character: a character without a form gives its lead
    // byte as "%XX" and the scan goes on with the next byte.
    std::string out;
    std::string piece;
    for (size_t i = 0; i < part.size();) {
        size_t len = platform::IsLeadByte(static_cast<unsigned char>(part[i])) ? 2 : 1;
        if (i + len <= part.size() && platform::ToDiskName(part.substr(i, len), piece)) {
            out += piece;
            i += len;
        } else {
            AppendEscapedByte(out, static_cast<unsigned char>(part[i]));
            i += 1;
        }
    }
    return out;
}

std::string DisplayMemberName(std::string_view name) {
    std::string out;
    std::string ignored;
    for (size_t i = 0; i < name.size();) {
        size_t len = platform::IsLeadByte(static_cast<unsigned char>(name[i])) ? 2 : 1;
        if (i + len <= name.size() && platform::Cp932ToUtf8(name.substr(i, len), ignored)) {
            out.append(name.substr(i, len));
            i += len;
        } else {
            AppendEscapedByte(out, static_cast<unsigned char>(name[i]));
            i += 1;
        }
    }
    return out;
}

bool IsValidUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        auto lead = static_cast<unsigned char>(bytes[i]);
        size_t len = lead < 0x80 ? 1 : Utf8SequenceLength(lead);
        if (lead >= 0x80 && len == 1) return false;
        if (i + len > bytes.size()) return false;
        for (size_t k = 1; k < len; ++k) {
            auto trail = static_cast<unsigned char>(bytes[i + k]);
            if (trail < 0x80 || trail > 0xBF) return false;
        }
        i += len;
    }
    return true;
}

std::string MemberNameFromUtf8(std::string_view utf8) {
    std::string out;
    if (platform::Utf8ToCp932(utf8, out)) return out;
    out.clear();
    std::string piece;
    for (size_t i = 0; i < utf8.size();) {
        size_t len = Utf8SequenceLength(static_cast<unsigned char>(utf8[i]));
        if (i + len > utf8.size()) len = utf8.size() - i;
        if (platform::Utf8ToCp932(utf8.substr(i, len), piece)) {
            out += piece;
        } else {
            for (size_t k = 0; k < len; ++k) AppendEscapedByte(out, static_cast<unsigned char>(utf8[i + k]));
        }
        i += len;
    }
    return out;
}

namespace {

// The longest name the file system takes for one part, in bytes.
constexpr size_t kMaxDiskName = 255;

// The part `part` as a name the file system takes: a folder part cut, a
// file part cut before its extension (which stays, so the member keeps
// its type), each followed by "~" and eight hex digits of a hash of the
// whole part, so that parts cut alike stay apart.
std::string ShortenedPart(std::string_view part, bool last) {
    size_t dot = last ? part.rfind('.') : std::string_view::npos;
    if (dot == std::string_view::npos || dot == 0 || part.size() - dot > 32) dot = part.size();
    std::uint32_t hash = 2166136261u;
    for (char c : part) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    char mark[16];
    std::snprintf(mark, sizeof mark, "~%08X", static_cast<unsigned>(hash));
    const std::string tail = mark + std::string(part.substr(dot));
    // Whole characters of the stem, as many as fit with the tail.
    std::string kept;
    for (size_t i = 0; i < dot;) {
        size_t len = platform::IsLeadByte(static_cast<unsigned char>(part[i])) && i + 1 < dot ? 2 : 1;
        std::string longer = kept + std::string(part.substr(i, len));
        if (MemberPartDiskName(longer + tail).size() > kMaxDiskName) break;
        kept = std::move(longer);
        i += len;
    }
    return kept + tail;
}

}  // namespace

CDMemberPath MemberPathBelow(std::string_view extractionDir, std::string_view name) {
    CDMemberPath result;
    result.strRefusal = MemberNameRefusal(name);
    if (!result.strRefusal.empty()) return result;
    result.strOutPath = extractionDir;
    const std::vector<std::string_view> parts = SplitParts(name);
    for (size_t k = 0; k < parts.size(); ++k) {
        std::string_view part = parts[k];
        std::string shortened;
        if (MemberPartDiskName(part).size() > kMaxDiskName) {
            shortened = ShortenedPart(part, k + 1 == parts.size());
            part = shortened;
            result.fShortened = true;
        }
        std::string disk = MemberPartDiskName(part);
        std::string internal;
        if (!platform::FromDiskName(disk, internal)) {
            disk = EscapeNonAscii(part);
            internal = disk;
        }
        result.parts.push_back(disk);
        result.strOutPath += '/';
        result.strOutPath += internal;
    }
    return result;
}
