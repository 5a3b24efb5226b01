/*
 * Gives each entry its own file record and text, and makes copies deep, so changing one entry
 * never alters another. Assignment also carries over a missing record or text.
 */
#include "results/list_entry.h"

CListEntry::CListEntry()
    : m_pFile(std::make_unique<CDFileExp>()), m_pText(std::make_unique<CDString>()) {}

CListEntry::CListEntry(const CListEntry& other)
    : m_pFile(other.m_pFile ? std::make_unique<CDFileExp>(*other.m_pFile) : nullptr),
      m_pText(other.m_pText ? std::make_unique<CDString>(*other.m_pText) : nullptr),
      m_nOpenOrLine(other.m_nOpenOrLine),
      m_nRankOrPos(other.m_nRankOrPos) {}

CListEntry& CListEntry::operator=(const CListEntry& other) {
    if (this == &other) {
        return *this;
    }
    // Slots are reused: copy into the owned objects instead of reallocating.
    if (other.m_pFile) {
        if (m_pFile) {
            *m_pFile = *other.m_pFile;
        } else {
            m_pFile = std::make_unique<CDFileExp>(*other.m_pFile);
        }
    } else {
        // A source without a record must leave none here; otherwise the slot would keep the one
        // from the entry it held before.
        m_pFile.reset();
    }
    if (other.m_pText) {
        if (m_pText) {
            *m_pText = *other.m_pText;
        } else {
            m_pText = std::make_unique<CDString>(*other.m_pText);
        }
    } else {
        m_pText.reset();
    }
    m_nOpenOrLine = other.m_nOpenOrLine;
    m_nRankOrPos = other.m_nRankOrPos;
    return *this;
}
