// Where the data of a member being extracted goes: its file in the
// extraction directory (CDMemberOutput, archive_output.h), or memory, for a
// small member that the search can read without a file.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class CDMemberSink {
public:
    virtual ~CDMemberSink() = default;
    // Takes the next bytes of the member; false (GetErrorText says why)
    // when they cannot be kept.
    virtual bool Write(const void* data, std::size_t size) = 0;
    virtual const std::string& GetErrorText() const = 0;
};

// Keeps a member's bytes in memory.
class CDMemberMemory : public CDMemberSink {
public:
    // `expected`: the member's stated size, reserved at once.
    explicit CDMemberMemory(std::size_t expected) { m_bytes.reserve(expected); }

    // Never fails (running out of memory throws).
    bool Write(const void* data, std::size_t size) override;
    const std::string& GetErrorText() const override;

    std::vector<char> TakeBytes() { return std::move(m_bytes); }

private:
    std::vector<char> m_bytes;
};
