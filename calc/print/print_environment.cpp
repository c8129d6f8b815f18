#include "calc/print/print_environment.h"

#include <climits>
#include <cstdlib>

namespace {

const char* const PORT_VARIABLES[PRINTER_PORTS] = {"AMORTA_LPT1", "AMORTA_LPT2", "AMORTA_LPT3"};
constexpr int DEFAULT_STALL_SECONDS = 30;
constexpr long MAX_STALL_SECONDS = INT_MAX / 1000;

}  // namespace

PrinterTarget printer_target(int port) {
    if (port < 1 || port > PRINTER_PORTS) return {PrinterKind::none, ""};
    const char* value = std::getenv(PORT_VARIABLES[port - 1]);
    if (!value || !*value) return port == 1 ? PrinterTarget{PrinterKind::spooler, ""} : PrinterTarget{PrinterKind::none, ""};
    if (value[0] == '/') return {PrinterKind::device, value};
    return {PrinterKind::spooler, value};
}

const char* printer_setting(int port) {
    return port >= 1 && port <= PRINTER_PORTS ? PORT_VARIABLES[port - 1] : "";
}

int report_stall_ms() {
    const char* value = std::getenv("AMORTA_PRINT_TIMEOUT");
    long seconds = DEFAULT_STALL_SECONDS;
    if (value && *value) {
        char* end = nullptr;
        const long given = std::strtol(value, &end, 10);
        if (*end == '\0' && given >= 1) seconds = given < MAX_STALL_SECONDS ? given : MAX_STALL_SECONDS;
    }
    return static_cast<int>(seconds * 1000);
}
