// Starting a program that runs on its own (an editor, a document viewer):
// an argument vector, never a shell. The interface lets tests and the
// rules above it run without starting anything real.
#pragma once

#include <string>
#include <vector>

namespace platform {

class IProgramLauncher {
public:
    virtual ~IProgramLauncher() = default;
    // Starts argv[0] (looked up on PATH when it holds no '/') with `argv`
    // as its argument vector, in the folder `workDir` (the current folder
    // when empty). True when the program is running; false, with errno
    // set, when it cannot be started (missing, not executable, the folder
    // missing, no resources).
    virtual bool Start(const std::vector<std::string>& argv, const std::string& workDir) = 0;
};

// Starts with posix_spawnp in a session of its own, standard input from
// the null device, no descriptor but 0, 1 and 2 inherited, every signal at
// its default. A thread waits for the program's end so that no finished
// program is left behind as a zombie.
class CSpawnLauncher final : public IProgramLauncher {
public:
    bool Start(const std::vector<std::string>& argv, const std::string& workDir) override;
};

}  // namespace platform
