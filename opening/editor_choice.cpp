/*
 * Picks the program for editing text, trying the sources in a fixed order and stopping at the
 * first that gives one. A setting that is not empty ends the search even when it cannot be parsed,
 * so another editor never hides the mistake.
 */
#include "opening/editor_choice.h"

namespace {

constexpr const char* kTextType = "text/plain";

// False for an unset variable too, which lets the caller try the next one.
bool TerminalEditor(const char* variable, COpeningServices& services, CProgram& program) {
    const char* command = services.env(variable);
    return command != nullptr && ProgramFromCommand(command, true, program);
}

}  // namespace

bool ChooseEditor(const CDString& setting, bool forDocument, COpeningServices& services, CProgram& program) {
    if (!setting.IsEmpty()) {
        return ProgramFromSetting(setting, program);
    }
    CDesktopEntry entry;
    if (services.associations.DefaultApplication(kTextType, entry)) {
        program = ProgramFromDesktop(entry);
        return true;
    }
    if (!TerminalWords(services.env).empty() &&
        (TerminalEditor("VISUAL", services, program) || TerminalEditor("EDITOR", services, program))) {
        return true;
    }
    if (forDocument) {
        return ProgramFromCommand("xdg-open", false, program);
    }
    return false;
}
