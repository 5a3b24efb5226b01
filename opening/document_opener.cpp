#include "opening/document_opener.h"

#include "fileaccess/document_kind.h"

#include <unistd.h>

#include <algorithm>
#include <memory>

#include "fileaccess/dfile.h"
#include "opening/editor_choice.h"
#include "platform/command_line.h"
#include "platform/cp932.h"
#include "platform/disk_path.h"
#include "search/search_shell.h"
#include "settings/options.h"

namespace {

constexpr unsigned kMsgNoApplication = 630;  // "未設定のﾌｧｲﾙﾀｲﾌﾟまたは、ｱﾌﾟﾘｹｰｼｮﾝが見つかりません。..."
constexpr unsigned kMsgEditorStart = 625;  // "\"TXT\"関連ｱﾌﾟﾘｹｰｼｮﾝの登録ﾊﾟｽの間違いなどの理由で起動できません。"
constexpr unsigned kStopIcon = 0x10;

// The document's absolute path in its disk form (its own bytes when it
// has no exact one).
std::string AbsoluteDiskPath(const CDString& path) {
    std::string disk;
    if (!platform::ToDiskPath(path.View(), disk)) disk = path.ToStdString();
    if (!disk.starts_with('/')) {
        std::unique_ptr<char, decltype(&free)> cwd(getcwd(nullptr, 0), &free);
        disk = std::string(cwd ? cwd.get() : "") + "/" + disk;
    }
    return disk;
}

// The folder of an absolute path: "/" for a file directly below the root.
std::string FolderOf(const std::string& disk) {
    const std::size_t slash = disk.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : disk.substr(0, slash);
}

// `text` with every `mark` replaced by `name`.
void ReplaceMark(std::string& text, std::string_view mark, std::string_view name) {
    for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size())) {
        text.replace(at, mark.size(), name);
    }
}

bool NamesEncoding(const CDString& parameter) {
    return parameter.View().find(kEncodingKeyMark) != std::string_view::npos ||
           parameter.View().find(kEncodingNameMark) != std::string_view::npos;
}

// The words of " " + parameter + line, in UTF-8, the encoding marks of the
// parameter replaced by the document's encoding.
std::vector<std::string> JumpWords(const CDString& parameter, uint32_t line, text::EJapaneseEncoding encoding) {
    std::string text(parameter.View());
    ReplaceMark(text, kEncodingKeyMark, text::EncodingKey(encoding));
    ReplaceMark(text, kEncodingNameMark, text::EncodingName(encoding));
    CDString params(" ");
    params += text.c_str();
    params.AppendULong(line);
    std::vector<std::string> words;
    if (!platform::SplitCommandLine(params.View(), platform::CommandText::kCp932, words)) return {};
    for (std::string& word : words) {
        std::string utf8;
        if (platform::Cp932ToUtf8(word, utf8)) word = std::move(utf8);
    }
    return words;
}

}  // namespace

bool HasTextExtension(const CDString& path) {
    std::string_view name = path.View();
    const std::size_t slash = name.rfind('/');  // '/' is never a trail byte
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // A '.' found on a character boundary is followed by single-byte
    // characters when the letters follow.
    uint32_t pos = 0;
    while (pos < name.size()) {
        const uint32_t at = pos;
        if (GetNextChar(name, pos) == '.' && name.size() - at >= 4 && (name[at + 1] | 0x20) == 't' &&
            (name[at + 2] | 0x20) == 'x' && (name[at + 3] | 0x20) == 't') {
            return true;
        }
        if (pos == at) break;  // a NUL byte ends the name
    }
    return false;
}

CDocumentOpener::CDocumentOpener(const COptions& options, CSearchShell& shell, COpeningServices services)
    : m_options(options), m_shell(shell), m_services(std::move(services)) {}

CDString CDocumentOpener::DocumentPath(CListEntryArray& entries, uint32_t index, int mode) {
    CReExtractUi ui;
    ui.status = [this](const CDString& text) { m_shell.SetStatusText(text, kPaneText); };
    ui.wait = m_wait;
    return GetDocumentPath(entries, index, mode, m_archives, ui);
}

void CDocumentOpener::OpenEntry(CListEntryArray& entries, uint32_t index, bool forced) {
    if (index >= entries.GetCount()) return;
    const int kind = entries.GetEntryKind(index);
    if (kind == kEntryNone || kind == kEntryPath) return;
    const CDString path = DocumentPath(entries, index, forced ? kDocumentForEditor : kDocumentForApplication);
    // The hit lines of an office document, a book or a PDF are lines of its
    // extracted text, which no editor shows: it opens with its application.
    const bool document = IsDocumentName(path.View());
    const uint32_t line = kind == kEntryLine && !document ? entries[index].m_nOpenOrLine : 0;
    const int file = kind == kEntryLine ? entries.FindOwnerFile(static_cast<int>(index)) : static_cast<int>(index);
    const text::EJapaneseEncoding encoding =
        file >= 0 ? entries[static_cast<uint32_t>(file)].m_file.GetTextEncoding() : text::EJapaneseEncoding::kCp932;
    if (!path.IsEmpty()) OpenDocument(path, line, forced && !document, encoding);
}

bool CDocumentOpener::OpenDocument(const CDString& path, uint32_t line, bool forced, text::EJapaneseEncoding encoding) {
    const std::string disk = AbsoluteDiskPath(path);
    CProgram program;
    bool chosen = false;
    CDesktopEntry application;
    if (!forced && !HasTextExtension(path) &&
        m_services.associations.DefaultApplication(m_services.associations.MimeTypeOf(disk), application)) {
        program = ProgramFromDesktop(application);
        chosen = true;
    } else {
        chosen = ChooseEditor(m_options.Editer, true, m_services, program);
    }
    std::vector<std::string> jumpWords;
    if (chosen) {
        // A parameter that names the encoding is used for a document
        // without a line too (at its first line), so that it opens readable.
        const CDString parameter = m_options.GetJumpParam(program.jumpName);
        if (!parameter.IsEmpty() && (line > 0 || NamesEncoding(parameter))) {
            jumpWords = JumpWords(parameter, std::max<uint32_t>(line, 1), encoding);
        }
    }
    if (chosen && Start(program, jumpWords, disk, FolderOf(disk))) return true;
    m_shell.MessageBoxId(kMsgNoApplication, kMbOk);
    return false;
}

bool CDocumentOpener::LaunchEditor() {
    CProgram program;
    if (ChooseEditor(m_options.Editer, false, m_services, program) &&
        Start(program, {}, std::string(), std::string())) {
        return true;
    }
    m_shell.MessageBoxId(kMsgEditorStart, kStopIcon);
    return false;
}

bool CDocumentOpener::Start(const CProgram& program, const std::vector<std::string>& jumpWords,
                            const std::string& document, const std::string& workDir) {
    std::vector<std::string> argv;
    return BuildCommand(program, jumpWords, document, TerminalWords(m_services.env), argv) &&
           m_services.launcher.Start(argv, workDir);
}
