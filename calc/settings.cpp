#include "calc/settings.h"

#include <array>
#include <cstddef>

namespace {

using OwnerBytes = std::array<char, sizeof SETTINGS_OWNER>;

constexpr OwnerBytes owner_bytes() {
    OwnerBytes bytes{};
    for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = SETTINGS_OWNER[k];
    return bytes;
}

// The record as it lies in the image, its owner's bytes right after it.
struct SettingsImage {
    InstalledSettings settings;
    OwnerBytes owner;
};
static_assert(offsetof(SettingsImage, owner) == sizeof(InstalledSettings), "the owner follows the record at once");

// Kept even when unreferenced, so the marker is always in the image.
[[gnu::used]] SettingsImage settings_image = {
    {
        {'Q', 'o', 'x', '@', '#', '$', '%'},
        5, 'S', 'L', 'Y', 23, 66,
        "LPT1                    ",
        'N',
    },
    owner_bytes(),
};

}  // namespace

InstalledSettings& installed_settings = settings_image.settings;

InstalledSettings read_installed_settings() {
    InstalledSettings copy{};
    const volatile unsigned char* from = reinterpret_cast<const volatile unsigned char*>(&installed_settings);
    unsigned char* to = reinterpret_cast<unsigned char*>(&copy);
    for (std::size_t k = 0; k < sizeof copy; ++k) to[k] = from[k];
    copy.print_destination[DESTINATION_WIDTH] = '\0';
    return copy;
}

namespace {

const InstalledSettings start_settings = read_installed_settings();

}  // namespace

void settings_reset() { installed_settings = start_settings; }

int fold_video_choice(uint8_t choice) {
    switch (choice) {
    case 0: case 1: case 2: return choice;
    case 3: return -3;
    case 4: return -1;
    default: return -2;
    }
}
