// The result list's font as the settings keep it: the font
// from lfHeight (its size in pixels, the sign ignored) and lfFaceName,
// falling back to the system's Japanese sans-serif font when that face is
// not installed.
#pragma once

#include <QFont>

class COptions;

QFont ListFontFromSettings(const COptions& options);
// Stores size, pitch and face of `font` into the lf* settings. False, with
// the settings unchanged, when the face name has no CP932 form.
bool StoreListFont(const QFont& font, COptions& options);

// A family that draws Japanese text, sans-serif where there is one.
QString JapaneseSansFamily();
