/*
 * Locates the installed help page and hands it to the desktop, checking one condition after
 * another so that each failure gets its own message and ends the attempt.
 */
#include "app/help_page.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "opening/desktop_associations.h"
#include "widgets/message_box.h"

QString FindHelpPage() {
    const QDir programDir(QCoreApplication::applicationDirPath());
    // The path climbs out of the executable's directory; canonicalFilePath then removes the ".."
    // and resolves symbolic links, so messages show the real location. A directory of that name
    // does not count as the page.
    const QFileInfo page(programDir.filePath(QStringLiteral("../share/pelmor/") + QLatin1String(kHelpPageName)));
    return page.isFile() ? page.canonicalFilePath() : QString();
}

void ShowHelpPage(QWidget* parent, IDesktopAssociations& associations) {
    const QString page = FindHelpPage();
    if (page.isEmpty()) {
        ShowStyledMessage(parent, QString::fromUtf8("ﾍﾙﾌﾟﾌｧｲﾙが見つかりません。"), kMbOk | kMbIconExclamation);
        return;
    }
    // The launcher reports success as soon as it starts, browser or not.
    CDesktopEntry browser;
    // Only the result matters; the entry filled in is not used.
    if (!associations.DefaultApplication("text/html", browser)) {
        ShowStyledMessage(parent, QString::fromUtf8("ﾍﾙﾌﾟを表示するﾌﾞﾗｳｻﾞがありません。\n%1").arg(page),
                          kMbOk | kMbIconExclamation);
        return;
    }
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(page))) {
        ShowStyledMessage(parent, QString::fromUtf8("ﾍﾙﾌﾟを表示できません。\n%1").arg(page),
                          kMbOk | kMbIconExclamation);
    }
}
