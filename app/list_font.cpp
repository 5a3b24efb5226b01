#include "app/list_font.h"

#include <QFontDatabase>
#include <QStringList>
#include <cstdlib>

#include "app/cp932_qstring.h"
#include "app/settings/options.h"

namespace {

// A sans-serif face that draws Japanese: a Gothic face when there is one.
QString JapaneseSansFamily() {
    const QStringList families = QFontDatabase::families(QFontDatabase::Japanese);
    for (const QString& family : families) {
        if (family.contains(QStringLiteral("Gothic"), Qt::CaseInsensitive) ||
            family.contains(QStringLiteral("ゴシック"))) {
            return family;
        }
    }
    for (const QString& family : families) {
        if (family.contains(QStringLiteral("Sans"), Qt::CaseInsensitive)) {
            return family;
        }
    }
    return families.isEmpty() ? QString() : families.first();
}

}  // namespace

QFont ListFontFromSettings(const COptions& options) {
    QFont font;
    const QString face = QStringFromCp932(options.lfFaceName);
    if (!face.isEmpty() && QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    } else {
        font.setFamily(JapaneseSansFamily());
        font.setStyleHint(QFont::SansSerif);
    }
    font.setWeight(QFont::Normal);
    if (options.lfHeight != 0) {
        font.setPixelSize(std::abs(options.lfHeight));
    }
    return font;
}
