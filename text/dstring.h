// CDString: the Shift-JIS (CP932) byte string used for all program text.
//
// Positions and counts are in characters unless a name says "byte": a
// character is one single byte, or a lead byte (0x81-0x9F, 0xE0-0xFC) with
// the trail byte after it. Scans always start at the beginning of the text
// and step whole characters, so a trail byte (which may equal '\\', '|' or
// an ASCII letter) is never taken for a character of its own: searching for
// '\\' in "表" (0x95 0x5C) finds nothing.
//
// A character code is lead * 256 + trail for a double-byte character and
// the byte value for a single-byte one; codes of 256 or more are double-byte.
//
// Storage: text is always NUL-terminated and never null. An empty string
// with capacity 0 points at one shared static empty text; a string owns
// its buffer (capacity + 1 bytes), sized exactly, never shared by copies.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

class CSerialReader;
class CSerialWriter;

// Thrown by value. cause 0: a buffer could not be allocated; cause 1: a
// concatenation would reach a length of 0xFFFFFFFF bytes or more.
class CDStringException : public std::exception {
public:
    enum { kNoMemory = 0, kTooLong = 1 };
    explicit CDStringException(int cause) : m_cause(cause) {}
    const char* what() const noexcept override;
    int m_cause;
};

class CDString {
public:
    CDString() = default;
    CDString(const char* text);  // NOLINT: implicit like the text it copies
    CDString(std::string_view bytes);
    CDString(const CDString& other);
    CDString(CDString&& other) noexcept;
    ~CDString();

    CDString& operator=(const CDString& other);
    CDString& operator=(CDString&& other) noexcept;
    CDString& operator=(const char* text);
    CDString& operator=(char ch);  // the single byte becomes the whole text

    // Replaces the content with exactly `count` bytes from `buffer`.
    void Assign(const char* buffer, uint32_t count);

    CDString& operator+=(const char* text);
    CDString& operator+=(const CDString& other);
    CDString& operator+=(char ch);  // appends one byte
    void AppendBytes(const char* bytes, uint32_t count);

    // Digits then lower-case letters; a minus sign only in radix 10.
    void AppendInt(int32_t value, int radix = 10);
    void AppendLong(long value, int radix = 10);
    void AppendULong(unsigned long value, int radix = 10);

    // Frees the buffer; the string becomes the shared empty text.
    void Empty();

    uint32_t GetLength() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    const char* c_str() const { return m_text; }
    operator const char*() const { return m_text; }  // NOLINT: text access
    std::string_view View() const { return {m_text, m_length}; }
    std::string ToStdString() const { return {m_text, m_length}; }

    CDString Left(int count) const;
    CDString Mid(int first) const;
    CDString Mid(int first, int count) const;
    CDString Right(int count) const;

    int Find(const char* text) const;
    int Find(unsigned code) const;
    // Searches from byte position `bytePos` for the character `code`
    // (double-byte when 256 or more). Returns the character index of the
    // hit and moves bytePos just after it; -1 (bytePos unchanged) otherwise.
    int FindFrom(uint32_t& bytePos, unsigned code) const;
    int ReverseFind(unsigned code) const;

    unsigned GetAt(int index) const;
    void SetAt(int index, unsigned code);
    void Insert(int index, const char* text);
    int DeleteLastChar();  // 1, or 0 when already empty

    int StartsWith(const char* text) const;  // 0 when it does, else -1
    int EndsWith(const char* text) const;    // 0 when it does, else -1

    // Replaces the content with the CP932 form of string `id` (empty when
    // missing). Returns 1.
    int LoadString(unsigned id);

    // 2 for the trail byte of a double-byte character, 1 for a lead byte,
    // 0 otherwise (scanning from the start).
    int GetByteKind(uint32_t byteOffset) const;

    // The number of characters in the text.
    int CharCount() const;

    // Archive form: length as 1, 3 or 7 bytes (0xFF escapes), then the text.
    void Store(CSerialWriter& out) const;
    // Reads the archive form (also the wide-character form, converted to
    // CP932) and replaces the text. Throws CSerialFormatError when short.
    void Load(CSerialReader& in);

    friend bool operator==(const CDString& a, const CDString& b) { return a.View() == b.View(); }
    friend bool operator==(const CDString& a, const char* b) { return a.View() == std::string_view(b ? b : ""); }

private:
    void Reserve(uint32_t capacity);  // exactly this capacity, keeps text
    static uint32_t GrownCapacity(uint32_t capacity, uint32_t needed);
    void Release();

    static char s_empty[1];
    char* m_text = s_empty;
    uint32_t m_length = 0;
    uint32_t m_capacity = 0;
};

CDString operator+(const CDString& left, const char* right);

// Byte offset reached after walking `count` characters of `text`, stopping
// early at the terminator.
uint32_t CharToByteOffset(const char* text, int count);
// The character code at byte position `pos` of `text`; advances pos by 1 or
// 2. At the terminator returns 0 and leaves pos.
unsigned GetNextChar(std::string_view text, uint32_t& pos);
inline bool IsDoubleByteCode(unsigned code) { return code >= 256; }

// A list of items separated by one byte (';' by default), e.g. "*.txt;*.ini".
class CDTokenList {
public:
    CDTokenList() = default;
    explicit CDTokenList(const char* text, char separator = ';') : m_text(text), m_separator(separator) {}

    CDTokenList& operator=(const char* text) {
        m_text = text;
        return *this;
    }
    const CDString& Text() const { return m_text; }
    char Separator() const { return m_separator; }

    int GetCount() const;
    CDString GetItem(int index) const;
    // Matches the file-name part of `path` (after its last '/') against
    // the items as wildcard patterns: 0 no item matches, 1 an item other
    // than "*.*" and "*" matches first, 2 the first match is "*.*" or "*".
    int MatchName(const char* path) const;
    void AddItem(const char* item);
    void AddItems(const char* semicolonList);
    void SetItem(int index, const char* item);

private:
    CDString m_text;
    char m_separator = ';';
};

// One wildcard pattern against one (already lower-cased) file name.
bool MatchWildcard(std::string_view pattern, std::string_view name);
// ASCII letters, full-width Latin, Greek and Cyrillic capitals to lower case.
std::string LowerCaseName(std::string_view name);

// Path helpers ('/' is the separator; "/" is the root).
void AddBackslash(std::string& path);
void RemoveBackslash(std::string& path);
void RemoveBackslash(CDString& path);
// False for control characters and for '"', '.', '/', '\\', ':', '|', ' '
// and the wildcard and redirection characters '*', '?', '<', '>'.
bool IsFileNameChar(unsigned code);
// The first run of non-blanks (blanks: tab, space, full-width space 0x8140).
std::string GetFirstWord(std::string_view text);
