// A stand-in for the programs PelMor starts (an editor, a viewer, a
// terminal): a shell script that writes down how it was started (its
// working folder, where its standard input comes from, its arguments) so
// that a test can read exactly what reached it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

struct ProgramRecord {
    std::string workDir;            // physical path
    std::string input;              // what standard input is ("/dev/null")
    std::vector<std::string> args;  // without the program name
};

class RecordingProgram {
public:
    // Writes the executable script `dir`/`name`; it records into
    // `dir`/`name`.record.
    RecordingProgram(const std::filesystem::path& dir, std::string_view name);

    const std::filesystem::path& Path() const { return m_script; }
    // Waits up to ten seconds for the record of a start and takes it (the
    // next start makes a new one); false when no start was recorded.
    bool TakeRecord(ProgramRecord& record) const;
    // True when a start has been recorded and not taken.
    bool HasRecord() const;

private:
    std::filesystem::path m_script;
    std::filesystem::path m_record;
};
