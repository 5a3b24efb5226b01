// CDFile: a file object that keeps its path as a CDString and splits,
// joins and tests that path by character, so a trail byte is never taken
// for a separator. CDFileExp adds what a directory entry tells about the
// file: attributes, last-write time and size, with the texts the result
// list shows for them.
//
// Path parts, for "/dir/sub/name.ext" (the separator is '/'; there is no
// drive part, so the drive getters give empty texts):
//   name start          9 (a character index)
//   directory           "/dir/sub/"   everything before the name start
//   drive and directory "/dir/sub/"
//   ... without slash   "/dir/sub"    (the root stays "/")
//   file name           "name.ext"    everything from the name start
//   extension           "ext"         after the last '.' of the whole path
// The name starts after the last '/', except in an archive member chain
// (a ';' after position 0): then after the first '/' when that comes
// before the ';', else at 0.
//
// The file part reads and writes the file at the path (regular files
// only; see platform/file_io.h). A copy takes the path and entry data,
// never the open file.
//
// Archive form (Store/Load; runtime classes "CDFile" and "CDFileExp",
// schema 2): CDFile is the path in the CDString archive form; CDFileExp
// adds attributes, time (seconds since 1970 UTC as a 32-bit value), size
// high and size low, each 4 bytes little-endian.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string_view>

#include "fileaccess/find_data.h"
#include "platform/file_io.h"
#include "text/dstring.h"
#include "text/japanese_encoding.h"

class CSerialReader;
class CSerialWriter;

class CDFile {
public:
    static constexpr const char* kClassName = "CDFile";
    static constexpr int kSchema = 2;

    CDFile() = default;
    explicit CDFile(const char* path) : m_path(path) {}
    CDFile(const CDFile& other) : m_path(other.m_path) {}
    CDFile& operator=(const CDFile& other);
    CDFile(CDFile&&) noexcept = default;
    CDFile& operator=(CDFile&&) noexcept = default;
    virtual ~CDFile() = default;

    const CDString& GetPath() const { return m_path; }
    void SetPath(const CDFile& other) { m_path = other.m_path; }
    void SetPath(const CDString& path) { m_path = path; }
    void SetPath(const char* path) { m_path = path; }

    CDString GetDrive() const { return CDString(); }
    CDString GetDir() const { return GetDriveDir(); }
    CDString GetDriveDir() const;
    CDString GetDriveDirNoSlash() const;
    CDString GetFileName() const;
    // The file name part of `path`, as GetFileName finds it: its end.
    static std::string_view FileNameOf(std::string_view path);
    // Points into the path just after its last '.', or to an empty text.
    const char* GetExtension() const;
    int GetNameStart() const;
    // Whether the name starts after the first character (GetNameStart() >
    // 0), found without counting characters.
    bool HasDirectoryPart() const;
    // 1 when the path is not empty and does not end with '/'.
    int HasFileName() const;

    // The path becomes `dir` (with a '/' added when missing) followed by
    // the current file name.
    void SetDir(const char* dir);
    // The path becomes the current directory part followed by `name`.
    void SetName(const char* name);

    // 1 when an entry of any kind exists at the path.
    int Exists() const;
    // The number of '/' separators in the path (character search).
    int CountBackslashes() const;

    // Makes the path a new name in the private work folder, beginning with
    // `prefix`: with number 0 a unique name whose empty file is created,
    // otherwise prefix + the number in hexadecimal + ".tmp" (not created).
    // Returns 1, or 0 when the work folder cannot be had.
    int MakeTempName(const char* prefix, unsigned number);

    // Makes the path a free name base.ext (in `dir` when given, else in the
    // path's current directory); see dfile.cpp for the rules. Returns 1, or
    // 0 when no free name can be made.
    int MakeUniqueName(const char* base, const char* extension, const char* dir = nullptr);

    // The file at the path. OpenRead takes regular files only.
    bool OpenRead() { return OwnFile().OpenRead(m_path.View()); }
    // Opens the path's file through its open folder `dir`; `name` is the
    // path's file name (the part after the folder that `dir` holds);
    // `listed`: what the folder's listing said it was.
    bool OpenReadIn(const platform::Directory& dir, std::string_view name,
                    platform::ListedAs listed = platform::ListedAs::kUnknown) {
        return OwnFile().OpenReadIn(dir, name, listed);
    }
    bool OpenWrite() { return OwnFile().OpenWrite(m_path.View()); }
    bool IsOpen() const { return m_file && m_file->IsOpen(); }
    void Close() {
        if (m_file) m_file->Close();
    }
    // The system's error number of the last failed open or read
    // (platform/system_error.h).
    int LastError() const { return m_file ? m_file->Error() : 0; }
    // The attributes, time and size of the file open for reading, as its
    // open found them (what CDFinder::Describe gives for the path then).
    // False, `data` unchanged, when no file is open for reading.
    bool DescribeOpen(CDFindData& data);
    std::int64_t Read(void* buffer, std::size_t count) { return OwnFile().Read(buffer, count); }
    bool Write(const void* buffer, std::size_t count) { return OwnFile().Write(buffer, count); }
    bool SeekFromCurrent(std::int64_t delta) { return OwnFile().SeekFromCurrent(delta); }
    std::int64_t Position() const { return m_file ? m_file->Position() : -1; }

    virtual void Store(CSerialWriter& out) const;
    // Throws CSerialFormatError when the data runs short.
    virtual void Load(CSerialReader& in);

private:
    // The file object, made at the first open: most CDFile objects (every
    // entry of a result list holds one) never open their file.
    platform::File& OwnFile() {
        if (!m_file) m_file = std::make_unique<platform::File>();
        return *m_file;
    }

    CDString m_path;
    std::unique_ptr<platform::File> m_file;
};

class CDFileExp : public CDFile {
public:
    static constexpr const char* kClassName = "CDFileExp";

    using CDFile::CDFile;

    void SetFromFindData(const CDFindData& data);

    std::uint32_t GetAttributes() const { return m_attributes; }
    std::time_t GetTime() const { return m_time; }
    std::uint32_t GetSizeHigh() const { return m_sizeHigh; }
    std::uint32_t GetSizeLow() const { return m_sizeLow; }
    std::uint64_t GetSize() const { return (std::uint64_t{m_sizeHigh} << 32) | m_sizeLow; }

    // "*" when the size has high bits, then the low 32 bits in decimal.
    CDString GetSizeText() const;
    // The time as "%y/%m/%d %H:%M" in local time.
    CDString GetDateText() const;
    // Four characters: R, H, S, A for bits 0x01, 0x02, 0x04, 0x20, each a
    // space when clear.
    CDString GetAttrText() const;

    // The encoding the file's text was read in, for the window only: tag
    // files do not keep it.
    text::EJapaneseEncoding GetTextEncoding() const { return m_textEncoding; }
    void SetTextEncoding(text::EJapaneseEncoding encoding) { m_textEncoding = encoding; }

    void Store(CSerialWriter& out) const override;
    void Load(CSerialReader& in) override;

private:
    std::uint32_t m_attributes = 0;
    text::EJapaneseEncoding m_textEncoding = text::EJapaneseEncoding::kCp932;
    std::time_t m_time = 0;
    std::uint32_t m_sizeHigh = 0;
    std::uint32_t m_sizeLow = 0;
};
