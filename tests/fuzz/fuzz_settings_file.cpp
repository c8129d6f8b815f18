// A user's settings file of any bytes over the installed record: each of its
// setting lines either sets a field or is a wrong line, the first ten wrong
// ones named in a warning each and the rest counted in one more; no warning
// holds a control character; every field of the result holds a value the
// calculator takes, and the settings as amortacfg shows them read back as
// the same record.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "calc/shared/settings.h"
#include "settings/files.h"
#include "settings/text.h"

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
    const std::size_t wrong = settings_lines(text).size() - names.size();
    check(warnings.size() == (wrong > MOST_LINE_WARNINGS ? MOST_LINE_WARNINGS + 1 : wrong));
    for (const std::string& warning : warnings)
        for (const char c : warning) check(static_cast<unsigned char>(c) >= ' ' && c != 0x7F);
    std::string why;
    check(check_settings(record, why) == 0);

    InstalledSettings again = read_installed_settings();
    check(apply_settings_text(again, describe_settings(record), "shown").empty());
    check(std::memcmp(&again, &record, sizeof record) == 0);
    return 0;
}
