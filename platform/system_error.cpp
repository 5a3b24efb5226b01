#include "platform/system_error.h"

#include <cstring>

namespace platform {

std::string SystemErrorText(int error) {
    if (error == kErrNotRegularFile) return "Not a regular file";
    // The untranslated description: a translated one would be in the
    // locale's encoding, not CP932.
    if (const char* text = strerrordesc_np(error)) return text;
    return "Error " + std::to_string(error);
}

}  // namespace platform
