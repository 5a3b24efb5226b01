// CDecodedHitSink: passes a scan's hits on to another sink with their
// offsets in the file as stored, for a file read through a
// CDecodingBlockReader (the scanner counts offsets in the converted text).
// Line numbers and line texts pass unchanged: the conversion keeps every
// line feed, and the text is meant to be CP932.
#pragma once

#include "engine/decoding_block_reader.h"
#include "engine/hit_sink.h"

class CDecodedHitSink : public IHitSink {
public:
    CDecodedHitSink(IHitSink& sink, CDecodingBlockReader& reader) : m_sink(sink), m_reader(reader) {}

    bool PumpMessages() override { return m_sink.PumpMessages(); }
    bool AddPathFile(HitEntryMode mode) override { return m_sink.AddPathFile(mode); }
    bool AddLine(const HitLine& line, HitEntryMode mode) override {
        if (!m_reader.Converts()) return m_sink.AddLine(line, mode);
        HitLine mapped = line;
        mapped.offset = m_reader.FileOffset(line.offset);
        return m_sink.AddLine(mapped, mode);
    }
    void DropLastPending() override { m_sink.DropLastPending(); }
    bool CommitPending(bool keep) override { return m_sink.CommitPending(keep); }

private:
    IHitSink& m_sink;
    CDecodingBlockReader& m_reader;
};
