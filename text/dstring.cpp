/*
 * Keeps CP932 text in a malloc'ed buffer and works on it by character index. An index becomes a
 * byte offset by walking whole characters from the start, so the cost of an access grows with the
 * index. Changes to the text go through Assign or AppendBytes, which call Reserve when the
 * capacity is too small; Insert and DeleteLastChar also cut the length themselves. The separator
 * lists sit on top: they find their items with FindFrom and compare them with file names through
 * LowerCaseName and MatchWildcard. EndsWithSlashChar and GetFirstWord reuse the same character
 * walk.
 */
#include "text/dstring.h"

#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"
#include "platform/string_table.h"
#include "text/serial_archive.h"

namespace {

bool IsLead(char c) { return platform::IsLeadByte(static_cast<unsigned char>(c)); }

// Byte length of the character starting at text[pos] within `length` bytes.
uint32_t CharBytes(const char* text, uint32_t pos, uint32_t length) {
    // A lead byte that is the last byte counts as a single-byte character, so a walk never steps
    // past `length`. The trail byte itself is not checked.
    return (IsLead(text[pos]) && pos + 1 < length) ? 2 : 1;
}

unsigned CodeAt(const char* text, uint32_t pos, uint32_t length) {
    auto lead = static_cast<unsigned char>(text[pos]);
    if (CharBytes(text, pos, length) == 2) return lead * 256u + static_cast<unsigned char>(text[pos + 1]);
    return lead;
}

// Byte offset of character `count` within the first `length` bytes.
uint32_t OffsetOf(const char* text, uint32_t length, int count) {
    // A count larger than the text stops at `length`, and a negative one gives 0. Callers rely on
    // the result never exceeding `length`.
    uint32_t pos = 0;
    for (int i = 0; i < count && pos < length; ++i) pos += CharBytes(text, pos, length);
    return pos;
}

// Counts the characters that start before byte `upTo`. With the bytes 0x95 0x5C 0x61, upTo 2 gives
// 1 and upTo 3 gives 2.
int CountChars(const char* text, uint32_t length, uint32_t upTo) {
    int n = 0;
    for (uint32_t pos = 0; pos < upTo && pos < length; pos += CharBytes(text, pos, length)) ++n;
    return n;
}

// Encodes a character code as one or two bytes.
std::string CodeBytes(unsigned code) {
    std::string s;
    if (code >= 256) s.push_back(static_cast<char>(code >> 8));
    s.push_back(static_cast<char>(code & 0xFF));
    return s;
}

// Compares character by character by code; a text that ends first is smaller.
int CompareChars(std::string_view a, std::string_view b) {
    uint32_t pa = 0, pb = 0;
    for (;;) {
        // GetNextChar gives 0 both at the end and at a stored NUL, so the comparison stops at the
        // first NUL even when the view goes on.
        unsigned ca = GetNextChar(a, pa);
        unsigned cb = GetNextChar(b, pb);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
}

void AppendRadix(CDString& s, unsigned long magnitude, bool negative, int radix) {
    if (radix < 2 || radix > 36) radix = 10;
    // Radix 2 needs the most room: one digit per bit, plus the minus sign. Digits are written from
    // the back because the lowest one comes out first.
    char buf[sizeof(unsigned long) * 8 + 2];
    char* end = buf + sizeof buf;
    char* p = end;
    // The test is at the bottom so that 0 still yields one digit, "0".
    do {
        unsigned digit = static_cast<unsigned>(magnitude % static_cast<unsigned long>(radix));
        *--p = static_cast<char>(digit < 10 ? '0' + digit : 'a' + digit - 10);
        magnitude /= static_cast<unsigned long>(radix);
    } while (magnitude != 0);
    if (negative) *--p = '-';
    s.AppendBytes(p, static_cast<uint32_t>(end - p));
}

}  // namespace

// m_capacity == 0 is the mark that m_text points here. Release and Reserve test it before free,
// and writers that may meet an empty string test it before storing.
char CDString::s_empty[1] = {'\0'};

const char* CDStringException::what() const noexcept {
    return m_cause == kTooLong ? "CDString: length overflow" : "CDString: out of memory";
}

CDString::CDString(const char* text) {
    if (text) Assign(text, static_cast<uint32_t>(std::strlen(text)));
}

CDString::CDString(std::string_view bytes) { Assign(bytes.data(), static_cast<uint32_t>(bytes.size())); }

CDString::CDString(const CDString& other) { Assign(other.m_text, other.m_length); }

CDString::CDString(CDString&& other) noexcept
    : m_text(other.m_text), m_length(other.m_length), m_capacity(other.m_capacity) {
    // The source must let go of the buffer, or both destructors would free it. It stays usable as
    // an empty string.
    other.m_text = s_empty;
    other.m_length = other.m_capacity = 0;
}

CDString::~CDString() { Release(); }

CDString& CDString::operator=(const CDString& other) {
    if (this != &other) Assign(other.m_text, other.m_length);
    return *this;
}

CDString& CDString::operator=(CDString&& other) noexcept {
    if (this != &other) {
        // Our own buffer is freed before the other one is taken over; without the self test above,
        // a self-move would free the text it is about to take.
        Release();
        m_text = other.m_text;
        m_length = other.m_length;
        m_capacity = other.m_capacity;
        other.m_text = s_empty;
        other.m_length = other.m_capacity = 0;
    }
    return *this;
}

CDString& CDString::operator=(const char* text) {
    // Null empties the text like "". Assign then keeps the buffer for reuse, whereas Empty frees
    // it.
    if (!text) text = "";
    Assign(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

CDString& CDString::operator=(char ch) {
    Assign(&ch, 1);
    return *this;
}

void CDString::Release() {
    if (m_capacity != 0) std::free(m_text);
    m_text = s_empty;
    m_length = m_capacity = 0;
}

// Appends grow the buffer by half again, so that a string built by many
// appends (the search log) costs linear time, not quadratic.
uint32_t CDString::GrownCapacity(uint32_t capacity, uint32_t needed) {
    const uint32_t limit = 0xFFFFFFFEu;
    // The comparison is arranged so that the sum cannot wrap around. Capacity 100 grows to 150
    // when 101 bytes are needed, but to 400 when 400 are needed; capacity 0 gives just what is
    // needed.
    uint32_t grown = capacity <= limit - capacity / 2 ? capacity + capacity / 2 : limit;
    return grown > needed ? grown : needed;
}

void CDString::Reserve(uint32_t capacity) {
    // The new buffer is obtained before the old one is freed, so the string is unchanged when this
    // throws. `capacity` must be at least m_length, because the whole text is copied; the extra
    // byte holds the terminator.
    char* buffer = static_cast<char*>(std::malloc(static_cast<size_t>(capacity) + 1));
    if (!buffer) throw CDStringException(CDStringException::kNoMemory);
    std::memcpy(buffer, m_text, m_length);
    buffer[m_length] = '\0';
    if (m_capacity != 0) std::free(m_text);
    m_text = buffer;
    m_capacity = capacity;
}

void CDString::Assign(const char* buffer, uint32_t count) {
    if (count == 0) {
        // An existing buffer is kept; the empty string costs nothing. The
        // shared empty text is never written: strings live on more than one
        // thread.
        m_length = 0;
        if (m_capacity != 0) m_text[0] = '\0';
        return;
    }
    if (count > m_capacity) {
        // A source longer than our capacity cannot lie inside our buffer.
        m_length = 0;
        Reserve(count);
        std::memcpy(m_text, buffer, count);
    } else {
        // The source may be part of our own text, as when a string is assigned its own tail, so
        // the regions can overlap.
        std::memmove(m_text, buffer, count);
    }
    m_length = count;
    m_text[m_length] = '\0';
}

void CDString::AppendBytes(const char* bytes, uint32_t count) {
    if (count == 0) return;
    uint32_t sum = m_length + count;
    // A sum smaller than m_length means that the 32-bit addition wrapped around. 0xFFFFFFFF is
    // refused as well, which keeps lengths within the limit used by GrownCapacity.
    if (sum < m_length || sum == 0xFFFFFFFFu) throw CDStringException(CDStringException::kTooLong);
    if (sum > m_capacity) {
        // Reserve frees the old buffer, so bytes that lie inside it, as in s += s, are copied out
        // first. When the capacity suffices, nothing is freed and memmove is enough.
        std::string copy;
        if (bytes >= m_text && bytes < m_text + m_length + 1) {
            copy.assign(bytes, count);
            bytes = copy.data();
        }
        Reserve(GrownCapacity(m_capacity, sum));
        std::memcpy(m_text + m_length, bytes, count);
    } else {
        std::memmove(m_text + m_length, bytes, count);
    }
    m_length = sum;
    m_text[m_length] = '\0';
}

CDString& CDString::operator+=(const char* text) {
    if (text) AppendBytes(text, static_cast<uint32_t>(std::strlen(text)));
    return *this;
}

CDString& CDString::operator+=(const CDString& other) {
    AppendBytes(other.m_text, other.m_length);
    return *this;
}

CDString& CDString::operator+=(char ch) {
    AppendBytes(&ch, 1);
    return *this;
}

void CDString::AppendInt(int32_t value, int radix) { AppendLong(value, radix); }

void CDString::AppendLong(long value, int radix) {
    bool negative = value < 0 && radix == 10;
    // Negating in unsigned arithmetic also works for the lowest long, whose positive counterpart
    // does not fit in a long.
    unsigned long magnitude = negative ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    // In other radixes a negative value is shown as its low 32 bits, whatever the width of long:
    // -1 in radix 16 gives "ffffffff".
    if (value < 0 && radix != 10) magnitude = static_cast<uint32_t>(value);
    AppendRadix(*this, magnitude, negative, radix);
}

void CDString::AppendULong(unsigned long value, int radix) { AppendRadix(*this, value, false, radix); }

void CDString::Empty() { Release(); }

int CDString::CharCount() const { return CountChars(m_text, m_length, m_length); }

CDString CDString::Left(int count) const {
    if (count <= 0) return {};
    return CDString(std::string_view(m_text, OffsetOf(m_text, m_length, count)));
}

CDString CDString::Mid(int first) const {
    if (first < 0) first = 0;
    uint32_t start = OffsetOf(m_text, m_length, first);
    // A `first` past the end leaves start at m_length, so the result is empty.
    return CDString(std::string_view(m_text + start, m_length - start));
}

CDString CDString::Mid(int first, int count) const {
    if (first < 0) first = 0;
    if (count <= 0) return {};
    uint32_t start = OffsetOf(m_text, m_length, first);
    // The second walk starts on a character boundary, so it splits the rest into the same
    // characters as a walk from the start would.
    uint32_t len = OffsetOf(m_text + start, m_length - start, count);
    return CDString(std::string_view(m_text + start, len));
}

CDString CDString::Right(int count) const {
    int total = CharCount();
    if (count >= total) return *this;
    // A negative count is taken as 0, and Mid(total) is then empty.
    return Mid(total - (count < 0 ? 0 : count));
}

int CDString::Find(const char* text) const {
    std::string_view needle(text ? text : "");
    int index = 0;
    // The needle is tried only where a character starts. pos may reach m_length so that an empty
    // needle is found at index 0 even in an empty text.
    for (uint32_t pos = 0; pos <= m_length; ++index) {
        if (View().substr(pos).starts_with(needle)) return index;
        if (pos == m_length) break;
        pos += CharBytes(m_text, pos, m_length);
    }
    return -1;
}

int CDString::Find(unsigned code) const {
    // A code whose high byte is a lead byte is double-byte; otherwise only
    // its low byte is searched for as a single-byte character.
    unsigned wanted = platform::IsLeadByte(static_cast<unsigned char>(code >> 8)) ? code : (code & 0xFF);
    uint32_t pos = 0;
    return FindFrom(pos, wanted);
}

int CDString::FindFrom(uint32_t& bytePos, unsigned code) const {
    if (bytePos >= m_length) return -1;
    // bytePos must be on a character boundary. The index is still counted from the start of the
    // text: in "a;b;c", searching for ';' from byte 2 returns 3 and moves bytePos to 4.
    int index = CountChars(m_text, m_length, bytePos);
    for (uint32_t pos = bytePos; pos < m_length; ++index) {
        uint32_t step = CharBytes(m_text, pos, m_length);
        if (CodeAt(m_text, pos, m_length) == code) {
            bytePos = pos + step;
            return index;
        }
        pos += step;
    }
    return -1;
}

int CDString::ReverseFind(unsigned code) const {
    uint32_t pos = 0;
    int last = -1;
    // FindFrom moves pos past each hit, so the loop ends with the index of the last one, or -1
    // when there was none.
    for (int hit; (hit = FindFrom(pos, code)) >= 0;) last = hit;
    return last;
}

unsigned CDString::GetAt(int index) const {
    if (index < 0) return 0;
    uint32_t pos = OffsetOf(m_text, m_length, index);
    return pos < m_length ? CodeAt(m_text, pos, m_length) : 0;
}

void CDString::SetAt(int index, unsigned code) {
    if (index < 0) return;
    uint32_t pos = OffsetOf(m_text, m_length, index);
    if (pos >= m_length) return;
    uint32_t oldBytes = CharBytes(m_text, pos, m_length);
    // The new character may have a different byte length: putting 0x82A0 in place of 'a' makes the
    // text one byte longer. The text is therefore rebuilt in a temporary and assigned. An index
    // outside the text changes nothing.
    std::string replacement = CodeBytes(code);
    std::string text(View());
    text.replace(pos, oldBytes, replacement);
    Assign(text.data(), static_cast<uint32_t>(text.size()));
}

void CDString::Insert(int index, const char* text) {
    if (!text || !*text) return;
    uint32_t pos = OffsetOf(m_text, m_length, index < 0 ? 0 : index);
    // The tail must be copied before the text is cut at pos, because the appends below write over
    // it. An index past the end makes the tail empty, so the insertion becomes an append.
    CDString tail(std::string_view(m_text + pos, m_length - pos));
    m_length = pos;
    if (m_capacity != 0) m_text[pos] = '\0';
    *this += text;
    *this += tail;
}

int CDString::DeleteLastChar() {
    if (m_length == 0) return 0;
    // The last byte alone does not tell its kind: 0x5C may be a backslash or the trail byte of
    // 0x95 0x5C. GetByteKind settles it by scanning from the start.
    m_length -= GetByteKind(m_length - 1) == 2 ? 2 : 1;
    m_text[m_length] = '\0';
    return 1;
}

int CDString::StartsWith(const char* text) const {
    CDString prefix(text);
    // Whole characters are compared, not bytes. A text 0x95 0x5C does not start with the lone byte
    // 0x95, since code 0x955C differs from 0x95. An empty or null prefix matches.
    return CompareChars(Left(prefix.CharCount()).View(), prefix.View()) == 0 ? 0 : -1;
}

int CDString::EndsWith(const char* text) const {
    CDString suffix(text);
    int n = suffix.CharCount();
    // Right would return the whole text for a larger n, so a suffix with more characters than the
    // text is turned away first.
    if (n > CharCount()) return -1;
    return CompareChars(Right(n).View(), suffix.View()) == 0 ? 0 : -1;
}

int CDString::LoadString(unsigned id) {
    const char* utf8 = platform::StringTableText(id);
    std::string cp932;
    if (utf8) platform::Utf8ToCp932(utf8, cp932);
    *this = CDString(std::string_view(cp932));
    return 1;
}

int CDString::GetByteKind(uint32_t byteOffset) const {
    for (uint32_t pos = 0; pos < m_length;) {
        uint32_t step = CharBytes(m_text, pos, m_length);
        // An offset past the end is never met by the walk and ends up as 0, as does a lead byte
        // with nothing after it.
        if (byteOffset == pos) return step == 2 ? 1 : 0;
        if (step == 2 && byteOffset == pos + 1) return 2;
        pos += step;
    }
    return 0;
}

void CDString::Store(CSerialWriter& out) const {
    // The 16-bit form stops at 0xFFFD: Load takes 0xFFFE there as the wide-character marker and
    // 0xFFFF as the sign that a 32-bit length follows. A length of 300 is stored as 0xFF and then
    // 300 in 16 bits.
    if (m_length < 0xFF) {
        out.WriteU8(static_cast<uint8_t>(m_length));
    } else if (m_length < 0xFFFE) {
        out.WriteU8(0xFF);
        out.WriteU16(static_cast<uint16_t>(m_length));
    } else {
        out.WriteU8(0xFF);
        out.WriteU16(0xFFFF);
        out.WriteU32(m_length);
    }
    out.WriteBytes(View());
}

namespace {

// Reads the length prefix; sets `wide` when the wide-character marker
// (0xFF 0xFE 0xFF) precedes it.
uint32_t ReadStringLength(CSerialReader& in, bool& wide) {
    uint8_t b = in.ReadU8();
    if (b < 0xFF) return b;
    uint16_t w = in.ReadU16();
    // The marker counts once, and the real length prefix follows it. When `wide` is already set,
    // 0xFFFE is an ordinary length of 65534.
    if (w == 0xFFFE && !wide) {
        wide = true;
        return ReadStringLength(in, wide);
    }
    if (w < 0xFFFF) return w;
    return in.ReadU32();
}

}  // namespace

void CDString::Load(CSerialReader& in) {
    bool wide = false;
    uint32_t length = ReadStringLength(in, wide);
    if (!wide) {
        std::string_view bytes = in.ReadBytes(length);
        Assign(bytes.data(), length);
        return;
    }
    // A wide length counts 16-bit units, two bytes each. Halving what remains, rather than
    // doubling the length, keeps the test from overflowing.
    if (length > in.Remaining() / 2) throw CSerialFormatError("string longer than data");
    std::string_view utf16 = in.ReadBytes(static_cast<size_t>(length) * 2);
    std::string cp932 = platform::Utf16LeToCp932Lossy(utf16);
    Assign(cp932.data(), static_cast<uint32_t>(cp932.size()));
}

CDString operator+(const CDString& left, const char* right) {
    CDString result(left);
    result += right;
    return result;
}

uint32_t CharToByteOffset(const char* text, int count) {
    uint32_t pos = 0;
    // No length is known here, so a lead byte right before the terminator counts as one byte;
    // taking two would step over the NUL.
    for (int i = 0; i < count && text[pos] != '\0'; ++i) pos += (IsLead(text[pos]) && text[pos + 1] != '\0') ? 2 : 1;
    return pos;
}

unsigned GetNextChar(std::string_view text, uint32_t& pos) {
    if (pos >= text.size() || text[pos] == '\0') return 0;
    unsigned code = CodeAt(text.data(), pos, static_cast<uint32_t>(text.size()));
    // A double-byte code is always 256 or more because its lead byte is not 0. A lead byte cut off
    // at the end comes back as its own value and advances by one.
    pos += code >= 256 ? 2 : 1;
    return code;
}

// ---- CDTokenList ----

int CDTokenList::GetCount() const {
    // Without this test an empty list would count as one item. Otherwise there is one item more
    // than there are separators, so "a;" has two, the second empty.
    if (m_text.IsEmpty()) return 0;
    int count = 1;
    uint32_t pos = 0;
    while (m_text.FindFrom(pos, static_cast<unsigned char>(m_separator)) >= 0) ++count;
    return count;
}

CDString CDTokenList::GetItem(int index) const {
    std::string_view text = m_text.View();
    uint32_t start = 0;
    // The cast keeps a separator of 0x80 or more from turning into a negative char and then a huge
    // code.
    auto separator = static_cast<unsigned char>(m_separator);
    for (int i = 0; i < index; ++i) {
        uint32_t pos = start;
        // Running out of separators means that the index is past the last item, which gives an
        // empty string.
        if (m_text.FindFrom(pos, separator) < 0) return {};
        start = pos;
    }
    uint32_t end = start;
    if (m_text.FindFrom(end, separator) >= 0)
        --end;  // FindFrom leaves end just after the separator
    else
        end = static_cast<uint32_t>(text.size());
    return CDString(text.substr(start, end - start));
}

int CDTokenList::MatchName(const char* path) const {
    CDString full(path);
    // Without a slash this is -1, and Mid(0) then takes the whole path as the name.
    int slash = full.ReverseFind('/');
    std::string name = LowerCaseName(full.Mid(slash + 1).View());
    int count = GetCount();
    for (int i = 0; i < count; ++i) {
        CDString item = GetItem(i);
        if (!MatchWildcard(item.View(), name)) continue;
        // The first matching item decides, so order matters: "a.txt" gives 1 against "*.txt;*.*"
        // but 2 against "*.*;*.txt".
        return (item == "*.*" || item == "*") ? 2 : 1;
    }
    return 0;
}

void CDTokenList::AddItem(const char* item) {
    // An item that an earlier pattern already covers is left out: "a.txt" is not added after
    // "*.txt", and neither is a second "*.txt".
    if (MatchName(item) != 0) return;
    if (!m_text.IsEmpty()) m_text += m_separator;
    m_text += item;
}

void CDTokenList::AddItems(const char* semicolonList) {
    CDTokenList items(semicolonList);
    int count = items.GetCount();
    for (int i = 0; i < count; ++i) {
        CDString item = items.GetItem(i);
        // The first empty item ends the list: "a;;b" adds only "a".
        if (item.IsEmpty()) break;
        AddItem(item);
    }
}

void CDTokenList::SetItem(int index, const char* item) {
    int count = GetCount();
    if (index >= count) {
        AddItem(item);
        return;
    }
    // Rebuilding through AddItem also drops items that the new one covers: setting item 0 of
    // "*.c;*.h" to "*.*" leaves just "*.*".
    CDTokenList rebuilt("", ';');
    for (int i = 0; i < count; ++i) {
        if (i == index)
            rebuilt.AddItem(item);
        else
            rebuilt.AddItem(GetItem(i));
    }
    m_text = rebuilt.m_text;
}

// ---- Wildcards and names ----

bool MatchWildcard(std::string_view pattern, std::string_view name) {
    // Going byte by byte cannot mistake a trail byte for '*', '?' or '.', since these lie below
    // 0x40, where CP932 trail bytes begin.
    size_t p = 0, n = 0;
    for (;;) {
        if (p >= pattern.size()) return n >= name.size();
        char c = pattern[p];
        if (c == '*') {
            size_t dot = pattern.find('.', p);
            // No further '.': the pattern ends; the name must have no '.' left.
            if (dot == std::string_view::npos) return name.find('.', n) == std::string_view::npos;
            // The last '.' of the pattern pairs with the last '.' of the name, earlier ones with
            // the next: "*.txt" takes "a.b.txt". Pattern characters between '*' and its '.' are
            // skipped, so "a*x.txt" takes "ab.txt".
            bool further = pattern.find('.', dot + 1) != std::string_view::npos;
            size_t nameDot = further ? name.find('.', n) : name.rfind('.');
            // A name without a further '.' counts as having one at its end, which lets "*.*" match
            // "readme". rfind may also return a '.' that was already passed; that one does not
            // count.
            if (nameDot == std::string_view::npos || nameDot < n) nameDot = name.size();
            p = dot + 1;
            // n can now be one past the end of the name, which is why the other tests use >= and
            // not ==.
            n = nameDot + 1;
            continue;
        }
        if (n >= name.size()) return false;
        if (c != '?' && c != name[n]) return false;
        ++p;
        ++n;
    }
}

std::string LowerCaseName(std::string_view name) {
    std::string lower(name);
    for (size_t i = 0; i < lower.size(); ++i) {
        auto b = static_cast<unsigned char>(lower[i]);
        if (platform::IsLeadByte(b) && i + 1 < lower.size()) {
            auto t = static_cast<unsigned char>(lower[i + 1]);
            unsigned code = b * 256u + t;
            if (code >= 0x8260 && code <= 0x8279)
                code += 0x21;  // Ａ-Ｚ
            else if (code >= 0x839F && code <= 0x83B6)
                code += 0x20;                             // Greek
            else if (code >= 0x8440 && code <= 0x8460) {  // Cyrillic
                // The small letters skip one code: 0x844E becomes 0x847E, but 0x844F would land on
                // 0x847F and so becomes 0x8480.
                code += 0x30;
                if (code >= 0x847F) ++code;  // 0x847F is unused
            }
            lower[i] = static_cast<char>(code >> 8);
            lower[i + 1] = static_cast<char>(code & 0xFF);
            // The trail byte is skipped so that one in the range 'A' to 'Z', as in 0x83 0x41, is
            // not changed as if it were a letter.
            ++i;
        } else if (b >= 'A' && b <= 'Z') {
            lower[i] = static_cast<char>(b + 32);
        }
    }
    return lower;
}

// ---- Path helpers ----

namespace {

bool EndsWithSlashChar(std::string_view text) {
    if (text.empty()) return false;
    CDString s(text);
    return s.GetAt(s.CharCount() - 1) == '/';
}

}  // namespace

void AddBackslash(std::string& path) {
    if (!path.empty() && !EndsWithSlashChar(path)) path += '/';
}

void RemoveBackslash(std::string& path) {
    // The root stays "/", and only one slash is removed: "a//" becomes "a/". Dropping a single
    // byte is enough because the last character is known to be '/'.
    if (path != "/" && EndsWithSlashChar(path)) path.pop_back();
}

void RemoveBackslash(CDString& path) {
    if (!(path == "/") && EndsWithSlashChar(path.View())) path.DeleteLastChar();
}

bool IsFileNameChar(unsigned code) {
    switch (code) {
    case 0:
    case '"':
    case '.':
    case '/':
    case '\\':
    case ':':
    case '|':
    case ' ':
    case '*':
    case '?':
    case '<':
    case '>':
        return false;
    default:
        // Control characters make names nobody can type.
        return code >= 0x20 && code != 0x7F;
    }
}

std::string GetFirstWord(std::string_view text) {
    auto isBlank = [](unsigned code) { return code == '\t' || code == ' ' || code == 0x8140; };
    uint32_t pos = 0, start = 0;
    for (;;) {
        // GetNextChar moves pos on, so the start of the character is noted first.
        uint32_t at = pos;
        unsigned code = GetNextChar(text, pos);
        if (code == 0) return {};
        if (!isBlank(code)) {
            start = at;
            break;
        }
    }
    for (;;) {
        uint32_t at = pos;
        unsigned code = GetNextChar(text, pos);
        // `at` is the byte where the ending blank or the end of the text lies, so neither is part
        // of the word: "  ab c" gives start 2, at 4 and the word "ab".
        if (code == 0 || isBlank(code)) return std::string(text.substr(start, at - start));
    }
}
