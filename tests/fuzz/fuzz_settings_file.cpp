// A user's settings file of any bytes over the installed record: each of its
// setting lines either sets a field or gives one warning, every field of the
// result holds a value the calculator takes, and the settings as amortacfg
// shows them read back as the same record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/settings.h"
#include "calc/settings_text.h"
#include "calc/user_settings.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    InstalledSettings record = read_installed_settings();
    std::vector<std::string> names;
    const std::vector<std::string> warnings = apply_settings_text(record, text, "settings", &names);
    check(names.size() + warnings.size() == settings_lines(text).size());
    std::string why;
    check(check_settings(record, why) == 0);

    InstalledSettings again = read_installed_settings();
    check(apply_settings_text(again, describe_settings(record), "shown").empty());
    check(std::memcmp(&again, &record, sizeof record) == 0);
    return 0;
}
