/*
 * Converts text between Qt's Unicode strings and the core's CP932 bytes, leaving the character
 * mapping to the platform converters, and takes file paths through the disk's own name encoding as
 * an extra step both ways.
 */
#include "widgets/qt_text.h"

#include <QFile>

#include "platform/cp932.h"
#include "platform/disk_name.h"
#include "platform/string_table.h"

QString ToQString(std::string_view cp932) { return QString::fromStdString(platform::Cp932ToUtf8Lossy(cp932)); }

bool ToCp932(const QString& text, CDString& out) {
    std::string bytes;
    if (!platform::Utf8ToCp932(text.toStdString(), bytes)) {
        out.Empty();
        return false;
    }
    out = CDString(std::string_view(bytes));
    return true;
}

CDString ToCp932Lossy(const QString& text) {
    // QString holds UTF-16 in the machine's order; the converter wants it
    // little-endian.
    QByteArray utf16;
    utf16.reserve(text.size() * 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Low byte first, whatever the machine's order: U+3042 becomes 42 30.
        utf16.append(static_cast<char>(unit & 0xFF));
        utf16.append(static_cast<char>(unit >> 8));
    }
    // The size is passed explicitly because the UTF-16 of plain letters holds zero bytes ('A' is
    // 41 00), which would end a C string.
    return CDString(std::string_view(
        platform::Utf16LeToCp932Lossy(std::string_view(utf16.constData(), static_cast<size_t>(utf16.size())))));
}

QString MessageText(unsigned id) {
    const char* text = platform::StringTableText(id);
    return text ? QString::fromUtf8(text) : QString();
}

bool PathToCp932(const QString& localPath, std::string& cp932) {
    const QByteArray disk = QFile::encodeName(localPath);
    return platform::FromDiskName(std::string_view(disk.constData(), static_cast<size_t>(disk.size())), cp932);
}

QString PathFromCp932(std::string_view cp932) {
    std::string disk;
    // A path that cannot be turned into a disk name still yields text, but by the lossy
    // conversion, so it may not name the file.
    if (!platform::ToDiskName(cp932, disk)) {
        return ToQString(cp932);
    }
    return QFile::decodeName(QByteArray(disk.data(), static_cast<qsizetype>(disk.size())));
}
