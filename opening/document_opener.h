// Opening documents from the results: in the text editor, which jumps to
// the hit line when its line-jump option is known, or with the application
// the desktop associates with the document's type.
//
// OpenDocument decides:
//   - the editor when it is asked for (forced), when the file name holds
//     ".txt" in any case, or when the desktop associates no application
//     with the document's MIME type (editor_choice.h);
//   - otherwise the associated application (its .desktop Exec).
// For a line (line > 0), the program's file name is looked up in the
// ExeParam settings (COptions::GetJumpParam); a found parameter P makes the
// words of " " + P + line come just before the document: for "gedit +" and
// line 120 the editor gets "+120" and the path. Each "%e" in P becomes the
// key of the document's encoding ("cp932", "euc-jp", ...), each "%E" its
// name ("CP932", "EUC-JP", ...; text/japanese_encoding.h): for
// "gedit --encoding=%E +" the editor gets "--encoding=EUC-JP" "+120".
// Such a parameter is used without a line too, with line 1.
//
// The document reaches the program as one argument, exactly as it is on
// disk, and always as an absolute path, so that no name can be taken for
// an option; no shell is ever involved. The program starts in the
// document's folder. A program that cannot start shows message 630
// (message 625 for the editor launched without a document).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "opening/document_path.h"
#include "opening/opening_services.h"
#include "opening/program_command.h"
#include "text/dstring.h"
#include "text/japanese_encoding.h"

class CDArchiveManager;
class COptions;
class CSearchShell;

// The marks in a jump parameter that stand for the document's encoding:
// its key ("euc-jp") and its name ("EUC-JP").
inline constexpr std::string_view kEncodingKeyMark = "%e";
inline constexpr std::string_view kEncodingNameMark = "%E";

class CDocumentOpener {
public:
    CDocumentOpener(const COptions& options, CSearchShell& shell, COpeningServices services);

    void SetArchiveManager(CDArchiveManager* archives) { m_archives = archives; }
    void SetWaitCursor(std::function<void(bool on)> wait) { m_wait = std::move(wait); }

    // The document of a file or line entry (document_path.h), with the
    // status text and the wait cursor of a re-extraction.
    CDString DocumentPath(CListEntryArray& entries, uint32_t index, int mode);
    // The document of a file or line entry in the editor (forced) or with
    // its application, a line entry at its line. An office document, a
    // book or a PDF always goes the application's way, without a line.
    // Nothing happens, and no message is shown, when the entry has no
    // document.
    void OpenEntry(CListEntryArray& entries, uint32_t index, bool forced);
    // Starts the program for `path` (CP932), whose text is in `encoding`.
    // True when it started; otherwise message 630 has been shown.
    bool OpenDocument(const CDString& path, uint32_t line, bool forced,
                      text::EJapaneseEncoding encoding = text::EJapaneseEncoding::kCp932);
    // The editor without a document. True when it started; otherwise
    // message 625 has been shown.
    bool LaunchEditor();

private:
    bool Start(const CProgram& program, const std::vector<std::string>& jumpWords, const std::string& document,
               const std::string& workDir);

    const COptions& m_options;
    CSearchShell& m_shell;
    COpeningServices m_services;
    CDArchiveManager* m_archives = nullptr;
    std::function<void(bool on)> m_wait;
};

// The file name (after the last '/') holds ".txt" in any case, read by
// character.
bool HasTextExtension(const CDString& path);
