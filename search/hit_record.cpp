/*
 * Stores a scan's sink calls as a flat list of small records plus one shared text buffer, then
 * plays them back on another sink. The recording methods append in call order; a text is kept as
 * its start and length in the buffer and becomes a view again during Replay. Nothing here locks,
 * so recording must have ended before another thread replays. Clear readies the object for the
 * next file.
 */
#include "search/hit_record.h"

void CHitRecord::Clear() {
    m_calls.clear();
    m_texts.clear();
    m_entries = false;
}

void CHitRecord::FreeRoom() {
    // Swapping with an empty temporary gives up the capacity, which clear() would keep; m_entries
    // stays as it was.
    std::vector<Call>().swap(m_calls);
    std::string().swap(m_texts);
}

void CHitRecord::Add(Kind kind, HitEntryMode mode, bool flag) {
    m_calls.push_back(Call{kind, mode, flag, 0, 0, 0, 0, 0});
}

void CHitRecord::AddText(Call& call, std::string_view text) {
    // Positions, not pointers, since m_texts may move as it grows: after "ab", adding "cde" stores
    // start 2 and length 3.
    call.textStart = static_cast<std::uint32_t>(m_texts.size());
    call.textLength = static_cast<std::uint32_t>(text.size());
    m_texts.append(text);
}

std::string_view CHitRecord::TextOf(const Call& call) const {
    return std::string_view(m_texts).substr(call.textStart, call.textLength);
}

void CHitRecord::AddReadError(int error) {
    Add(Kind::kReadError);
    // The error travels in the 64-bit offset field; Replay casts it back to int.
    m_calls.back().offset = error;
}

void CHitRecord::AddDocumentError(std::string_view reason) {
    Add(Kind::kDocumentError);
    AddText(m_calls.back(), reason);
}

bool CHitRecord::PumpMessages() {
    Add(Kind::kPump);
    // With no stop test set, the scan goes on.
    return m_stopped && m_stopped();
}

bool CHitRecord::AddPathFile(HitEntryMode mode) {
    Add(Kind::kPathFile, mode);
    m_entries = true;
    return true;
}

bool CHitRecord::AddLine(const HitLine& line, HitEntryMode mode) {
    Add(Kind::kLine, mode, line.elided);
    Call& call = m_calls.back();
    call.lineNumber = line.lineNumber;
    call.offset = line.offset;
    call.hitLength = line.length;
    AddText(call, line.text);
    m_entries = true;
    return true;
}

void CHitRecord::DropLastPending() { Add(Kind::kDropLast); }

bool CHitRecord::CommitPending(bool keep) {
    Add(Kind::kCommit, HitEntryMode::kVisible, keep);
    return true;
}

// A scan that lists pending entries (expression mode) and is stopped at a
// pump or refused a line withdraws the file's pending entries before it
// ends; Replay does the same where the sink stops it.
bool CHitRecord::Replay(IHitSink& sink, const Failures& failures) const {
    bool pending = false;
    // Pending entries are withdrawn before the replay gives up, so that the sink does not keep
    // those of an unfinished file.
    const auto abandon = [&sink, &pending] {
        if (pending) sink.CommitPending(false);
        return false;
    };
    for (const Call& call : m_calls) {
        switch (call.kind) {
        case Kind::kPump:
            if (sink.PumpMessages()) return abandon();
            break;
        case Kind::kPathFile:
            if (!sink.AddPathFile(call.mode)) return false;
            pending = call.mode == HitEntryMode::kPending;
            break;
        case Kind::kLine: {
            HitLine line;
            line.offset = call.offset;
            line.lineNumber = call.lineNumber;
            line.text = TextOf(call);
            line.elided = call.flag;
            line.length = call.hitLength;
            if (!sink.AddLine(line, call.mode)) return abandon();
            break;
        }
        case Kind::kDropLast:
            sink.DropLastPending();
            break;
        case Kind::kCommit:
            if (!sink.CommitPending(call.flag)) return false;
            break;
        case Kind::kReadError:
            failures.readError(static_cast<int>(call.offset));
            break;
        case Kind::kDocumentError:
            failures.documentError(TextOf(call));
            break;
        }
    }
    return true;
}
