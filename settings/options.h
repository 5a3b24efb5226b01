// COptions: the program-wide settings that are not part of the search
// condition, kept in the settings file "PELMOR.INI".
//
// Loading fills every keyed field from an INI image (missing keys give the
// defaults), repairs the few ranges that need it and loads the embedded
// metacharacter table; saving writes every keyed field back. The settings
// are read when the object is set up and written at exit, never when a
// value changes; the caller decides when, with the file helpers of
// settings/settings_files.h.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/metachar_table.h"
#include "text/dstring.h"

namespace platform {
class CIniFile;
}

// Facts of the running system that loading needs.
struct COptionsEnvironment {
    // The primary screen in pixels; they centre the main window by default.
    int screenWidth = 0;
    int screenHeight = 0;
    // Gives the CP932 folder that replaces a work path that is empty or not
    // an existing directory. Called only then.
    std::function<std::string()> defaultWorkPath;
};

class COptions {
public:
    // Archive kinds of IsArcTypeEnabled.
    // (The values of CDArchiveType; 3 is its placeholder.)
    enum ArcType { kArcLha = 0, kArcZip = 1, kArcArj = 2, kArc7z = 4, kArcTar = 5, kArcCab = 6, kArcRar = 7 };

    // Every field at its default, as loading an empty file gives (the window
    // position at 0, 0 and an empty work path until Load).
    COptions();

    // Loads every keyed field, then fixes iReadSize (1 KB to 500 KB, else
    // 100 KB), OptDispNum (1 or 2, else 1), iFTMaxMember (at least 1,
    // else 2048) and iThreads (0 or more, else 0) and sets iLineTextMax.
    void Load(const platform::CIniFile& ini, const COptionsEnvironment& environment);
    // Writes every keyed field, the metacharacter table last.
    void Save(platform::CIniFile& ini) const;

    // The tag-jump parameter for an editor's file name ("HIDEMARU.EXE"):
    // the rest, from its first blank on, of the first ExeParam entry whose
    // program file name, in upper case, begins with the editor's name in
    // upper case up to its first '.'. Empty when no entry matches.
    CDString GetJumpParam(const CDString& editorFileName) const;

    // fFTLha, fFTZip, fFTArj, fFT7z, fFTTar, fFTCab or fFTRar for an
    // ArcType; 0 for any other index.
    int IsArcTypeEnabled(int arcType) const;

    // --- FindOption
    int fSound;
    int fToTopWin;
    int fIcon;
    int fMetaHelp;
    int fNoErrDsp;
    int iReadSize;  // bytes; stored in KB
    std::vector<CDString> FindFileEnt;
    std::vector<CDString> ExeParam;
    CDString Editer;
    // --- DispOption
    int fDir;
    int fFile;
    // Column captions, set on every load, never stored.
    CDString strColLine, strColName, strColSize, strColDate, strColAttr, strColPath, strColText;
    CDString strColCount;  // the hit line count of a file or path row
    int cxDown;
    int cxTreePath;
    int cxTreeFile;
    int cxTreeLine;
    int cxListLine;
    int cxPathPath;
    int cxPathLine;
    int cxFileFile;
    int cxFileLine;
    int cxName;
    int cxSize;
    int cxDate;
    int cxAttr;
    int cxPath;
    int cxLine;
    int cxCount;
    // The preview pane: shown (1) or not, its size in the splitter (0: half
    // of the room), the lines shown before and after the hit line.
    static constexpr int kPreviewLinesMax = 1000;
    int fPreview;
    int cxPreview;
    int iPreviewLines;
    int lfHeight;
    int lfCharSet;
    int lfPitchAndFamily;
    CDString lfFaceName;
    CDString bkColor;  // colour text, see settings/colour_text.h
    CDString frColor;
    CDString hitBkColor;  // the hits in line rows and the preview
    CDString hitFrColor;
    // --- FindOption
    int OptDispNum;  // 1 line number, 2 byte offset
    int fDispDoc;
    int iLineTextMax;  // fixed, never stored
    int iMaxLines;
    // Threads a search uses: 0 one per processor core, 1 the search thread
    // alone, N that many reading and scanning files (the results are those
    // of one thread); a negative value loads as 0.
    int iThreads;
    // The encoding files are read in: 0 each file's own (detected), 1-6
    // CP932, EUC-JP, ISO-2022-JP, UTF-8, UTF-16LE, UTF-16BE for every file
    // (text::EJapaneseEncoding + 1); other values load as 0.
    int iFileEncoding;
    int fDragServer;
    int fTagTxtCount;  // the text output ends with the hit line count of each file
    int fDefTagAuto;
    // --- General
    int fAlwaysTop;
    int left;
    int top;
    int width;
    int hight;  // the key is spelled "hight"
    int HeaderBar;
    // The window was maximized when the program ended (left to hight then
    // hold its normal rectangle).
    int fMaximized;
    // --- FindOption: archives
    int fFTLha;
    int fFTZip;
    int fFTArj;
    int fFT7z;
    int fFTTar;  // tar, compressed tar and single compressed files
    int fFTCab;
    int fFTRar;
    int optFTRemain;
    // The largest archive member that is extracted, in megabytes (MB, 2^20
    // bytes); 1 or more, else the default of 2048 (2 GB).
    int iFTMaxMember;
    CDString strFTWorkPath;
    // The text of documents kept below the work folder for later searches,
    // in megabytes; 0 keeps none, a negative value loads as the default
    // of 1024 (1 GB).
    int iDocCacheMb;
    // --- FindOption: "MetaChar0" to "MetaChar12"
    CMetaCharTable metaChars;

private:
    void SetCaptions();
    void LoadWorkPath(const platform::CIniFile& ini, const COptionsEnvironment& environment);
    void LoadWindow(const platform::CIniFile& ini, const COptionsEnvironment& environment);
};
