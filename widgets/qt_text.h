// Text at the edge between the CP932 core and Qt: conversions both ways,
// the program's message texts, and disk paths of files chosen in dialogs.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "text/dstring.h"

// CP932 bytes as a QString; bytes without a Unicode form show as U+FFFD.
QString ToQString(std::string_view cp932);
inline QString ToQString(const CDString& cp932) { return ToQString(cp932.View()); }
inline QString ToQString(const char* cp932) { return ToQString(std::string_view(cp932)); }

// The CP932 form of `text`. False when some character has none; `out` is
// then left empty.
bool ToCp932(const QString& text, CDString& out);
// The CP932 form of `text` with every character that has none as '?'.
CDString ToCp932Lossy(const QString& text);

// The text of a string table entry.
QString MessageText(unsigned id);

// The CP932 path of a file chosen in a file dialog (a local path). False
// when its name cannot be held in CP932.
bool PathToCp932(const QString& localPath, std::string& cp932);
// The local path (for QFile, QFileInfo, QUrl) of a CP932 path.
QString PathFromCp932(std::string_view cp932);
