// How code below the application shell reports a message that can arise
// while a search runs (the shell's RunMessage): while a search is running
// the text always goes into the search log and the message box is left out
// when the user asked for no error boxes; outside a search the box is shown
// and nothing is logged. It also lets the user interface take its events
// during long work (the shell's PumpMessages). The shell implements it;
// tests use a recorder.
#pragma once

class CDString;

// Message box styles and answers, with the values the dialogs use.
enum : unsigned {
    kMbOk = 0x00,
    kMbAbortRetryIgnore = 0x02,
    kMbIconExclamation = 0x30,
    kMbIconInformation = 0x40,
};
enum : int {
    kIdOk = 1,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
};

class IRunMessageSink {
public:
    virtual ~IRunMessageSink() = default;
    // `id` is a string table id; returns the box's answer (kIdOk when no
    // box was shown).
    virtual int RunMessage(unsigned id, unsigned style, bool beep) = 0;
    // A message the user must see even where a run's messages go only to
    // the log: the text of `id` is logged (during a run) and shown in a box
    // followed by `detail`.
    virtual int RunNotice(unsigned id, const CDString& detail, unsigned style) = 0;
    // Lets the user interface take pending events; true when the run must
    // stop.
    virtual bool PumpMessages() = 0;
};
