/*
 * Holds the program's settings, gives them defaults, and loads and saves them through tables that
 * tie a section and key to a COptions member. The constructor, Load and Save walk the same tables,
 * so a key's name and default are written once. Settings that need a unit change, a list or the
 * screen size are handled by hand between the tables. Load reads the raw values first and then
 * replaces those out of range, so code that uses the loaded fields must come after these
 * corrections. Two lookups serve the rest of the program: the jump parameters for an editor and
 * the switch for an archive type.
 */
#include "settings/options.h"

#include <iterator>
#include <string>
#include <string_view>

#include "engine/hit_sink.h"
#include "platform/cp932.h"
#include "platform/file_ops.h"
#include "platform/ini_file.h"
#include "settings/metachar_profile.h"
#include "text/japanese_encoding.h"

namespace {

constexpr const char* kFind = "FindOption";
constexpr const char* kDisp = "DispOption";
constexpr const char* kGeneral = "General";

constexpr int kDefaultReadKb = 100;
constexpr int kDefaultMaxMemberMb = 2048;  // 2 GB
constexpr int kDefaultDocCacheMb = 1024;   // 1 GB
// These bounds are in bytes and match the 1 to 500 KB that the options page accepts; the two must
// be changed together.
constexpr int kMinReadSize = 1024;
constexpr int kMaxReadSize = 500 * 1024;
constexpr int kDefaultWidth = 520;
constexpr int kDefaultHeight = 400;

// One row binds a key to an int member through a pointer to member. A new plain setting needs only
// a row in one of the tables below to be defaulted, loaded and saved.
struct IntKey {
    const char* section;
    const char* key;
    int COptions::*field;
    int defaultValue;
};

struct StringKey {
    const char* section;
    const char* key;
    CDString COptions::*field;
    const char* defaultValue;
};

// The keyed fields, in groups in the order in which they are loaded and
// saved (the special cases between the groups are in Load and Save).
constexpr IntKey kFindFlags[] = {
    {kFind, "fSound", &COptions::fSound, 1},       {kFind, "fToTopWin", &COptions::fToTopWin, 1},
    {kFind, "fIcon", &COptions::fIcon, 0},         {kFind, "fMetaHelp", &COptions::fMetaHelp, 1},
    {kFind, "fNoErrDsp", &COptions::fNoErrDsp, 1},
};
// Single settings are arrays of one row so that the same templates can process them.
constexpr StringKey kEditor[] = {{kFind, "Editer", &COptions::Editer, ""}};
constexpr IntKey kDisplayType[] = {
    {kDisp, "fDir", &COptions::fDir, 1},
    {kDisp, "fFile", &COptions::fFile, 1},
};
constexpr IntKey kDisplayInts[] = {
    {kDisp, "cxDown", &COptions::cxDown, 25},
    {kDisp, "cxTreePath", &COptions::cxTreePath, 25},
    {kDisp, "cxTreeFile", &COptions::cxTreeFile, 33},
    {kDisp, "cxTreeLine", &COptions::cxTreeLine, 49},
    {kDisp, "cxListLine", &COptions::cxListLine, 25},
    {kDisp, "cxPathPath", &COptions::cxPathPath, 25},
    {kDisp, "cxPathLine", &COptions::cxPathLine, 41},
    {kDisp, "cxFileFile", &COptions::cxFileFile, 25},
    {kDisp, "cxFileLine", &COptions::cxFileLine, 41},
    {kDisp, "cxName", &COptions::cxName, 200},
    {kDisp, "cxSize", &COptions::cxSize, 95},
    {kDisp, "cxDate", &COptions::cxDate, 110},  // "yy/mm/dd hh:mm" whole in the default font
    {kDisp, "cxAttr", &COptions::cxAttr, 120},  // "A [ISO-2022-JP]": attributes and a file's encoding
    {kDisp, "cxPath", &COptions::cxPath, 280},
    {kDisp, "cxLine", &COptions::cxLine, 70},
    {kDisp, "cxCount", &COptions::cxCount, 45},
    {kDisp, "fPreview", &COptions::fPreview, 0},
    {kDisp, "cxPreview", &COptions::cxPreview, 0},
    {kDisp, "iPreviewLines", &COptions::iPreviewLines, 10},
    {kDisp, "lfHeight", &COptions::lfHeight, 13},
    {kDisp, "lfCharSet", &COptions::lfCharSet, 128},
    {kDisp, "lfPitchAndFamily", &COptions::lfPitchAndFamily, 50},
};
// The result list font defaults to the Japanese sans-serif font that the
// installation recommends (fonts-ipaexfont-gothic).
constexpr StringKey kDisplayStrings[] = {
    {kDisp, "lfFaceName", &COptions::lfFaceName, "IPAexGothic"},
    {kDisp, "bkColor", &COptions::bkColor, "192,192,192"},
    {kDisp, "frColor", &COptions::frColor, "0,0,0"},
    {kDisp, "hitBkColor", &COptions::hitBkColor, "255,255,0"},
    {kDisp, "hitFrColor", &COptions::hitFrColor, "0,0,0"},
};
// These values are loaded as stored. Where a field has a limited range, Load corrects it
// afterwards, so a new row with such a range needs its own check there.
constexpr IntKey kFindMore[] = {
    {kFind, "OptDispNum", &COptions::OptDispNum, 1},
    {kFind, "fDispDoc", &COptions::fDispDoc, 1},
    {kFind, "fDragServer", &COptions::fDragServer, 1},
    {kFind, "iMaxLines", &COptions::iMaxLines, 100000},
    {kFind, "fDefTagAuto", &COptions::fDefTagAuto, 1},
    {kFind, "fFTLha", &COptions::fFTLha, 1},
    {kFind, "fFTZip", &COptions::fFTZip, 1},
    {kFind, "fFTArj", &COptions::fFTArj, 1},
    {kFind, "fFT7z", &COptions::fFT7z, 1},
    {kFind, "fFTTar", &COptions::fFTTar, 1},
    {kFind, "fFTCab", &COptions::fFTCab, 1},
    {kFind, "fFTRar", &COptions::fFTRar, 1},
    {kFind, "optFTRemain", &COptions::optFTRemain, 0},
    {kFind, "iFTMaxMember", &COptions::iFTMaxMember, kDefaultMaxMemberMb},
    {kFind, "iThreads", &COptions::iThreads, 0},
    {kFind, "fTagTxtCount", &COptions::fTagTxtCount, 0},
    {kFind, "iDocCacheMb", &COptions::iDocCacheMb, kDefaultDocCacheMb},
    {kFind, "iFileEncoding", &COptions::iFileEncoding, 0},
};
constexpr StringKey kWorkPath[] = {{kFind, "strFTWorkPath", &COptions::strFTWorkPath, ""}};
constexpr IntKey kWindowFlag[] = {{kGeneral, "fAlwaysTop", &COptions::fAlwaysTop, 0}};
// The key "hight" is part of the file format: spelling it differently would make stored heights
// unreadable.
constexpr IntKey kWindowSize[] = {
    {kGeneral, "width", &COptions::width, kDefaultWidth},
    {kGeneral, "hight", &COptions::hight, kDefaultHeight},
    {kGeneral, "HeaderBar", &COptions::HeaderBar, 1},
    {kGeneral, "fMaximized", &COptions::fMaximized, 0},
};

const char* const kDefaultFileTypes[] = {"*.txt;*.ini", "*.wri;*.doc", "*.h;*.c;*.cpp"};
// Common editors with the options that make them read the document in its
// encoding (%E its name, %e its key: opening/document_opener.h) and open it
// at a line; the line number follows the parameter directly.
const char* const kDefaultJumpParams[] = {
    "gedit --encoding=%E +",
    "kate --encoding=%E --line=",
    "mousepad --encoding=%E --line=",
    "vim -c \"e ++enc=%e\" +",
    "emacs --eval \"(setq coding-system-for-read '%e)\" +",
};

// Works for both row types, since a string default converts to CDString on assignment.
template <typename Keys>
void SetDefaults(COptions& options, const Keys& keys) {
    // The member access in k.field binds tighter than .*, so this reads as options.*(k.field).
    for (const auto& k : keys) options.*k.field = k.defaultValue;
}

template <std::size_t N>
void LoadInts(COptions& options, const platform::CIniFile& ini, const IntKey (&keys)[N]) {
    for (const IntKey& k : keys) options.*k.field = ini.GetInt(k.section, k.key, k.defaultValue);
}

template <std::size_t N>
void SaveInts(const COptions& options, platform::CIniFile& ini, const IntKey (&keys)[N]) {
    for (const IntKey& k : keys) ini.SetInt(k.section, k.key, options.*k.field);
}

template <std::size_t N>
void LoadStrings(COptions& options, const platform::CIniFile& ini, const StringKey (&keys)[N]) {
    for (const StringKey& k : keys) {
        options.*k.field = CDString(std::string_view(ini.GetString(k.section, k.key, k.defaultValue)));
    }
}

template <std::size_t N>
void SaveStrings(const COptions& options, platform::CIniFile& ini, const StringKey (&keys)[N]) {
    // The parentheses are needed: without them .View() would be applied to the member pointer
    // instead of the string.
    for (const StringKey& k : keys) ini.SetString(k.section, k.key, (options.*k.field).View());
}

template <std::size_t N>
std::vector<CDString> DefaultList(const char* const (&defaults)[N]) {
    return std::vector<CDString>(std::begin(defaults), std::end(defaults));
}

// Keys prefix+"0", prefix+"1", ... up to the first empty value; the
// defaults when nothing was read.
template <std::size_t N>
std::vector<CDString> LoadList(const platform::CIniFile& ini, const std::string& prefix,
                               const char* const (&defaults)[N]) {
    std::vector<CDString> list;
    // The loop needs no upper limit because a missing key reads as empty. With "a", an empty text
    // and "b" stored, only "a" is returned, so a list cannot keep an empty entry in its middle.
    for (int n = 0;; ++n) {
        const std::string value = ini.GetString(kFind, prefix + std::to_string(n), "");
        if (value.empty()) break;
        list.emplace_back(std::string_view(value));
    }
    // An empty list cannot be told from one never stored: SaveList writes it as an empty key 0,
    // and the next load brings the defaults back.
    return list.empty() ? DefaultList(defaults) : list;
}

// The entries, then one empty key that ends the list for the reader (keys
// beyond it, left by a longer list, are never read).
void SaveList(platform::CIniFile& ini, const std::string& prefix, const std::vector<CDString>& list) {
    // Two entries fill keys 0 and 1, and the empty key 2 then ends the list.
    for (std::size_t n = 0; n < list.size(); ++n) {
        ini.SetString(kFind, prefix + std::to_string(n), list[n].View());
    }
    ini.SetString(kFind, prefix + std::to_string(list.size()), "");
}

// ASCII letters of single-byte characters in upper case; double-byte
// characters (whose trail byte may look like a letter) stay as they are.
std::string UpperCaseAscii(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(out[i]);
        // Skips the trail byte along with its lead byte. The pair 83 61 would otherwise become 83
        // 41, a different character, because 61 is also the letter "a".
        if (platform::IsLeadByte(c)) {
            ++i;
        } else if (c >= 'a' && c <= 'z') {
            out[i] = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// "/usr/bin/vim" gives "vim", a text without a slash is returned whole, and one that ends in a
// slash gives an empty view.
std::string_view FileNamePart(std::string_view path) {
    const std::size_t slash = path.rfind('/');  // '/' is never a trail byte
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Leaves a complete set of values even if Load is never called. Members outside the tables are set
// by hand here, so a new one of that kind must be added here as well as in Load.
COptions::COptions() {
    SetDefaults(*this, kFindFlags);
    iReadSize = kDefaultReadKb * 1024;
    FindFileEnt = DefaultList(kDefaultFileTypes);
    ExeParam = DefaultList(kDefaultJumpParams);
    SetDefaults(*this, kEditor);
    SetDefaults(*this, kDisplayType);
    SetCaptions();
    SetDefaults(*this, kDisplayInts);
    SetDefaults(*this, kDisplayStrings);
    SetDefaults(*this, kFindMore);
    iLineTextMax = static_cast<int>(kLineTextMax);
    SetDefaults(*this, kWorkPath);
    SetDefaults(*this, kWindowFlag);
    // The screen size is not known here; LoadWindow works out the centred position.
    left = 0;
    top = 0;
    SetDefaults(*this, kWindowSize);
}

// The captions are fixed and have no keys in the settings file; Load sets them again in case they
// were changed.
void COptions::SetCaptions() {
    strColLine = "Line";
    strColName = "Name";
    strColSize = "Size";
    strColDate = "Date";
    strColAttr = "Attr";
    strColPath = "Path";
    strColText = "Text";
    // The text is given as CP932 bytes, the encoding the byte-wise helpers above work with, so it
    // does not depend on the encoding of this source.
    strColCount = "\x8c\x8f\x90\x94";  // 件数
}

void COptions::Load(const platform::CIniFile& ini, const COptionsEnvironment& environment) {
    LoadInts(*this, ini, kFindFlags);
    // Kilobytes in the file, widened so that a huge stored value cannot
    // overflow; 1 KB to 500 KB, else 100 KB.
    const long long readBytes = static_cast<long long>(ini.GetInt(kFind, "iReadSize", kDefaultReadKb)) * 1024;
    // A stored 600 gives 614400 bytes, above the limit of 512000, and so becomes 102400. Zero and
    // negative values take the same default rather than the nearest bound.
    iReadSize =
        (readBytes >= kMinReadSize && readBytes <= kMaxReadSize) ? static_cast<int>(readBytes) : kDefaultReadKb * 1024;
    FindFileEnt = LoadList(ini, "FindFileEnt", kDefaultFileTypes);
    ExeParam = LoadList(ini, "ExeParam", kDefaultJumpParams);
    LoadStrings(*this, ini, kEditor);
    LoadInts(*this, ini, kDisplayType);
    SetCaptions();
    LoadInts(*this, ini, kDisplayInts);
    LoadStrings(*this, ini, kDisplayStrings);
    LoadInts(*this, ini, kFindMore);
    LoadWorkPath(ini, environment);
    // From here on stored values are corrected, which must follow the table loads because those
    // overwrite the fields.
    if (OptDispNum < 1 || OptDispNum > 2) OptDispNum = 1;
    // Zero is replaced here but kept for iDocCacheMb below, where it is an accepted size meaning
    // that nothing is kept.
    if (iFTMaxMember < 1) iFTMaxMember = kDefaultMaxMemberMb;
    if (iThreads < 0) iThreads = 0;
    if (iPreviewLines < 0 || iPreviewLines > kPreviewLinesMax) iPreviewLines = 10;
    if (iDocCacheMb < 0) iDocCacheMb = kDefaultDocCacheMb;
    // The count itself is valid, since 0 stands for detection and the encodings are numbered from
    // 1.
    if (iFileEncoding < 0 || iFileEncoding > text::kJapaneseEncodingCount) iFileEncoding = 0;
    LoadWindow(ini, environment);
    // Always the built-in limit: this field is neither read from the file nor written by Save.
    iLineTextMax = static_cast<int>(kLineTextMax);
    LoadMetaCharTable(ini, metaChars);
}

// Keeps a stored folder that can be entered. Otherwise the environment's callback supplies one,
// and it is called only then; without a callback the stored text stays, even when it is empty.
void COptions::LoadWorkPath(const platform::CIniFile& ini, const COptionsEnvironment& environment) {
    LoadStrings(*this, ini, kWorkPath);
    if ((strFTWorkPath.IsEmpty() || !platform::IsEnterableDirectory(strFTWorkPath.View())) &&
        environment.defaultWorkPath) {
        strFTWorkPath = CDString(std::string_view(environment.defaultWorkPath()));
    }
    // One trailing separator goes, except from the root itself.
    if (strFTWorkPath.GetLength() > 1 && strFTWorkPath.View().back() == '/') {
        // "/tmp/" becomes "/tmp" while "/" stays. The length test also keeps back() away from an
        // empty string.
        strFTWorkPath.DeleteLastChar();
    }
}

void COptions::LoadWindow(const platform::CIniFile& ini, const COptionsEnvironment& environment) {
    LoadInts(*this, ini, kWindowFlag);
    // Centring uses the default size, not the stored one, which is loaded only at the end. On a
    // 1920 by 1080 screen this gives left 700 and top 340.
    const int centredLeft = (environment.screenWidth - kDefaultWidth) / 2;
    const int centredTop = (environment.screenHeight - kDefaultHeight) / 2;
    left = ini.GetInt(kGeneral, "left", centredLeft);
    // A position at or beyond the right edge, for example one stored on a larger screen, would
    // open the window out of view. Only this side is tested, so negative positions are kept.
    if (left >= environment.screenWidth) left = centredLeft;
    top = ini.GetInt(kGeneral, "top", centredTop);
    if (top >= environment.screenHeight) top = centredTop;
    LoadInts(*this, ini, kWindowSize);
}

// Writes what Load reads, under the same keys. The captions and iLineTextMax are left out because
// Load sets them itself.
void COptions::Save(platform::CIniFile& ini) const {
    SaveInts(*this, ini, kFindFlags);
    // The file holds kilobytes while the member holds bytes; Load multiplies by 1024 again.
    ini.SetInt(kFind, "iReadSize", iReadSize / 1024);
    SaveList(ini, "FindFileEnt", FindFileEnt);
    SaveList(ini, "ExeParam", ExeParam);
    SaveStrings(*this, ini, kEditor);
    SaveInts(*this, ini, kDisplayType);
    SaveInts(*this, ini, kDisplayInts);
    SaveStrings(*this, ini, kDisplayStrings);
    SaveInts(*this, ini, kFindMore);
    SaveStrings(*this, ini, kWorkPath);
    SaveInts(*this, ini, kWindowFlag);
    ini.SetInt(kGeneral, "left", left);
    ini.SetInt(kGeneral, "top", top);
    SaveInts(*this, ini, kWindowSize);
    SaveMetaCharTable(ini, metaChars);
}

// Expects a bare file name, since a folder in it is not removed. The first entry whose program
// name starts with the editor's stem wins, so the order of ExeParam matters: "vi" also matches an
// entry for "vim". Letter case is ignored for ASCII. The result is empty when nothing matches.
CDString COptions::GetJumpParam(const CDString& editorFileName) const {
    const std::string upper = UpperCaseAscii(editorFileName.View());
    // Everything from the first dot is dropped, so "gvim.exe" is compared as "GVIM"; a name
    // without a dot is used whole.
    const std::string stem = upper.substr(0, upper.find('.'));  // '.' is never a trail byte
    for (const CDString& entry : ExeParam) {
        const std::string_view text = entry.View();
        const std::size_t blank = text.find(' ');  // ' ' is never a trail byte
        // An entry without a blank has a program name but no parameters to return.
        if (blank == std::string_view::npos) continue;
        // Only the entry's name part is compared, so an entry may give the editor with its full
        // path.
        if (UpperCaseAscii(FileNamePart(text.substr(0, blank))).starts_with(stem)) {
            // The blank stays at the front: for "gedit" the first default entry gives "
            // --encoding=%E +".
            return CDString(text.substr(blank));
        }
    }
    return CDString();
}

// Returns the stored flag itself, so callers should test for non-zero rather than for 1. An
// unknown type counts as disabled.
int COptions::IsArcTypeEnabled(int arcType) const {
    switch (arcType) {
    case kArcLha:
        return fFTLha;
    case kArcZip:
        return fFTZip;
    case kArcArj:
        return fFTArj;
    case kArc7z:
        return fFT7z;
    case kArcTar:
        return fFTTar;
    case kArcCab:
        return fFTCab;
    case kArcRar:
        return fFTRar;
    default:
        return 0;
    }
}
