/*
 * Builds small archives as byte strings in memory and writes each to disk in one go. Put16 and
 * Put32 append little-endian numbers, so the order of the calls is the layout of a header, and
 * moving one shifts the fields after it. Checksums and lengths that cover a header are taken once
 * that part is complete, then joined to it and the member data. The finished string goes to Save,
 * which throws when the write fails. RunArchiver instead starts a real program, and LocalTime
 * supplies the dates for the file and archive helpers that need calendar time.
 */
#include "archive_fixtures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <stdexcept>

namespace {

// The CRC-32 of ZIP, ARJ and RAR, worked out bit by bit without a table. It starts from all ones
// and is inverted at the end, so empty data gives 0.
std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t crc = 0xFFFFFFFFu;
    // The unsigned type matters: a negative char would be sign-extended and disturb the upper
    // bits.
    for (unsigned char b : bytes) {
        crc ^= b;
        // 0 - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied only when a 1 is shifted out.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// The CRC-16 that LHA stores for member data. Unlike Crc32 it starts from 0 and is not inverted.
std::uint16_t Crc16(const std::string& bytes) {
    std::uint16_t crc = 0;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k) crc = static_cast<std::uint16_t>((crc >> 1) ^ (0xA001u & (0u - (crc & 1u))));
    }
    return crc;
}

void Put16(std::string& out, std::uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, std::uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

void Save(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write fixture " + file.string());
}

}  // namespace

// Writes local headers with their data, then the central directory, then the end record. The
// directory is gathered in a second string during the same pass, because it has to follow the last
// member.
void WriteStoredZip(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string out;
    std::string central;
    for (const FixtureMember& m : members) {
        // Taken before this member is appended: the directory entry has to point at the start of
        // its local header.
        std::uint32_t offset = static_cast<std::uint32_t>(out.size());
        std::uint16_t flags = m.utf8Flag ? 0x800 : 0;
        // Both header kinds share this run of fields, so building it once keeps them in agreement.
        std::string common;  // from "version needed" to "extra length"
        Put16(common, 20);
        Put16(common, flags);
        Put16(common, 0);  // stored
        Put16(common, m.dosTime);
        Put16(common, m.dosDate);
        Put32(common, Crc32(m.data));
        Put32(common, static_cast<std::uint32_t>(m.data.size()));
        // Only the uncompressed size can be made to differ; the packed size above stays true, so
        // the next header is still found.
        Put32(common, m.StatedSize());
        Put16(common, static_cast<std::uint32_t>(m.name.size()));
        Put16(common, 0);
        Put32(out, 0x04034b50);
        out += common + m.name + m.data;
        Put32(central, 0x02014b50);
        const bool unix = m.symlink || m.unixKind != 0;
        Put16(central, unix ? (3 << 8) | 20 : 20);  // made by: Unix for links and kinds, else DOS
        central += common;
        Put16(central, 0);  // comment length
        Put16(central, 0);  // disk
        Put16(central, 0);  // internal attributes
        // Unix modes belong in the upper 16 bits, and readers take them as modes because of the
        // host byte 3 above. A link gives 0120777 << 16, and wins over unixKind if both are set; a
        // plain member has just the DOS archive bit.
        Put32(central, m.symlink ? 0120777u << 16 : m.unixKind != 0 ? (m.unixKind | 0644u) << 16 : 0x20);
        Put32(central, offset);
        central += m.name;
    }
    std::uint32_t centralOffset = static_cast<std::uint32_t>(out.size());
    out += central;
    Put32(out, 0x06054b50);
    Put16(out, 0);
    Put16(out, 0);
    // The member count appears twice: entries on this disk, then entries in total.
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put16(out, static_cast<std::uint32_t>(members.size()));
    Put32(out, static_cast<std::uint32_t>(central.size()));
    Put32(out, centralOffset);
    Put16(out, 0);
    Save(file, out);
}

