#include "documents/pdf_text.h"

#include "fileaccess/archive_process.h"

#include <chrono>

namespace {

// The text of one PDF may not grow past this (a crafted file could
// otherwise fill the memory).
constexpr std::size_t kTextLimit = std::size_t{256} << 20;
// pdftotext writes each page as it is done; a page taking longer than this
// is a file crafted to make it loop, and the search would hang on it.
constexpr auto kQuietLimit = std::chrono::seconds(60);

const std::string& PdfToText() {
    static const std::string program = FindProgramOnPath("pdftotext");
    return program;
}

std::string FirstLine(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    return line.empty() ? std::string("pdftotext failed") : line;
}

}  // namespace

bool PdfTextAvailable() { return !PdfToText().empty(); }

bool PdfText(const std::string& diskPath, std::string& text, std::string& error, const std::function<bool()>& stopped) {
    text.clear();
    if (!PdfTextAvailable()) {
        error = "pdftotext is not installed (Debian package poppler-utils)";
        return false;
    }
    bool tooLarge = false;
    bool tooQuiet = false;
    auto lastOutput = std::chrono::steady_clock::now();
    const auto sink = [&](const char* data, std::size_t size) {
        if (text.size() + size > kTextLimit) {
            tooLarge = true;
            return false;
        }
        text.append(data, size);
        lastOutput = std::chrono::steady_clock::now();
        return !(stopped && stopped());
    };
    const auto waiting = [&] {
        tooQuiet = std::chrono::steady_clock::now() - lastOutput > kQuietLimit;
        return !tooQuiet && !(stopped && stopped());
    };
    const CDProcessResult result =
        RunProcess(PdfToText(), {"-layout", "-enc", "UTF-8", "-q", "--", diskPath, "-"}, sink, waiting);
    if (!result.fStarted) {
        error = "pdftotext cannot be started";
    } else if (tooLarge) {
        error = "text larger than 256 MB";
    } else if (tooQuiet) {
        error = "pdftotext gave no text for 60 seconds";
    } else if (result.fStopped) {
        error = "stopped";
    } else if (result.nExitCode != 0) {
        // -q keeps the warnings of readable files quiet, but not the error
        // that ends the run; exit code 1 without one is a file that could
        // not be opened (a password, a damaged file).
        error = result.strErrors.empty() ? "damaged or encrypted PDF" : FirstLine(result.strErrors);
    } else {
        return true;
    }
    text.clear();
    return false;
}
