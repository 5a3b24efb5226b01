// The result list's font from the settings lfHeight and lfFaceName.
#pragma once

#include <QFont>

class COptions;

// The size is |lfHeight| pixels (0 keeps the default size). When the face
// lfFaceName is not installed, the system's Japanese sans-serif face is
// used.
QFont ListFontFromSettings(const COptions& options);
