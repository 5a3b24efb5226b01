#include "keep_actions.h"

#include <cstdio>
#include <vector>

#include "settings/find_condition.h"
#include "settings/options.h"
#include "cli_terminal.h"
#include "platform/cp932.h"
#include "platform/string_table.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/row_view_commands.h"
#include "results/tag_file.h"
#include "results/text_output.h"

namespace {

void PrintError(const std::string& utf8) { std::fprintf(stderr, "pelmor-cli: %s\n", utf8.c_str()); }

void PrintMessage(unsigned id) {
    const char* text = platform::StringTableText(id);
    PrintError(text ? text : "message " + std::to_string(id));
}

bool ToCp932Path(const std::string& utf8, std::string& cp932) {
    if (!platform::Utf8ToCp932(utf8, cp932)) {
        PrintError("\"" + utf8 + "\" has no CP932 form");
        return false;
    }
    return true;
}

// Reads a tag file, printing why when it cannot be taken.
bool ReadTag(const std::string& utf8Path, CTagContents& contents) {
    std::string path;
    if (!ToCp932Path(utf8Path, path)) {
        return false;
    }
    const ETagRead result = ReadTagFile(path, contents);
    if (result == ETagRead::Unreadable) {
        PrintError("cannot read the tag file \"" + utf8Path + "\"");
        return false;
    }
    for (unsigned id : TagReadMessages(result)) {
        PrintMessage(id);
    }
    return result == ETagRead::Ok;
}

int PositionMode(const CliOptions& options) { return options.offsets ? kPositionOffset : kPositionLine; }

std::vector<uint32_t> Arrange(const KeepOptions& keep, const CliOptions& options, const COptions& settings,
                              CListEntryArray& entries, bool noKeyword) {
    CRowOptions rowOptions;
    rowOptions.optDispNum = PositionMode(options);
    rowOptions.dispDoc = settings.fDispDoc != 0;
    rowOptions.noKeyword = noKeyword;
    std::vector<uint32_t> rows;
    if (!ArrangeRows(entries, keep.display, rowOptions, [] { return InterruptRequested(); }, rows)) {
        PrintError("sorting was interrupted; the rows are in found order");
    }
    return rows;
}

// Writes the text output file; false (message printed) unless it holds
// output. `nothingIsFine` keeps an empty result from counting as failure.
bool WriteOutputFile(const std::string& utf8Path, const CListEntryArray& entries,
                     const std::vector<uint32_t>& rows, const CDString& log, int dispNum,
                     unsigned& message) {
    std::string path;
    if (!ToCp932Path(utf8Path, path)) {
        message = kMsgTextOutputOpen;
        return false;
    }
    message = WriteTextOutputFile(path, entries, rows, log, dispNum);
    if (message != 0) {
        PrintMessage(message);
    }
    return message == 0;
}

}  // namespace

int RunKeepShow(const KeepOptions& keep, const CliOptions& options, const COptions& settings) {
    CTagContents contents;
    if (!ReadTag(*keep.show, contents)) {
        return 2;
    }
    const bool noKeyword = contents.m_condition.m_fNoKeyword != 0;
    const std::vector<uint32_t> rows = Arrange(keep, options, settings, *contents.m_pEntries, noKeyword);
    if (keep.output) {
        unsigned message = 0;
        WriteOutputFile(*keep.output, *contents.m_pEntries, rows, contents.m_strLog, PositionMode(options),
                        message);
        return message == 0 ? 0 : message == kMsgTextOutputNothing ? 1 : 2;
    }
    std::string text;
    WriteTextOutput(*contents.m_pEntries, rows, contents.m_strLog, PositionMode(options), text);
    if (text.empty()) {
        PrintMessage(kMsgTextOutputNothing);
        return 1;
    }
    WriteTerminalText(stdout, text, options.encoding);
    std::fflush(stdout);
    return 0;
}

bool LoadNarrowEntries(const KeepOptions& keep, CListEntryStore& store) {
    CTagContents contents;
    if (!ReadTag(*keep.narrow, contents)) {
        return false;
    }
    const CListEntryArray& loaded = *contents.m_pEntries;
    CListEntryArray& entries = store.Entries();
    if (!entries.SetSize(loaded.GetCount())) {
        PrintMessage(kMsgListMemory);
        return false;
    }
    for (uint32_t i = 0; i < loaded.GetCount(); ++i) {
        entries[i] = loaded[i];
    }
    return true;
}

bool WriteKeepOutput(const KeepOptions& keep, const CliOptions& options, const COptions& settings,
                     CListEntryStore& store, const CFindCondition& condition) {
    const bool noKeyword = condition.m_fNoKeyword != 0;
    const std::vector<uint32_t> rows = Arrange(keep, options, settings, store.Entries(), noKeyword);
    bool ok = true;
    if (keep.save) {
        std::string path;
        if (!ToCp932Path(*keep.save, path)) {
            ok = false;
        } else if (!WriteTagFile(path, store, condition)) {
            PrintError("cannot write the tag file \"" + *keep.save + "\"; a file already there is unchanged");
            ok = false;
        }
    }
    if (keep.output) {
        unsigned message = 0;
        if (!WriteOutputFile(*keep.output, store.Entries(), rows, store.Log().Text(), PositionMode(options),
                             message) &&
            message != kMsgTextOutputNothing) {
            ok = false;
        }
        return ok;
    }
    CDString row;
    for (uint32_t i : rows) {
        const bool shown = noKeyword ? FormatFileRow(store.Entries(), i, row)
                                     : FormatLineRow(store.Entries(), i, PositionMode(options), row);
        if (shown) {
            WriteTerminalLine(stdout, row.View(), options.encoding);
        }
    }
    std::fflush(stdout);
    return ok;
}
