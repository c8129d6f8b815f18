#include "platform/output_kind.h"

#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

OutputKind standard_output_kind() {
    OutputKind k;
    k.terminal = ::isatty(STDOUT_FILENO) == 1;
    if (k.terminal) {
        winsize ws{};
        if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) {
            k.cols = ws.ws_col;
            k.rows = ws.ws_row;
        }
    }
    const char* now = std::setlocale(LC_CTYPE, nullptr);
    if (!now || std::strcmp(now, "C") == 0 || std::strcmp(now, "POSIX") == 0) std::setlocale(LC_CTYPE, "");
    const char* set = nl_langinfo(CODESET);
    k.utf8 = set && (strcasecmp(set, "UTF-8") == 0 || strcasecmp(set, "utf8") == 0);
    const char* no_color = std::getenv("NO_COLOR");
    k.no_color = no_color && *no_color;
    return k;
}