void WriteStoredLha(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string out;
    for (const FixtureMember& m : members) {
        std::string body = "-lh0-";
        Put32(body, static_cast<std::uint32_t>(m.data.size()));
        Put32(body, m.StatedSize());
        Put16(body, m.dosTime);
        Put16(body, m.dosDate);
        body += '\x20';  // attribute: archive
        body += '\x00';  // header level 0
        // The name length and the header size below are single bytes. The body is 22 bytes plus
        // the name, so a name may have at most 233 bytes.
        body += static_cast<char>(m.name.size());
        body += m.name;
        Put16(body, Crc16(m.data));
        // The checksum is the byte sum of the body alone, so it is taken before the size and
        // checksum bytes are put in front and the data behind.
        unsigned sum = 0;
        for (unsigned char b : body) sum += b;
        out += static_cast<char>(body.size());
        out += static_cast<char>(sum & 0xFF);
        out += body + m.data;
    }
    // A header size of 0 marks the end of the archive.
    out += '\0';
    Save(file, out);
}

namespace {

// Makes one ARJ header, used for the archive itself (type 2) and for members (type 0). The size
// and CRC-32 around it cover `basic` only, not the two mark bytes.
std::string ArjHeader(std::uint8_t fileType, const FixtureMember& m, std::uint32_t crc) {
    std::string basic;
    // The fixed fields up to the host data: 8 single bytes, four 32-bit and three 16-bit numbers
    // make 8 + 16 + 6 = 30. The name starts right after them.
    basic += '\x1E';  // first header size: 30
    basic += '\x0B';  // made by version 11
    basic += '\x01';  // needs version 1
    basic += '\x00';  // host: MS-DOS
    basic += '\x00';  // flags
    basic += '\x00';  // method 0: stored
    basic += static_cast<char>(fileType);
    basic += '\x00';
    // The date is the upper half, so the time comes first in the file: 0x2313 and 0x5000 give
    // 0x23135000.
    Put32(basic, (static_cast<std::uint32_t>(m.dosDate) << 16) | m.dosTime);
    Put32(basic, static_cast<std::uint32_t>(m.data.size()));
    Put32(basic, m.StatedSize());
    Put32(basic, crc);
    Put16(basic, 0);                // entry name position
    Put16(basic, 0x20);             // attributes: archive
    Put16(basic, 0);                // host data
    basic += m.name + '\0' + '\0';  // name, empty comment
    std::string header = "\x60\xEA";
    Put16(header, static_cast<std::uint32_t>(basic.size()));
    header += basic;
    Put32(header, Crc32(basic));
    Put16(header, 0);  // no extended header
    return header;
}

}  // namespace

void WriteStoredArj(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    FixtureMember main;
    main.name = "fixture.arj";
    std::string out = ArjHeader(2, main, 0);
    for (const FixtureMember& m : members) out += ArjHeader(0, m, Crc32(m.data)) + m.data;
    // A header mark with size 0 ends the archive. The explicit length keeps the two zero bytes, at
    // which a plain literal would be cut.
    out += std::string("\x60\xEA\x00\x00", 4);
    Save(file, out);
}

void RunArchiver(const std::filesystem::path& dir, const std::vector<std::string>& argv) {
    pid_t pid = fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        std::vector<char*> args;
        // execvp wants writable pointers ended by a null. They point into argv's strings, which
        // stay alive in the child until the program is replaced.
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (chdir(dir.c_str()) == 0) {
            int null = open("/dev/null", O_WRONLY);
            // Only standard output is dropped; error messages of the archiver still show in the
            // test log.
            if (null >= 0) dup2(null, 1);
            execvp(args[0], args.data());
        }
        // Reached when chdir or execvp fails. _exit keeps the child from running the test
        // program's exit handlers or flushing its buffers a second time; 127 tells the parent that
        // nothing was started.
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) == 127)
        throw std::runtime_error("archiver program missing: " + argv[0] + " (install zip, arj and jlha-utils)");
    if (WEXITSTATUS(status) != 0)
        throw std::runtime_error(argv[0] + " failed with exit code " + std::to_string(WEXITSTATUS(status)));
}

void SetTestDate(const std::filesystem::path& file) {
    struct timespec times[2];
    // Sets access and modification time alike, with no nanoseconds, so that comparing with
    // whole-second archive dates can be exact.
    times[0].tv_sec = times[1].tv_sec = LocalTime(1997, 8, 19, 10, 0, 0);
    times[0].tv_nsec = times[1].tv_nsec = 0;
    if (utimensat(AT_FDCWD, file.c_str(), times, 0) != 0)
        throw std::runtime_error("cannot set the date of " + file.string());
}

