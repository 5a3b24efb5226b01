#include "fileaccess/archive_hooks.h"

#include <string>

CDString LogLineText(const CDString& text) {
    std::string out;
    bool inBreak = false;
    for (char c : text.View()) {
        const bool lineBreak = c == '\n' || c == '\r';
        if (lineBreak) {
            if (!inBreak) out += ' ';
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += '.';
        } else {
            out += c;
        }
        inBreak = lineBreak;
    }
    return CDString(std::string_view(out));
}
