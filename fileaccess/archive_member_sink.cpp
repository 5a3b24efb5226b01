/*
 * Appends each chunk to one buffer in arrival order and serves a shared empty string as error
 * text.
 */
#include "fileaccess/archive_member_sink.h"

bool CDMemberMemory::Write(const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    m_bytes.insert(m_bytes.end(), bytes, bytes + size);
    return true;
}

const std::string& CDMemberMemory::GetErrorText() const {
    static const std::string none;
    return none;
}
