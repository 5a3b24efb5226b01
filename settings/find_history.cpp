#include "settings/find_history.h"

#include <string>

#include "platform/ini_file.h"

void CFindHistory::Push(const CDString& text) {
    const CDString value = text;  // `text` may live in a slot that moves
    int found = kSize;
    for (int i = 0; i < kSize; ++i) {
        if (m_slots[static_cast<std::size_t>(i)] == value) {
            found = i;
            break;
        }
    }
    if (found == 0) return;
    // The slot given up: the one that held the text, else the oldest.
    const int freed = found == kSize ? kSize - 1 : found;
    for (int i = freed; i > 0; --i) {
        m_slots[static_cast<std::size_t>(i)] = std::move(m_slots[static_cast<std::size_t>(i - 1)]);
    }
    m_slots[0] = value;
}

void CFindHistory::Load(const platform::CIniFile& ini, const char* section, const char* prefix,
                        const std::function<std::string(std::string_view)>& convert) {
    m_slots = {};
    std::size_t next = 0;
    for (int i = 0; i < kSize; ++i) {
        const std::string value = ini.GetString(section, prefix + std::to_string(i), "");
        if (value.empty()) continue;
        m_slots[next++] = CDString(std::string_view(convert ? convert(value) : value));
    }
}

void CFindHistory::Save(platform::CIniFile& ini, const char* section, const char* prefix) const {
    int key = 0;
    for (const CDString& slot : m_slots) {
        if (!slot.IsEmpty()) ini.SetString(section, prefix + std::to_string(key++), slot.View());
    }
    // Older keys beyond these would be read back as further entries.
    for (; key < kSize; ++key) ini.DeleteKey(section, prefix + std::to_string(key));
}
