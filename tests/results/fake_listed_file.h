// The file a search run lists, for the result store tests: entering a file
// of a new directory sets the pending-path flag as the walk does, and a
// text gives the hits their lines as the scanner reports them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/hit_sink.h"
#include "fileaccess/find_data.h"
#include "results/find_log_report.h"
#include "results/list_file_context.h"

class FakeListedFile : public CListFileContext {
public:
    // Enters `file`; a new directory sets the pending-path flag.
    void SetFile(const char* file, const char* text = "") {
        CDString full(file);
        CDString dir(full.Left(full.ReverseFind('/') + 1));
        if (!(dir == m_dir)) {
            m_dir = dir;
            pathPending = true;
        }
        path = full;
        m_text = text;
        CDFindData find;
        find.attributes = 0x20;
        find.sizeLow = static_cast<uint32_t>(m_text.size());
        SetFindData(find);
    }

    bool IsPathPending() const { return pathPending; }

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

private:
    CDString m_dir;
    std::string m_text;
};

// Records the ids of reported messages; `stop` answers the pump.
class RecordingMessages : public IRunMessageSink {
public:
    int RunMessage(unsigned id, unsigned, bool) override {
        ids.push_back(id);
        return kIdOk;
    }
    int RunNotice(unsigned id, const CDString& detail, unsigned) override {
        ids.push_back(id);
        details.push_back(detail.ToStdString());
        return kIdOk;
    }
    bool PumpMessages() override { return stop; }

    std::vector<unsigned> ids;
    std::vector<std::string> details;  // of the notices, in order
    bool stop = false;
};
