/*
 * Converts between the settings' colour text and QColor through a packed number with red in the
 * lowest byte: 0x0080FF gives red 255, green 128, blue 0.
 */
#include "app/list_colours.h"

#include "settings/colour_text.h"

QColor QColorFromSetting(const CDString& text) {
    const ColourValue value = ColourFromText(text.View());
    return QColor(static_cast<int>(value & 0xFF), static_cast<int>((value >> 8) & 0xFF),
                  static_cast<int>((value >> 16) & 0xFF));
}

// Alpha is not stored.
CDString SettingFromQColor(const QColor& colour) {
    const ColourValue value = static_cast<ColourValue>(colour.red()) | static_cast<ColourValue>(colour.green()) << 8 |
                              static_cast<ColourValue>(colour.blue()) << 16;
    return CDString(std::string_view(ColourToText(value)));
}
