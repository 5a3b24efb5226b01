/*
 * Converts between the integer settings in COptions and the booleans, indexes and number texts
 * that the dialog pages edit. Each From builds a page's values as a copy, so edits stay apart from
 * the settings until StoreTo is called. Where a page can refuse, StoreTo runs all its checks
 * before its first assignment, so a refusal cannot leave the settings half updated. Number texts
 * go through ParseIntInRange, and the refusal carries the accepted range back to the caller.
 */
#include "settings/option_pages.h"

#include <charconv>

#include "fileaccess/dir_helpers.h"
#include "settings/options.h"
#include "text/japanese_encoding.h"

namespace {

constexpr int kBytesPerKb = 1024;

std::string_view TrimBlanks(std::string_view text) {
    // An all-blank text returns early, so the last non-blank below is sure to exist. The result is
    // a view into the caller's text and must not outlive it.
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

CPageRefusal OutOfRange(CIntRange range) {
    CPageRefusal refusal;
    refusal.kind = CPageRefusal::kOutOfRange;
    refusal.range = range;
    return refusal;
}

int Flag(bool on) { return on ? 1 : 0; }

}  // namespace

// `value` is written only on success. With the range 1 to 500, " +100 " gives 100, while "12a",
// "501" and an empty text are refused.
bool ParseIntInRange(std::string_view text, CIntRange range, int& value) {
    text = TrimBlanks(text);
    // std::from_chars accepts a minus sign but not a plus sign, so the plus is removed first.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int parsed = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // The end check refuses trailing characters, which std::from_chars would otherwise just stop
    // at; a number too large for an int comes back as an error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return false;
    if (parsed < range.min || parsed > range.max) return false;
    value = parsed;
    return true;
}

std::vector<std::string> FileEncodingChoices() {
    std::vector<std::string> choices = {"自動判別"};
    // Detection takes index 0, so encoding i stands at index i + 1.
    for (int i = 0; i < text::kJapaneseEncodingCount; ++i) {
        choices.emplace_back(text::EncodingName(static_cast<text::EJapaneseEncoding>(i)));
    }
    return choices;
}

CFindPageValues CFindPageValues::From(const COptions& options) {
    CFindPageValues values;
    values.sound = options.fSound != 0;
    values.toTop = options.fToTopWin != 0;
    values.icon = options.fIcon != 0;
    values.metaHelp = options.fMetaHelp != 0;
    values.noErrorBoxes = options.fNoErrDsp != 0;
    values.fileEncoding = options.iFileEncoding;
    // Whole kilobytes only: 102400 bytes are shown as "100", and StoreTo multiplies back to
    // 102400.
    values.readKb = std::to_string(options.iReadSize / kBytesPerKb);
    values.fileTypes = options.FindFileEnt;
    return values;
}

CPageRefusal CFindPageValues::StoreTo(COptions& options) const {
    int kb = 0;
    if (!ParseIntInRange(readKb, kReadSizeKbRange, kb)) return OutOfRange(kReadSizeKbRange);
    options.iReadSize = kb * kBytesPerKb;
    options.fSound = Flag(sound);
    options.fToTopWin = Flag(toTop);
    options.fIcon = Flag(icon);
    options.fMetaHelp = Flag(metaHelp);
    options.fNoErrDsp = Flag(noErrorBoxes);
    // The upper bound is inclusive because index 0 is detection and the encodings follow from 1.
    // An index outside the list, such as -1 for no selection, becomes detection.
    options.iFileEncoding = fileEncoding >= 0 && fileEncoding <= text::kJapaneseEncodingCount ? fileEncoding : 0;
    options.FindFileEnt = fileTypes;
    return {};
}

CDispPageValues CDispPageValues::From(const COptions& options) {
    CDispPageValues values;
    values.dir = options.fDir != 0;
    values.file = options.fFile != 0;
    values.showPosition = options.OptDispNum > 0;
    // OptDispNum packs two controls into one number: 0 hides the position, 1 shows line numbers
    // and 2 byte offsets. A hidden position therefore comes back with kind 0.
    values.positionKind = options.OptDispNum == 2 ? 1 : 0;
    values.dispDoc = options.fDispDoc != 0;
    values.dragServer = options.fDragServer != 0;
    values.maxLines = std::to_string(options.iMaxLines);
    return values;
}

CPageRefusal CDispPageValues::StoreTo(COptions& options) const {
    int lines = 0;
    if (!ParseIntInRange(maxLines, kMaxLinesRange, lines)) return OutOfRange(kMaxLinesRange);
    options.iMaxLines = lines;
    // The inverse of From: shown with kind 1 gives 2, and hidden gives 0 whatever the kind is.
    options.OptDispNum = showPosition ? positionKind + 1 : 0;
    options.fDispDoc = Flag(dispDoc);
    options.fFile = Flag(file);
    options.fDir = Flag(dir);
    options.fDragServer = Flag(dragServer);
    return {};
}

CTagJumpPageValues CTagJumpPageValues::From(const COptions& options) {
    return {options.fDefTagAuto != 0, options.Editer, options.ExeParam};
}

void CTagJumpPageValues::StoreTo(COptions& options) const {
    options.ExeParam = jumpParams;
    options.fDefTagAuto = Flag(autoTag);
    options.Editer = editor;
}

CMetaCharPageValues CMetaCharPageValues::From(const COptions& options) { return {options.metaChars}; }

CPageRefusal CMetaCharPageValues::StoreTo(COptions& options) {
    if (const int invalid = table.Validate(); invalid != 0) {
        CPageRefusal refusal;
        refusal.kind = CPageRefusal::kBadMetaChar;
        // Validate returns 0 for a valid table, else the position counted from 1; the refusal
        // counts from 0, so a result of 3 names metacharacter 2.
        refusal.metaIndex = invalid - 1;
        return refusal;
    }
    options.metaChars = table;
    return {};
}

CArchivePageValues CArchivePageValues::From(const COptions& options) {
    CArchivePageValues values;
    values.lha = options.fFTLha != 0;
    values.zip = options.fFTZip != 0;
    values.arj = options.fFTArj != 0;
    values.sevenZip = options.fFT7z != 0;
    values.tar = options.fFTTar != 0;
    values.cab = options.fFTCab != 0;
    values.rar = options.fFTRar != 0;
    // Any stored value other than 1 is shown as choice 0.
    values.remain = options.optFTRemain == 1 ? 1 : 0;
    values.workPath = options.strFTWorkPath;
    values.maxMemberMb = std::to_string(options.iFTMaxMember);
    values.docCacheMb = std::to_string(options.iDocCacheMb);
    return values;
}

CPageRefusal CArchivePageValues::StoreTo(COptions& options) const {
    int megabytes = 0;
    // The checks run in the order member size, cache size, folder, and the first failure is the
    // one reported. The parsed numbers wait in locals until the folder has passed as well.
    if (!ParseIntInRange(maxMemberMb, kMaxMemberMbRange, megabytes)) return OutOfRange(kMaxMemberMbRange);
    int cacheMegabytes = 0;
    if (!ParseIntInRange(docCacheMb, kDocCacheMbRange, cacheMegabytes)) return OutOfRange(kDocCacheMbRange);
    if (!DirExists(workPath.c_str())) {
        CPageRefusal refusal;
        refusal.kind = CPageRefusal::kNoSuchFolder;
        return refusal;
    }
    options.fFTLha = Flag(lha);
    options.fFTZip = Flag(zip);
    options.fFTArj = Flag(arj);
    options.fFT7z = Flag(sevenZip);
    options.fFTTar = Flag(tar);
    options.fFTCab = Flag(cab);
    options.fFTRar = Flag(rar);
    options.optFTRemain = remain;
    options.strFTWorkPath = workPath;
    options.iFTMaxMember = megabytes;
    options.iDocCacheMb = cacheMegabytes;
    return {};
}
