/*
 * Writes a shell script that stores its working folder, input and arguments as NUL-ended fields,
 * and later reads them back. The script and the test share only the record file: its appearance
 * signals a start, and taking it deletes it so that the next start can be told apart.
 */
#include "recording_program.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Inside single quotes the shell takes everything literally except the quote itself, so it's
// closed, escaped and reopened: a'b becomes 'a'\''b'.
std::string ShellQuoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'') {
            out += "'\\''";
        } else {
            out += c;
        }
    }
    return out + "'";
}

}  // namespace

RecordingProgram::RecordingProgram(const fs::path& dir, std::string_view name)
    : m_script(dir / name), m_record(dir / (std::string(name) + ".record")) {
    fs::create_directories(dir);
    std::ofstream out(m_script, std::ios::binary | std::ios::trunc);
    // The record is written aside and renamed, so that it is read whole.
    out << "#!/bin/sh\n"
        << "record=" << ShellQuoted(m_record.string()) << "\n"
        << "printf '%s\\0' \"$(pwd -P)\" \"$(readlink /proc/$$/fd/0)\" \"$@\" > \"$record.part\"\n"
        << "mv \"$record.part\" \"$record\"\n";
    // Closed before the check so that a failed flush is noticed, and before any start, since Linux
    // refuses to run a file open for writing.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + m_script.string());
    fs::permissions(m_script, fs::perms::owner_all);
}

bool RecordingProgram::HasRecord() const { return fs::exists(m_record); }

bool RecordingProgram::TakeRecord(ProgramRecord& record) const {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!HasRecord()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    std::ifstream in(m_record, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    fs::remove(m_record);
    std::vector<std::string> fields;
    std::size_t start = 0;
    // NUL can't occur in an argument, so blanks, line feeds and empty arguments survive:
    // "/w\0/dev/null\0\0" gives three fields, the last an empty argument.
    for (std::size_t nul = text.find('\0'); nul != std::string::npos; nul = text.find('\0', start)) {
        fields.push_back(text.substr(start, nul - start));
        start = nul + 1;
    }
    if (fields.size() < 2) return false;
    record.workDir = fields[0];
    record.input = fields[1];
    record.args.assign(fields.begin() + 2, fields.end());
    return true;
}
