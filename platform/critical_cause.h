// A failed write to a report's destination in the terms of the PC's
// critical errors: the code that picks the message of the critical-error
// box, and the device word whose bit 15 says the device is not a disk.
#pragma once

// Critical-error codes, the index of the box's message table (0 to 12).
inline constexpr int CRIT_WRITE_PROTECTED = 0;
inline constexpr int CRIT_NOT_READY = 2;      // "Drive not Ready"
inline constexpr int CRIT_WRITE_FAULT = 10;   // "Printer Error", or "Disk Write Error" on a disk
inline constexpr int CRIT_GENERAL_FAILURE = 12;

// Bit of the device word: the failing device is not a disk.
inline constexpr unsigned CRIT_NOT_DISK = 0x8000;

struct CritCause {
    int code;
    unsigned devinfo;
};

// An errno value as a critical error: any failure of a printer is a printer
// error; on a file, a read-only file system is a write-protected disk, a
// full disk or quota a disk write error, anything else a general failure.
CritCause critical_cause(int error, bool printer);

// A destination that takes nothing for too long: a printer error, or on a
// file a drive that is not ready.
CritCause stall_cause(bool printer);
