// What opening documents needs from the system: starting programs, the
// desktop's associations and the environment ($PATH, $VISUAL, $EDITOR,
// $TERMINAL, the XDG folders). The program passes the real ones; tests
// pass fakes or a prepared environment.
#pragma once

#include "opening/desktop_associations.h"
#include "platform/profile_dir.h"
#include "platform/program_launcher.h"

struct COpeningServices {
    platform::IProgramLauncher& launcher;
    IDesktopAssociations& associations;
    platform::EnvLookup env;
};
