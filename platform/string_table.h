// The program's message and caption texts, looked up by their numeric ids.
// Texts are stored as UTF-8 in the source; CDString::LoadString gives CP932.
#pragma once

namespace platform {

// The UTF-8 text of a string id, or nullptr when the id has no text.
const char* StringTableText(unsigned id);

}  // namespace platform
