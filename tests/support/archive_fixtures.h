// Archives written byte by byte for the tests (stored members only), so
// that names, flags and dates can be exactly what a test needs, including
// hostile names that no archiver would write; and a runner for the real
// archiver programs that make compressed archives.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

struct FixtureMember {
    std::string name;  // stored bytes, as the archive holds them
    std::string data;
    std::uint16_t dosDate = (17 << 9) | (8 << 5) | 19;  // 1997-08-19
    std::uint16_t dosTime = 10 << 11;                   // 10:00:00
    bool utf8Flag = false;                              // ZIP only
    bool symlink = false;                               // ZIP only: data is the target
    std::uint32_t unixKind = 0;                         // ZIP only: a file kind (S_IFIFO...) made on Unix
    bool encrypted = false;                             // RAR only: marked as encrypted (the data stays plain)
    // The uncompressed size the headers state, when it is not the data's
    // (a member whose data grows past its stated size).
    std::optional<std::uint32_t> statedSize = std::nullopt;

    std::uint32_t StatedSize() const { return statedSize.value_or(static_cast<std::uint32_t>(data.size())); }
};

void WriteStoredZip(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
// Level-0 headers, method -lh0-.
void WriteStoredLha(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
// Made on MS-DOS (host 0), method 0.
void WriteStoredArj(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
// The format of RAR 2.9 to 4, made on Windows, method "stored" (no free
// program writes RAR); names as given, '\' between folders as RAR has them.
void WriteStoredRar(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
// The RAR 5.0 format, method 0 (stored), names as given ('/' between
// folders). An encrypted member carries the file encryption record.
void WriteStoredRar5(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
// A RAR 4 (`rar5` false) or RAR 5.0 archive whose headers are encrypted:
// the marks of that, then bytes that stand for the encrypted rest.
void WriteHeaderEncryptedRar(const std::filesystem::path& file, bool rar5);
// A ustar archive dated 1997-08-19 10:00; names as given (raw bytes, at
// most 100).
void WriteStoredTar(const std::filesystem::path& file, const std::vector<FixtureMember>& members);

// Runs `argv` (argv[0] looked up on PATH) in `dir`; throws with a clear
// message when the program is missing or fails, so a test never passes
// silently without its fixture.
void RunArchiver(const std::filesystem::path& dir, const std::vector<std::string>& argv);

// Sets a file's modification time to local 1997-08-19 10:00:00.
void SetTestDate(const std::filesystem::path& file);

// The calendar time of a local date and time (daylight saving decided by
// the C library), for members and files dated in tests.
std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second);
