// Critical errors: a box with the cause and the choices Abort, Retry,
// Ignore and Cancel. On this system they are the failed writes of the
// program's output; critical_cause maps the system's error onto the codes.
#pragma once

// Critical-error codes, the index of the message table (0 to 12).
inline constexpr int CRIT_WRITE_PROTECTED = 0;
inline constexpr int CRIT_WRITE_FAULT = 10;   // "Printer Error", or "Disk Write Error" on a disk
inline constexpr int CRIT_GENERAL_FAILURE = 12;

// Bit of the device word: the failing device is not a disk.
inline constexpr unsigned CRIT_NOT_DISK = 0x8000;

// Answers of criterr. Abort never returns.
inline constexpr int CRIT_IGNORE = 0;
inline constexpr int CRIT_RETRY = 1;
inline constexpr int CRIT_FAIL = 3;

// Exit status of the program after Abort.
inline constexpr int CRIT_ABORT_STATUS = 2;

struct CritCause {
    int code;
    unsigned devinfo;
};

// A failed write's error number as a critical error: a read-only file
// system is a write-protected disk, a full disk a disk write error, any
// failure of a printer a printer error, anything else a general failure.
CritCause critical_cause(int error, bool printer);

// The box's text for a code; codes beyond the table read as a general failure.
const char* criterr_message(int code, unsigned devinfo);

// Shows the box over the whole screen and waits for the answer: Retry and
// Ignore come back as CRIT_RETRY and CRIT_IGNORE with the screen as it was.
// Cancel sets lastkey to 27 and returns CRIT_FAIL; while lastkey stays 27,
// every further call returns CRIT_FAIL at once, without a box. Abort clears
// the screen, writes "Program Aborted." and ends the program with
// CRIT_ABORT_STATUS, the terminal restored and the text left visible.
int criterr(int errcode, unsigned devinfo);

// The box opens with Abort highlighted again.
void criterr_reset();
