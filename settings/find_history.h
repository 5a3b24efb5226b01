// CFindHistory: the 21 most recent texts of one search dialog field
// (keyword, file type or area), most recent first. Every slot always holds
// a string; a free slot holds an empty one.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "text/dstring.h"

namespace platform {
class CIniFile;
}

class CFindHistory {
public:
    static constexpr int kSize = 21;

    const CDString& operator[](int slot) const { return m_slots[static_cast<std::size_t>(slot)]; }
    const std::array<CDString, kSize>& Slots() const { return m_slots; }

    // Puts `text` into slot 0. A text already held (compared byte for byte)
    // moves up from its slot; a new text pushes every slot down one and the
    // oldest drops out of a full history. Nothing changes when the text is
    // already in slot 0. Callers decide which texts are not pushed at all.
    void Push(const CDString& text);

    // Reads keys prefix+"0" to prefix+"20" into consecutive slots, skipping
    // empty values, each passed through `convert` when given.
    void Load(const platform::CIniFile& ini, const char* section, const char* prefix,
              const std::function<std::string(std::string_view)>& convert = {});
    // Writes the non-empty slots as prefix+"0", prefix+"1", ... in order and
    // removes the remaining keys up to prefix+"20".
    void Save(platform::CIniFile& ini, const char* section, const char* prefix) const;

private:
    std::array<CDString, kSize> m_slots;
};
