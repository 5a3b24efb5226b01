// Qt's own Japanese texts (standard buttons, the file, folder, font and
// colour dialogs): the program's texts are Japanese whatever the locale,
// so Qt's must be too.
#pragma once

// Installs Qt's Japanese translation once per process. False when the
// translation file is not installed (Qt then speaks English).
bool InstallQtJapanese();
