// Member names: their normal form inside PelMor, the safety rules for
// extracting them and the names they get on disk.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// A stored name with every `\` turned into `/`. The scan is CP932 aware,
// so the trail byte 0x5C of a double-byte character is kept.
std::string NormalizeMemberName(std::string_view stored);

// Why a member name may not be extracted; empty when it may. Refused:
// an empty name, an absolute name (leading `/`, or a drive such as `C:`),
// and a name with a `..` part. `.` parts and repeated `/` are harmless and
// dropped by MemberPathParts.
std::string MemberNameRefusal(std::string_view name);

// The on-disk (UTF-8) form of one CP932 name part. A part that is not
// valid CP932 keeps every convertible character and writes each bad byte
// as "%XX" (hex), so every name gets a form the file system accepts.
std::string MemberPartDiskName(std::string_view part);

// The CP932 form of a member name from a UTF-8 header. Characters without
// a CP932 form are written as "%XX" per byte, so distinct names stay
// distinct and the result is still usable as a key.
std::string MemberNameFromUtf8(std::string_view utf8);

// A member name for the log: its CP932 characters as they are, and every
// byte that is not part of one as "%XX".
std::string DisplayMemberName(std::string_view name);

// True when `bytes` is well-formed UTF-8.
bool IsValidUtf8(std::string_view bytes);

// Where a member lands below an extraction directory.
struct CDMemberPath {
    std::string strRefusal;  // empty when the name may be extracted
    // On-disk parts below the extraction directory: folders, then the file.
    std::vector<std::string> parts;
    // The extracted file's path in CP932: the extraction directory, `/`,
    // then the parts as CP932.
    std::string strOutPath;
    // A part was too long for the file system (255 bytes on disk) and was
    // cut: a folder part at its end, a file part before its extension.
    bool fShortened = false;
};

// The landing place of `name` (normalised CP932) below `extractionDir`
// (CP932, without trailing `/`).
CDMemberPath MemberPathBelow(std::string_view extractionDir, std::string_view name);
