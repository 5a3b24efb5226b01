// A RAR archive (the format of versions 2.9 to 4) of stored members, written
// byte by byte: no free program writes RAR archives.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "archive_fixtures.h"

// Member names are stored as given (use '\' between folders, as RAR does).
void WriteStoredRar(const std::filesystem::path& file, const std::vector<FixtureMember>& members);
