/*
 * Carries out the keep options once they are parsed. A shown tag file is read into memory, its
 * rows are arranged, and they go either to the text output file or through the row printer; the
 * arranging, printing and writing steps take plain entries and rows, so they do not depend on
 * where the results came from. Paths arrive as UTF-8 and are converted to CP932 before files are
 * opened, while messages quote the path as it was given. Failures are reported here on stderr, and
 * callers get only a status.
 */
#include "keep_actions.h"

#include <cstdio>

#include "cli_output.h"
#include "cli_row_printer.h"
#include "cli_signals.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/string_table.h"
#include "results/list_entry_format.h"
#include "results/list_entry_store.h"
#include "results/row_view_commands.h"
#include "results/tag_file.h"
#include "results/text_output.h"
#include "settings/find_condition.h"
#include "settings/options.h"

namespace {

constexpr size_t kSeparatorLength = 63;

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

// EFold::All does not count: it unfolds everything, so the printer is told of a fold command only
// for paths and files.
bool FoldCommandGiven(const KeepOptions& keep) {
    return keep.display.fold == EFold::Paths || keep.display.fold == EFold::Files;
}

}  // namespace

int RunKeepShow(const KeepOptions& keep, const CliOptions& options, const COptions& settings, COutputStream& out) {
    CTagContents contents;
    if (!ReadTag(*keep.show, contents)) {
        return 2;
    }
    // Taken from the condition saved in the tag file, because --show has no keyword on the command
    // line to judge by.
    const bool noKeyword = contents.m_condition.m_fNoKeyword != 0;
    CListEntryArray& entries = *contents.m_pEntries;
    const std::vector<uint32_t> rows = ArrangeKeptRows(keep, options, settings, entries, noKeyword);
    // With --output nothing is written to `out`; the outcome of the file alone decides the exit
    // status.
    if (keep.output) {
        switch (WriteOutputFile(keep, options, entries, rows, contents.m_strLog)) {
        case EOutputFile::kWritten:
            return 0;
        case EOutputFile::kNothing:
            return 1;
        case EOutputFile::kFailed:
            return 2;
        }
    }
    if (rows.empty()) {
        if (entries.GetCount() == 0) {
            PrintError("nothing to print: the tag file holds no results");
        } else {
            // Called only for its message: with no rows it names the view and fold that hide the
            // entries, and returns before printing.
            PrintKeptRows(keep, options, entries, rows, noKeyword, out);
        }
        return 1;
    }
    out.WriteText(contents.m_strLog.View());
    out.WriteLine(std::string(kSeparatorLength, '-'));
    PrintKeptRows(keep, options, entries, rows, noKeyword, out);
    out.Flush();
    return 0;
}

bool LoadNarrowEntries(const KeepOptions& keep, CListEntryStore& store) {
    CTagContents contents;
    if (!ReadTag(*keep.narrow, contents)) {
        return false;
    }
    const CListEntryArray& loaded = *contents.m_pEntries;
    CListEntryArray& entries = store.Entries();
    // The target is sized before copying, so running out of memory is reported before any entry is
    // assigned. Only the entries move to the store; the tag file's log and condition end with
    // `contents`.
    if (!entries.SetSize(loaded.GetCount())) {
        PrintMessage(kMsgListMemory);
        return false;
    }
    for (uint32_t i = 0; i < loaded.GetCount(); ++i) {
        entries[i] = loaded[i];
    }
    return true;
}

std::vector<uint32_t> ArrangeKeptRows(const KeepOptions& keep, const CliOptions& options, const COptions& settings,
                                      CListEntryArray& entries, bool noKeyword) {
    CRowOptions rowOptions(settings, noKeyword);
    rowOptions.optDispNum = PositionMode(options);
    rowOptions.linelessFiles = true;
    std::vector<uint32_t> rows;
    // The sort polls for a stop signal through the callback. An interrupted sort is not a failure:
    // the message is printed and the rows are still returned, so the caller goes on with them in
    // found order.
    if (!ArrangeRows(
            entries, keep.display, rowOptions, [] { return StopRequested(); }, rows)) {
        PrintError("sorting was interrupted; the rows are in found order");
    }
    return rows;
}

bool PrintKeptRows(const KeepOptions& keep, const CliOptions& options, const CListEntryArray& entries,
                   const std::vector<uint32_t>& rows, bool noKeyword, COutputStream& out) {
    if (rows.empty()) {
        if (entries.GetCount() > 0) {
            PrintError("nothing to print: " + DisplayOptionsText(keep.display) + " shows no row of these results");
        }
        // No entries at all counts as success and prints nothing; false is kept for entries that
        // the view hides.
        return entries.GetCount() == 0;
    }
    CRowPrinter printer(out, PositionMode(options), FoldCommandGiven(keep), noKeyword);
    for (uint32_t row : rows) {
        printer.Offer(entries, row);
    }
    // Settle follows the last Offer, as it does at the end of a streamed run in CStreamView.
    printer.Settle(entries);
    return true;
}

// Needs keep.save to be set, since it is dereferenced without a test.
bool SaveTagFile(const KeepOptions& keep, const CListEntryStore& store, const CFindCondition& condition) {
    std::string path;
    if (!ToCp932Path(*keep.save, path)) {
        return false;
    }
    std::string reason;
    if (!WriteTagFile(path, store, condition, &reason)) {
        PrintError("cannot write the tag file \"" + *keep.save + "\": " + reason +
                   "; a file already there is unchanged");
        return false;
    }
    return true;
}

EOutputFile WriteOutputFile(const KeepOptions& keep, const CliOptions& options, const CListEntryArray& entries,
                            const std::vector<uint32_t>& rows, const CDString& log) {
    std::string text;
    WriteTextOutput(entries, rows, log, PositionMode(options), text, options.count);
    // Tested before the path is converted, so a view without hit lines gives kNothing (exit status
    // 1 in RunKeepShow) even when the path has no CP932 form, which would otherwise give kFailed
    // (status 2).
    if (text.empty()) {
        PrintError("--output writes hit lines, and " + DisplayOptionsText(keep.display) + " shows none; \"" +
                   *keep.output + "\" was not written");
        return EOutputFile::kNothing;
    }
    std::string path;
    if (!ToCp932Path(*keep.output, path)) {
        return EOutputFile::kFailed;
    }
    const platform::SaveResult saved = platform::SaveWholeFile(path, text);
    if (!saved.Saved()) {
        PrintError("cannot write \"" + *keep.output + "\": " + saved.reason);
        return EOutputFile::kFailed;
    }
    return EOutputFile::kWritten;
}
