// The program's CP932 text shown in Qt widgets and taken back from them.
#pragma once

#include <QString>
#include <string_view>

#include "text/dstring.h"

// Bytes without a Unicode form are shown as U+FFFD.
QString QStringFromCp932(std::string_view cp932);
inline QString QStringFromCp932(const CDString& cp932) { return QStringFromCp932(cp932.View()); }

// Characters without a CP932 form become '?'.
CDString Cp932FromQString(const QString& text);
