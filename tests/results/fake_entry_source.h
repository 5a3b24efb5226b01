// A search run stand-in for the result store tests: a current file with a
// directory record, the pending-path flag, and a text whose lines LineOf
// looks up.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/hit_sink.h"
#include "fileaccess/find_data.h"
#include "results/find_log_report.h"
#include "results/list_entry_source.h"

class FakeEntrySource : public IListEntrySource {
public:
    // Enters `path`'s file; a new directory sets the pending-path flag as
    // the walk does.
    void SetFile(const char* path, const char* text = "") {
        CDString full(path);
        CDString dir(full.Left(full.ReverseFind('/') + 1));
        if (!(dir == m_dir)) {
            m_dir = dir;
            m_pathPending = true;
        }
        m_path = full;
        m_text = text;
        m_find = CDFindData();
        m_find.attributes = 0x20;
        m_find.sizeLow = static_cast<uint32_t>(m_text.size());
    }

    bool IsPathPending() const override { return m_pathPending; }
    void ClearPathPending() override { m_pathPending = false; }
    const CDString& CurrentPath() const override { return m_path; }
    const CDFindData& CurrentFindData() const override { return m_find; }
    bool NoKeyword() const override { return m_noKeyword; }

    // The hit at `offset` of the current text, as the scanner reports it:
    // the line's number and its bytes up to the line feed, at most 128.
    HitLine Hit(uint32_t offset) const {
        HitLine hit;
        hit.offset = offset;
        hit.lineNumber = 1;
        size_t start = 0;
        for (size_t i = 0; i < offset && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++hit.lineNumber;
                start = i + 1;
            }
        }
        const size_t end = std::min(m_text.find('\n', start), m_text.size());
        hit.text = std::string_view(m_text).substr(start, std::min<size_t>(end - start, 128));
        return hit;
    }

    bool PumpMessages() override { return m_stop; }

    bool m_pathPending = false;
    bool m_noKeyword = false;
    bool m_stop = false;
    CDFindData m_find;

private:
    CDString m_dir;
    CDString m_path;
    std::string m_text;
};

// Records the ids of reported messages.
class RecordingMessages : public IRunMessageSink {
public:
    int RunMessage(unsigned id, unsigned, bool) override {
        ids.push_back(id);
        return kIdOk;
    }
    std::vector<unsigned> ids;
};
