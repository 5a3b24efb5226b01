// pelmor: the desktop program. `pelmor [TAGFILE]` opens that tag file.
#include <QApplication>

#include "app/pelmor_app.h"
#include "platform/local_time.h"
#include "platform/memory_arenas.h"

int main(int argc, char* argv[]) {
    platform::KeepSystemTimeZone();
    platform::ShareMemoryArenas();
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PelMor"));
    QApplication::setDesktopFileName(QStringLiteral("pelmor"));
    // Declared after the QApplication, so it is destroyed first, while the application object
    // still exists.
    CPelMorApp pelmor;
    QStringList arguments = QApplication::arguments();
    // Drops the program name, so Start() sees only the arguments after it.
    arguments.removeFirst();
    // A failed start skips both the event loop and Shutdown().
    if (!pelmor.Start(arguments)) {
        return 1;
    }
    const int status = QApplication::exec();
    pelmor.Shutdown();
    return status;
}
