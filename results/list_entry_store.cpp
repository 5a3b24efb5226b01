#include "results/list_entry_store.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/cp932.h"
#include "results/find_log_report.h"
#include "results/list_entry_view.h"
#include "results/list_file_context.h"
#include "settings/option_pages.h"

CListEntryStore::CListEntryStore(IListEntryView& view, IRunMessageSink& messages)
    : m_view(view), m_messages(messages), m_pEntries(std::make_unique<CListEntryArray>()) {}

void CListEntryStore::Count(uint32_t& counter, EListCounter which, int delta) {
    counter += static_cast<uint32_t>(delta);
    m_view.ShowCounter(which, counter);
}

bool CListEntryStore::AddPathFile(CListFileContext& file, HitEntryMode mode) {
    m_bLastHitAdded = false;
    m_curEntry.m_text.Assign("", 0);  // keeps its room for the next line texts
    m_curEntry.m_nRankOrPos = -1;
    m_curEntry.m_nOpenOrLine = 1;

    if (file.pathPending) {
        NameScratchPath(file);
        if (mode == HitEntryMode::kVisible) {
            if (!AppendVisible()) {
                return false;
            }
            file.pathPending = false;
            Count(m_nPaths, EListCounter::Paths, 1);
        } else if (!AppendPending()) {
            return false;
        }
    }

    NameScratchFile(file);
    if (mode == HitEntryMode::kVisible) {
        Count(m_nFiles, EListCounter::Files, 1);
        return AppendVisible();
    }
    return AppendPending();
}

void CListEntryStore::NameScratchPath(const CListFileContext& file) {
    CDFileExp& entry = m_curEntry.m_file;
    if (file.inArchive) {
        entry.SetPath(file.archiveDir);
    } else {
        entry.SetPath(CDFile(file.path).GetDriveDir());
    }
}

void CListEntryStore::NameScratchFile(const CListFileContext& file) {
    CDFileExp& entry = m_curEntry.m_file;
    if (file.inArchive) {
        entry.SetPath(file.displayChain);
        if (!file.listOnly) {
            m_curEntry.m_text = file.extractedChain;
        }
    } else {
        // The name ends the path, so it ends at the path's NUL.
        entry.SetPath(CDFile::FileNameOf(file.path.View()).data());
    }
    entry.SetFromFindData(file.FindData());
    entry.SetTextEncoding(file.encoding);
}

bool CListEntryStore::AddLine(const CListFileContext& file, const HitLine& hit, HitEntryMode mode) {
    m_curEntry.m_file.SetPath("");
    m_curEntry.m_nOpenOrLine = 0;
    // Offsets are kept in 32 bits, as the tag file stores them.
    m_curEntry.m_nRankOrPos = static_cast<int32_t>(hit.offset);
    const uint32_t line = hit.lineNumber;

    // Several hits on one line give one entry, holding the first offset.
    const CDString& path = file.path;
    const bool sameFile = path == m_strLastFile;
    if (sameFile && static_cast<int>(line) == m_nLastLine) {
        m_bLastHitAdded = false;
        return true;
    }
    if (!sameFile) {
        m_strLastFile = path;
    }
    m_nLastLine = static_cast<int>(line);

    m_curEntry.m_nOpenOrLine = line;
    SetScratchLineText(hit.text, hit.elided);

    if (mode == HitEntryMode::kVisible) {
        Count(m_nLines, EListCounter::Lines, 1);
        return AppendVisible();
    }
    m_bLastHitAdded = true;
    return AppendPending();
}

namespace {

// A control byte of a line text as a line entry keeps it: a tab becomes a
// blank, any other control byte '.'.
char ShownLineByte(char byte) {
    const auto c = static_cast<unsigned char>(byte);
    return c >= 0x20 ? byte : (c == '\t' ? ' ' : '.');
}

bool EndsLineText(char byte) { return byte == '\0' || byte == '\r' || byte == '\n'; }

// The first byte below 0x20 at or after `from`, or the size: sixteen bytes
// at a time where SSE2 is available, as most lines hold none.
std::size_t FindControlByte(std::string_view text, std::size_t from) {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i lastControl = _mm_set1_epi8(0x1F);
    for (; text.size() - i >= 16; i += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
        const int controls = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(bytes, lastControl), bytes));
        if (controls != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(controls)));
        }
    }
