/*
 * Holds the result store together with the path and modified mark of its tag file, and moves both
 * results and search condition between memory and disk. Load() and SaveTo() report failures to the
 * user themselves and return false, so callers need no message of their own. Neither changes
 * m_path; that is left to SetPathName(), which announces the new title. The search condition is a
 * reference to the program's own, so loading a file changes what the next search dialog starts
 * from.
 */
#include "app/pelmor_doc.h"

#include <QApplication>
#include <QGuiApplication>

#include "results/tag_file.h"
#include "search/search_shell.h"
#include "widgets/message_box.h"
#include "widgets/qt_text.h"

namespace {

// The wait cursor while a file is read or written.
class CWaitCursor {
public:
    // Override cursors form a stack, so each set needs exactly one restore. Copying is forbidden
    // because a copy would restore once too often.
    CWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~CWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};

// A message of our own words followed by the path, line by line.
CDString TextWithPath(const char* utf8, const std::string& path) {
    CDString text;
    // The words are UTF-8 and get converted; the path is appended byte for byte, so it must
    // already be CP932.
    ToCp932(QString::fromUtf8(utf8), text);
    text += "\n";
    text += path.c_str();
    return text;
}

std::string FileNameOf(const std::string& path) {
    // "/a/b/x.tag" has its last slash at 4 and gives "x.tag"; a name without a slash is returned
    // whole.
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

QString CPelmorDoc::UntitledName() { return QString::fromUtf8("ﾀｸﾞﾄﾞｷｭﾒﾝﾄ"); }

CPelmorDoc::CPelmorDoc(CSearchShell& shell, CFindCondition& condition, QObject* parent)
    : QObject(parent), m_shell(shell), m_condition(condition), m_store(m_relay, shell) {
    // The log belongs to the store, so the shell must not use it after this document is gone.
    shell.SetLog(&m_store.Log());
}

void CPelmorDoc::SetPathName(const std::string& path) {
    m_path = path;
    emit titleChanged();
}

QString CPelmorDoc::Title() const { return m_path.empty() ? UntitledName() : ToQString(FileNameOf(m_path)); }

bool CPelmorDoc::Load(const std::string& path) {
    CTagContents contents;
    ETagRead result;
    {
        // The inner block ends the wait cursor before a message box can appear.
        CWaitCursor wait;
        result = ReadTagFile(path, contents);
    }
    if (result == ETagRead::Unreadable) {
        m_shell.ShowText(TextWithPath("ﾌｧｲﾙを開くことができません。", path), kMbOk | kMbIconExclamation, false, true,
                         false);
        return false;
    }
    if (result != ETagRead::Ok) {
        // One result may stand for several messages, shown one after another; the version message
        // is styled as information, the others as warnings.
        for (const unsigned id : TagReadMessages(result)) {
            const bool version = id == kMsgTagVersion;
            m_shell.ShowMessage(id, version ? kMbIconInformation : kMbIconExclamation, version, true, false);
        }
        return false;
    }
    // The file was read into a local object, so a failed load has left the old results and
    // condition untouched. The modified mark is cleared before the signal, so its receivers see a
    // finished document.
    ApplyTagContents(contents, m_store, m_condition);
    m_modified = false;
    emit resultsLoaded();
    return true;
}

bool CPelmorDoc::SaveTo(const std::string& path) {
    bool written;
    std::string reason;
    {
        CWaitCursor wait;
        written = WriteTagFile(path, m_store, m_condition, &reason);
    }
    if (!written) {
        // The previous file is left as it was; the box says why.
        CDString text = TextWithPath("ﾌｧｲﾙに保存できませんでした。", path);
        text += "\n(";
        text += reason.c_str();
        text += ")";
        m_shell.ShowText(text, kMbOk | kMbIconExclamation, false, true, false);
        return false;
    }
    // Cleared for any path written, including the automatic tag file, which CanClose() relies on.
    m_modified = false;
    return true;
}

// Returns whether the caller may go on. Yes passes on the result of save, so a failed save stops
// the caller; No goes on and leaves the mark set; any other answer stops.
bool CPelmorDoc::SaveModified(const std::function<bool()>& save) {
    if (!m_modified) {
        return true;
    }
    CDString question;
    ToCp932(QString::fromUtf8("%1 への変更を保存しますか?").arg(Title()), question);
    switch (m_shell.ShowText(question, kMbYesNoCancel | kMbIconExclamation, false, true, false)) {
    case kIdYes:
        return save();
    case kIdNo:
        return true;
    default:
        return false;
    }
}
