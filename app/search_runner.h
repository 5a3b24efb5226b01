// How the application object starts a search: the Zelk command prepares
// the run from the confirmed search condition, and the run itself is
// carried out at the next idle moment on the user-interface thread, its
// message pump keeping the window live. The search session provides it.
#pragma once

class ISearchRunner {
public:
    virtual ~ISearchRunner() = default;
    // Sets the run up from the program's search condition and settings.
    // False when the search cannot start (the caller then ends it).
    virtual bool Prepare() = 0;
    // Runs the prepared search to its end: log header, walk, summary.
    virtual void Run() = 0;
};
