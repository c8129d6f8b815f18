#include "platform/critical_cause.h"

#include <cerrno>

CritCause critical_cause(int error, bool printer) {
    if (printer) return {CRIT_WRITE_FAULT, CRIT_NOT_DISK};
    switch (error) {
    case EROFS: return {CRIT_WRITE_PROTECTED, 0};
    case ENOSPC: case EDQUOT: case EFBIG: return {CRIT_WRITE_FAULT, 0};
    default: return {CRIT_GENERAL_FAILURE, 0};
    }
}

CritCause stall_cause(bool printer) {
    return printer ? CritCause{CRIT_WRITE_FAULT, CRIT_NOT_DISK} : CritCause{CRIT_NOT_READY, 0};
}