std::time_t LocalTime(int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    // std::tm counts years from 1900 and months from 0, so 1997 and 8 become 97 and 7.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

namespace {

// A block: its CRC (the low half of the CRC-32 of the rest) and the rest.
std::string Block(const std::string& rest) {
    std::string block;
    Put16(block, Crc32(rest) & 0xFFFF);
    return block + rest;
}

// A RAR 5.0 variable-length integer: 7 bits a byte, low bits first.
std::string Vint(std::uint64_t value) {
    std::string out;
    // The loop body runs at least once, so 0 still gives one byte. 300 gives 0xAC 0x02: the low
    // seven bits with the "more follows" bit, then 300 >> 7 = 2.
    do {
        const auto low = static_cast<char>(value & 0x7F);
        value >>= 7;
        out += static_cast<char>(low | (value != 0 ? 0x80 : 0));
    } while (value != 0);
    return out;
}

// A RAR 5.0 header: the CRC-32 of its size and `body`, the size, `body`
// (from the header type on).
std::string Rar5Header(const std::string& body) {
    // The size leaves out both itself and the CRC. A body of 3 bytes makes a header of 4 + 1 + 3 =
    // 8 bytes.
    const std::string sized = Vint(body.size()) + body;
    std::string header;
    Put32(header, Crc32(sized));
    return header + sized;
}

// The file encryption record of a RAR 5.0 file header's extra area.
std::string Rar5EncryptionRecord() {
    std::string record;
    record += '\x01';                // record type: file encryption
    record += '\x00';                // AES-256
    record += '\x01';                // a password check value follows
    record += '\x0F';                // 2^15 key rounds
    record += std::string(16, 'S');  // salt
    record += std::string(16, 'I');  // initialisation vector
    record += std::string(12, 'C');  // check value
    // The record has 4 + 16 + 16 + 12 = 48 bytes, and its size goes in front without counting
    // itself.
    return Vint(record.size()) + record;
}

}  // namespace

void WriteStoredRar(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string rar("Rar!\x1A\x07\x00", 7);
    std::string main;
    main += '\x73';
    Put16(main, 0);   // flags
    // Header sizes include the two CRC bytes that Block adds: 11 bytes here, 13 in all.
    Put16(main, 13);  // header size
    Put16(main, 0);
    Put32(main, 0);
    rar += Block(main);
    for (const FixtureMember& m : members) {
        std::string head;
        head += '\x74';
        Put16(head, 0x8000 | (m.encrypted ? 0x04 : 0));  // data follows the header; encrypted
        // 30 fixed bytes and the CRC make 32. The member data is not counted; the 0x8000 flag and
        // the packed size tell a reader to skip it.
        Put16(head, static_cast<std::uint32_t>(32 + m.name.size()));
        Put32(head, static_cast<std::uint32_t>(m.data.size()));  // packed size
        Put32(head, m.StatedSize());                             // unpacked size
        head += '\x02';                                          // made on Windows
        Put32(head, Crc32(m.data));
        Put32(head, (static_cast<std::uint32_t>(m.dosDate) << 16) | m.dosTime);
        head += '\x14';  // version 2.0 needed to extract
        head += '\x30';  // stored
        Put16(head, static_cast<std::uint32_t>(m.name.size()));
        Put32(head, 0x20);  // archive attribute
        head += m.name;
        rar += Block(head) + m.data;
    }
    std::string end;
    end += '\x7B';
    Put16(end, 0x4000);
    Put16(end, 7);
    rar += Block(end);
    Save(file, rar);
}

void WriteStoredRar5(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string rar("Rar!\x1A\x07\x01\x00", 8);
    rar += Rar5Header(std::string("\x01\x00\x00", 3));  // main header: no flags, not solid
    for (const FixtureMember& m : members) {
        const std::string extra = m.encrypted ? Rar5EncryptionRecord() : std::string();
        std::string body;
        body += '\x02';                                                // file header
        body += static_cast<char>(0x02 | (extra.empty() ? 0 : 0x01));  // data area, extra area
        // Present only when the flag above announces it; otherwise a reader would take this number
        // for the data size.
        if (!extra.empty()) body += Vint(extra.size());
        body += Vint(m.data.size());
        body += '\x06';  // file flags: Unix time and CRC-32 present
        body += Vint(m.StatedSize());
        body += Vint(0x20);  // archive attribute
        // This format stores Unix time, so the DOS fields are unpacked first. The default date
        // 8979 gives 8979 >> 9 = 17, so 1997, then month 8 and day 19. DOS seconds count in steps
        // of two, hence the doubling.
        Put32(body,
              static_cast<std::uint32_t>(LocalTime(1980 + (m.dosDate >> 9), (m.dosDate >> 5) & 0x0F, m.dosDate & 0x1F,
                                                   m.dosTime >> 11, (m.dosTime >> 5) & 0x3F, (m.dosTime & 0x1F) * 2)));
        Put32(body, Crc32(m.data));
        body += '\x00';  // version 0, method 0: stored
        body += '\x00';  // made on Windows
        body += Vint(m.name.size());
        // The extra area closes the header, so it comes after the name and inside the CRC.
        body += m.name + extra;
        rar += Rar5Header(body) + m.data;
    }
    rar += Rar5Header(std::string("\x05\x00\x00", 3));  // end of archive
    Save(file, rar);
}

void WriteHeaderEncryptedRar(const std::filesystem::path& file, bool rar5) {
    std::string rar;
    if (rar5) {
        rar.assign("Rar!\x1A\x07\x01\x00", 8);
        std::string body;
        // This header stays readable itself, since it holds what is needed to decrypt those after
        // it. Unlike the file record it has no initialisation vector.
        body += '\x04';                // archive encryption header
        body += '\x00';                // header flags
        body += '\x00';                // AES-256
        body += '\x01';                // a password check value follows
        body += '\x0F';                // 2^15 key rounds
        body += std::string(16, 'S');  // salt
        body += std::string(12, 'C');  // check value
        rar += Rar5Header(body);
    } else {
        rar.assign("Rar!\x1A\x07\x00", 7);
        std::string main;
        main += '\x73';
        Put16(main, 0x0080);  // headers encrypted
        Put16(main, 13);
        Put16(main, 0);
        Put32(main, 0);
        rar += Block(main);
    }
    rar += std::string(96, '\xA5');
    Save(file, rar);
}

void WriteStoredTar(const std::filesystem::path& file, const std::vector<FixtureMember>& members) {
    std::string tar;
    for (const FixtureMember& m : members) {
        // The name field has 100 bytes. A name of exactly 100 fills it with no closing zero, and a
        // longer one would run into the mode field.
        if (m.name.size() > 100) throw std::runtime_error("tar fixture name over 100 bytes: " + m.name);
        // Starting from zeros also ends the shorter names and the octal numbers, whose last byte
        // is left unwritten.
        std::string header(512, '\0');
        auto put = [&header](std::size_t at, const std::string& text) { header.replace(at, text.size(), text); };
        auto octal = [](std::uint64_t value, int digits) {
            char text[24];
            // Pads with leading zeros to a fixed width: octal(0644, 7) gives "0000644".
            std::snprintf(text, sizeof text, "%0*llo", digits, static_cast<unsigned long long>(value));
            return std::string(text);
        };
        put(0, m.name);
        put(100, octal(0644, 7));
        put(108, octal(0, 7));  // uid
        put(116, octal(0, 7));  // gid
        put(124, octal(m.data.size(), 11));
        put(136, octal(static_cast<std::uint64_t>(LocalTime(1997, 8, 19, 10, 0, 0)), 11));
        put(148, std::string(8, ' '));  // the checksum counts itself as blanks
        header[156] = '0';              // a regular file
        put(257, std::string("ustar\0", 6));
        put(263, "00");
        unsigned sum = 0;
        for (unsigned char b : header) sum += b;
        // The sum can only go in after the other fields are set. Six digits, a zero and a blank
        // replace the eight blanks exactly.
        put(148, octal(sum, 6) + std::string("\0 ", 2));
        // Data is filled up to a multiple of 512: 513 bytes get 511 zeros. The outer remainder
        // makes it 0, not 512, for data that already fits.
        tar += header + m.data + std::string((512 - m.data.size() % 512) % 512, '\0');
    }
    // Two blocks of zeros end the archive.
    tar += std::string(1024, '\0');
    Save(file, tar);
}
