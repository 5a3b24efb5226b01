/*
 * Turns the stored face, height and pitch into the list's QFont and writes a chosen font back into
 * the same three options. Both directions work in pixels, and a missing face is replaced by an
 * installed Japanese family.
 */
#include "app/list_font.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <cmath>
#include <cstdlib>

#include "settings/options.h"
#include "widgets/qt_text.h"

namespace {

constexpr int kDefaultPixelSize = 13;
constexpr int kFixedPitch = 1;
constexpr int kVariablePitch = 2;
constexpr int kPitchMask = 0x0F;

int PixelSizeOf(const QFont& font) {
    // A font set in points reports -1 here and is converted by the screen's resolution: 10 points
    // at 96 dpi are 13.33, rounded to 13 pixels.
    if (font.pixelSize() > 0) {
        return font.pixelSize();
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    return static_cast<int>(std::lround(font.pointSizeF() * dpi / 72.0));
}

bool LooksSansSerif(const QString& family) {
    return family.contains(QLatin1String("Gothic"), Qt::CaseInsensitive) ||
           family.contains(QString::fromUtf8("ゴシック")) ||
           family.contains(QLatin1String("Sans"), Qt::CaseInsensitive);
}

}  // namespace

QString JapaneseSansFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : families) {
        if (LooksSansSerif(family)) {
            return family;
        }
    }
    // No name looks sans serif: any Japanese family will do, or else the application's default.
    return families.isEmpty() ? QFont().family() : families.front();
}

QFont ListFontFromSettings(const COptions& options) {
    QString family = ToQString(options.lfFaceName);
    if (family.isEmpty() || !QFontDatabase::hasFamily(family)) {
        family = JapaneseSansFamily();
    }
    QFont font(family);
    // The sign is dropped, so -16 and 16 both give 16 pixels; 0 takes the default.
    const int height = std::abs(options.lfHeight);
    font.setPixelSize(height > 0 ? height : kDefaultPixelSize);
    font.setWeight(QFont::Normal);
    font.setFixedPitch((options.lfPitchAndFamily & kPitchMask) == kFixedPitch);
    return font;
}

bool StoreListFont(const QFont& font, COptions& options) {
    CDString face;
    // Tested before anything is written, so a family name that CP932 cannot hold leaves the
    // options unchanged.
    if (!ToCp932(QFontInfo(font).family(), face) || face.IsEmpty()) {
        return false;
    }
    options.lfHeight = -PixelSizeOf(font);
    // Only the low four bits change: 0x31 becomes 0x32 for a variable pitch font.
    options.lfPitchAndFamily =
        (options.lfPitchAndFamily & ~kPitchMask) | (QFontInfo(font).fixedPitch() ? kFixedPitch : kVariablePitch);
    options.lfFaceName = face;
    return true;
}
