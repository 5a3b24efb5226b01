// The text editor, tried in this order:
//   1. the editor setting (Editer), when it is set: that program, whether
//      or not it can start (a wrong setting shows as a start that fails);
//   2. the desktop's default application for text/plain;
//   3. $VISUAL, then $EDITOR, inside the desktop's terminal emulator (they
//      name terminal programs; skipped when there is no terminal);
//   4. xdg-open, which hands a document to whatever the desktop opens it
//      with (only when there is a document).
#pragma once

#include "opening/opening_services.h"
#include "opening/program_command.h"
#include "text/dstring.h"

// False when no editor can be had, or the setting is set but cannot be
// read as a command line.
bool ChooseEditor(const CDString& setting, bool forDocument, COpeningServices& services, CProgram& program);
