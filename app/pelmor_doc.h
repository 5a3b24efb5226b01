// CPelmorDoc: the tag document. It owns the result store (and through it
// the search log) and reads and writes tag files: the results together
// with the program's search condition. A file that is refused (another
// version, damaged, not a tag file) leaves the results as they were. The
// document has a path (empty until it is opened or saved under a name),
// a title made from it, and a modified flag that only its owner sets; a
// modified document asks to be saved before it is closed.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <string>

#include "app/list_view_relay.h"
#include "results/list_entry_store.h"

class CFindCondition;
class CSearchShell;
class QWidget;

class CPelmorDoc : public QObject {
    Q_OBJECT

public:
    // The title of a document without a path.
    static QString UntitledName();

    CPelmorDoc(CSearchShell& shell, CFindCondition& condition, QObject* parent = nullptr);

    CListEntryStore& Store() { return m_store; }
    const CListEntryStore& Store() const { return m_store; }
    // The search condition the document's files carry.
    const CFindCondition& Condition() const { return m_condition; }
    // Where the store sends rows and counters.
    CListViewRelay& Relay() { return m_relay; }

    // The CP932 path; empty for none.
    const std::string& PathName() const { return m_path; }
    void SetPathName(const std::string& path);
    // The file name of the path, or the untitled name.
    QString Title() const;

    void SetModified(bool modified) { m_modified = modified; }

    // Reads the tag file at `path` into the results and the search
    // condition (with a wait cursor). When the file is refused the user is
    // told why and nothing changes.
    bool Load(const std::string& path);
    // Writes the results and the condition to `path` (with a wait cursor);
    // the document's own path does not change. False after telling the user.
    bool SaveTo(const std::string& path);

    // Before the document is closed or replaced: a modified document asks
    // whether to save it (`save` does). False when the user cancels or the
    // save fails.
    bool SaveModified(const std::function<bool()>& save);

signals:
    void titleChanged();
    // The results were replaced by a file's.
    void resultsLoaded();

private:
    CSearchShell& m_shell;
    CFindCondition& m_condition;
    CListViewRelay m_relay;
    CListEntryStore m_store;
    std::string m_path;
    bool m_modified = false;
};