#endif
    while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x20) {
        ++i;
    }
    return i;
}

}  // namespace

void CListEntryStore::SetScratchLineText(std::string_view line, bool elided) {
    // At most kLineTextMax bytes up to the line end; a double-byte character
    // is kept only whole. A text taken from shortly before a hit far into
    // its line follows an ellipsis. Control bytes become '.' and a tab a
    // blank; a byte after a lead byte is its trail whatever it is. The runs
    // between control bytes are copied whole.
    char text[kLineTextMax];
    uint32_t n = 0;
    if (elided) {
        text[n++] = kEllipsis[0];
        text[n++] = kEllipsis[1];
    }
    const std::string_view take = line.substr(0, kLineTextMax - n);
    for (std::size_t from = 0;;) {
        const std::size_t control = FindControlByte(take, from);
        const bool startsCharacter = platform::StartsCharacterAt(take, from, control);
        // At the end of the text, a lead byte cut off from its trail goes.
        const std::size_t end = control == take.size() && !startsCharacter ? control - 1 : control;
        std::memcpy(text + n, take.data() + from, end - from);
        n += static_cast<uint32_t>(end - from);
        if (control == take.size() || (startsCharacter && EndsLineText(take[control]))) {
            break;
        }
        text[n++] = ShownLineByte(take[control]);
        from = control + 1;
    }
    m_curEntry.m_text.Assign(text, n);
}

namespace {

constexpr unsigned kMsgMaxLinesWhere = 655;  // "最大表示行数は %u 行です。...「表示ﾘｽﾄ」で %m 行まで..."

// Message 655 after a line break: the limit in force and the most it can be.
CDString MaxLinesDetail(uint32_t maxLines) {
    CDString text;
    text.LoadString(kMsgMaxLinesWhere);
    CDString detail("\n");
    // '%' is never a trail byte, so the markers are found byte by byte.
    const std::string_view view = text.View();
    for (std::size_t i = 0; i < view.size(); ++i) {
        if (view[i] == '%' && i + 1 < view.size() && (view[i + 1] == 'u' || view[i + 1] == 'm')) {
            detail.AppendULong(view[i + 1] == 'u' ? maxLines : static_cast<unsigned long>(kMaxLinesRange.max));
            ++i;
        } else {
            detail += view[i];
        }
    }
    return detail;
}

}  // namespace

bool CListEntryStore::OverLineLimit() {
    if (m_nLines <= m_nMaxLines) {
        return false;
    }
    Count(m_nLines, EListCounter::Lines, -1);
    // Shown even without error boxes: the user must know that hits are
    // missing and where the limit is set.
    m_messages.RunNotice(kMsgMaxLines, MaxLinesDetail(m_nMaxLines), kMbIconInformation);
    return true;
}

bool CListEntryStore::AppendScratch() {
    const uint32_t index = m_pEntries->GetCount();
    if (!m_pEntries->SetSize(index + 1)) {
        m_messages.RunMessage(kMsgListMemory, kMbIconInformation, true);
        return false;
    }
    (*m_pEntries)[index] = m_curEntry;
    return true;
}

bool CListEntryStore::AppendVisible() {
    if (OverLineLimit() || !AppendScratch()) {
        return false;
    }
    const uint32_t index = m_pEntries->GetCount() - 1;
    return ShowAppended(index, index);
}

bool CListEntryStore::ShowAppended(uint32_t first, uint32_t last) {
    if (!m_view.ShowRows(first, last)) {
        return false;
    }
    m_view.RowsAppended();
    return true;
}

bool CListEntryStore::AppendPending() {
    if (!AppendScratch()) {
        return false;
    }
    ++m_nPending;
    return true;
}

