/*
 * Converts between the program's CP932 text and QString, by way of UTF-8 in one direction and
 * UTF-16 in the other.
 */
#include "app/cp932_qstring.h"

#include <QByteArray>

#include "platform/cp932.h"

QString QStringFromCp932(std::string_view cp932) {
    return QString::fromStdString(platform::Cp932ToUtf8Lossy(cp932));
}

CDString Cp932FromQString(const QString& text) {
    // QString holds UTF-16 in the machine's order; the converter wants it
    // little-endian.
    QByteArray utf16;
    utf16.reserve(text.size() * 2);
    for (QChar c : text) {
        // U+3042 is appended as 42 30. A character outside the basic plane passes as its two
        // surrogate units.
        const char16_t unit = c.unicode();
        utf16.append(static_cast<char>(unit & 0xFF));
        utf16.append(static_cast<char>(unit >> 8));
    }
    const std::string cp932 =
        platform::Utf16LeToCp932Lossy(std::string_view(utf16.constData(), static_cast<size_t>(utf16.size())));
    return CDString(std::string_view(cp932));
}
