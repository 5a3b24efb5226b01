// The system's reason for a failure, as a text for logs and messages.
#pragma once

#include <string>

namespace platform {

// Not a system error number: the entry exists but is not a regular file
// (a FIFO, socket, device or folder where a file was expected).
inline constexpr int kErrNotRegularFile = -1;

// The system's wording for the error number `error` ("Permission denied"),
// in ASCII whatever the locale, so that it can go into CP932 text as it
// is. kErrNotRegularFile gives "Not a regular file"; an unknown number
// gives "Error N".
std::string SystemErrorText(int error);

}  // namespace platform