void CListEntryStore::DropLastPending() {
    if (m_nPending == 0 || !m_bLastHitAdded) {
        return;
    }
    m_bLastHitAdded = false;
    m_pEntries->SetSize(m_pEntries->GetCount() - 1);
    --m_nPending;
    // The line memory goes back to the file's line entry before, if any.
    const uint32_t last = m_pEntries->GetCount() - 1;
    const bool lineBefore = m_nPending > 0 && m_pEntries->GetEntryKind(last) == kEntryLine;
    m_nLastLine = lineBefore ? static_cast<int>((*m_pEntries)[last].m_nOpenOrLine) : -1;
}

bool CListEntryStore::CountCommitted(CListFileContext& file, uint32_t index) {
    const int kind = m_pEntries->GetEntryKind(index);
    if (kind == kEntryLine) {
        Count(m_nLines, EListCounter::Lines, 1);
        return !OverLineLimit();
    }
    if (kind == kEntryPath) {
        if (file.pathPending) {
            Count(m_nPaths, EListCounter::Paths, 1);
        }
        file.pathPending = false;
    } else {
        Count(m_nFiles, EListCounter::Files, 1);
    }
    return true;
}

bool CListEntryStore::CommitPending(CListFileContext& file, bool keep) {
    if (m_nPending == 0) {
        return true;
    }
    const uint32_t end = m_pEntries->GetCount();
    const uint32_t first = end - static_cast<uint32_t>(m_nPending);
    uint32_t committed = first;  // one past the last entry counted
    bool shown = true;
    if (keep) {
        m_bCommitting = true;
        while (committed < end && !m_messages.PumpMessages() && CountCommitted(file, committed)) {
            ++committed;
        }
        // The counted entries stay even when the view refuses them (it has
        // stopped the run), as a visible append keeps its entry.
        if (committed > first) {
            shown = ShowAppended(first, committed - 1);
        }
        m_view.CommitFinished();
    }
    m_pEntries->SetSize(committed);
    m_bCommitting = false;
    m_nPending = 0;
    m_bLastHitAdded = false;
    return !keep || (committed == end && shown);
}

void CListEntryStore::ResetResults() {
    m_pEntries->SetSize(0);
    m_view.ClearRows();
    m_nFilesSearched = 0;
    m_nPaths = 0;
    m_nFiles = 0;
    m_nLines = 0;
    m_view.ShowCounter(EListCounter::Paths, 0);
    m_view.ShowCounter(EListCounter::Files, 0);
    m_view.ShowCounter(EListCounter::Lines, 0);
    m_pEntries->m_nSortKey = kSortNone;
    m_pEntries->m_bAscending = 1;
    m_nLastLine = -1;
    m_bLastHitAdded = false;
    m_nPending = 0;
    m_bCommitting = false;
}

void CListEntryStore::ReplaceResults(std::unique_ptr<CListEntryArray> entries, uint32_t filesSearched, uint32_t paths,
                                     uint32_t files, uint32_t lines, const CDString& log) {
    ResetResults();
    m_pEntries = std::move(entries);
    m_nFilesSearched = filesSearched;
    m_nPaths = paths;
    m_nFiles = files;
    m_nLines = lines;
    m_view.ShowCounter(EListCounter::Paths, paths);
    m_view.ShowCounter(EListCounter::Files, files);
    m_view.ShowCounter(EListCounter::Lines, lines);
    m_log.SetText(log);
}

void CListEntryStore::ForgetShownEntries() {
    CListEntryArray& entries = *m_pEntries;
    const uint32_t count = entries.GetCount();
    if (m_nPending != 0 || m_bCommitting || count <= 1) {
        return;
    }
    const int path = entries.GetEntryKind(count - 1) == kEntryPath ? static_cast<int>(count - 1)
                                                                   : entries.FindOwnerPath(static_cast<int>(count - 1));
    if (path < 0) {
        return;  // rows without a path (a damaged tag file): kept as they are
    }
    if (path > 0) {
        std::swap(entries[0], entries[static_cast<uint32_t>(path)]);
    }
    entries.SetSize(1);
}

std::unique_ptr<CListEntryArray> CListEntryStore::DetachEntries() {
    auto old = std::move(m_pEntries);
    m_pEntries = std::make_unique<CListEntryArray>();
    return old;
}
