// The values of the options dialog's five pages, taken from the settings
// (fill) and checked and written back (store). A store that refuses
// changes nothing and says which check failed, so the page can tell the
// user and focus the field; number fields are kept as the text typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/metachar_table.h"
#include "text/dstring.h"

class COptions;

struct CIntRange {
    int min;
    int max;
};

// The ranges the pages accept.
inline constexpr CIntRange kReadSizeKbRange{1, 500};
inline constexpr CIntRange kMaxLinesRange{50, 1000000};
inline constexpr CIntRange kMaxMemberMbRange{1, 1048576};  // 1 MB to 1 TB
inline constexpr CIntRange kDocCacheMbRange{0, 1048576};   // none to 1 TB

// The integer written in `text` (blanks around it and a sign allowed),
// when it lies in `range`. False for anything else.
bool ParseIntInRange(std::string_view text, CIntRange range, int& value);

struct CPageRefusal {
    enum Kind {
        kNone,
        kOutOfRange,    // `range` is the one the number field accepts
        kNoSuchFolder,  // the work folder is not an existing directory
        kBadMetaChar,   // `metaIndex` is the first invalid metacharacter
    };
    Kind kind = kNone;
    CIntRange range{0, 0};
    int metaIndex = -1;

    bool Refused() const { return kind != kNone; }
};

// The choices of "文字コード", in iFileEncoding order: "自動判別", then the
// encodings by name.
std::vector<std::string> FileEncodingChoices();

// "ｾﾞﾙｸ": end-of-search actions, the read buffer, the file type entries,
// the encoding files are read in.
struct CFindPageValues {
    bool sound = false;
    bool toTop = false;
    bool icon = false;
    bool metaHelp = false;
    bool noErrorBoxes = false;
    int fileEncoding = 0;  // iFileEncoding: 0 detected, 1-6 one encoding (FileEncodingChoices)
    std::string readKb;    // iReadSize in KB
    std::vector<CDString> fileTypes;

    static CFindPageValues From(const COptions& options);
    CPageRefusal StoreTo(COptions& options) const;
};

// "表示ﾘｽﾄ": the display type, the hit position, the row limit.
struct CDispPageValues {
    bool dir = false;
    bool file = false;
    bool showPosition = false;  // OptDispNum above 0
    int positionKind = 0;       // 0 line numbers, 1 byte offsets
    bool dispDoc = false;
    bool dragServer = false;
    std::string maxLines;

    static CDispPageValues From(const COptions& options);
    CPageRefusal StoreTo(COptions& options) const;
};

// "起動": the automatic tag file, the editor and its jump parameters.
struct CTagJumpPageValues {
    bool autoTag = false;
    CDString editor;
    std::vector<CDString> jumpParams;

    static CTagJumpPageValues From(const COptions& options);
    void StoreTo(COptions& options) const;
};

// "正規表現": the thirteen metacharacters.
struct CMetaCharPageValues {
    CMetaCharTable table;

    static CMetaCharPageValues From(const COptions& options);
    // Validates the table first; an invalid one is refused with its index.
    CPageRefusal StoreTo(COptions& options);
};

// "ﾌｧｲﾙ変換": the archive types, the work folder, the conversion method and
// the member size limit.
struct CArchivePageValues {
    bool lha = false;
    bool zip = false;
    bool arj = false;
    bool sevenZip = false;
    bool tar = false;
    bool cab = false;
    bool rar = false;
    int remain = 0;  // optFTRemain: 0 small work area, 1 speed
    CDString workPath;
    std::string maxMemberMb;
    std::string docCacheMb;  // iDocCacheMb: the text of documents kept, in MB

    static CArchivePageValues From(const COptions& options);
    CPageRefusal StoreTo(COptions& options) const;
};
