// CHitRecord: the hits of one file, scanned on a thread of its own, kept
// until the thread that lists results hands them on in walk order.
//
// It takes the scanner's calls (IHitSink) as they come, copies each line
// text into one array and answers "go on" to all of them: only the store
// can refuse, and it sees the calls when they are replayed. Its pump
// answers the stop test and is recorded too, and so are a read error of the
// file and the reason a document's text could not be read, each at its
// place among the calls. Replay makes the same calls on the real sink, in
// the same order, and stops where the sink refuses or its pump asks to
// stop, exactly where a scan on that sink would have ended.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/hit_sink.h"

class CHitRecord final : public IHitSink {
public:
    // The scan asks this whether the run stopped (at every block and hit).
    void SetStopTest(std::function<bool()> stopped) { m_stopped = std::move(stopped); }

    // Forgets the previous file (the arrays keep their room).
    void Clear();
    // The bytes the record holds, and giving them back to the system.
    std::size_t HeldBytes() const { return m_calls.capacity() * sizeof(Call) + m_texts.capacity(); }
    void FreeRoom();
    // The file's read failed with the system's error `error`.
    void AddReadError(int error);
    // The file is a document whose text could not be read, for `reason`.
    void AddDocumentError(std::string_view reason);
    // Whether the scan listed anything (a path, file or line entry).
    bool HasEntries() const { return m_entries; }

    // What the scan met besides its calls on the sink.
    struct Failures {
        std::function<void(int error)> readError;
        std::function<void(std::string_view reason)> documentError;
    };
    // The recorded calls made on `sink`, the failures on `failures`. False
    // when the sink refused one (the rest is not made).
    bool Replay(IHitSink& sink, const Failures& failures) const;

    // IHitSink
    bool PumpMessages() override;
    bool AddPathFile(HitEntryMode mode) override;
    bool AddLine(const HitLine& line, HitEntryMode mode) override;
    void DropLastPending() override;
    bool CommitPending(bool keep) override;

private:
    enum class Kind : std::uint8_t { kPump, kPathFile, kLine, kDropLast, kCommit, kReadError, kDocumentError };
    struct Call {
        Kind kind;
        HitEntryMode mode;
        bool flag;  // kLine: elided; kCommit: keep
        std::uint32_t lineNumber;
        std::int64_t offset;                  // kLine: the hit's offset; kReadError: the error
        std::uint32_t textStart, textLength;  // kLine, kDocumentError: in m_texts
        std::int32_t hitLength;               // kLine: the hit's length in bytes
    };

    void Add(Kind kind, HitEntryMode mode = HitEntryMode::kVisible, bool flag = false);
    void AddText(Call& call, std::string_view text);
    std::string_view TextOf(const Call& call) const;

    std::vector<Call> m_calls;
    std::string m_texts;
    bool m_entries = false;
    std::function<bool()> m_stopped;
};
