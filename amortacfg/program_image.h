// A program file held in memory with the calculator's one installed-settings
// record in it.
//
// amortacfg's convention, here as in user_file.h: an operation returns 0,
// or 1 with the message for the user in its why, and writes nothing; main
// writes the output, the warnings and the message, and returns the exit
// status.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "settings/record.h"

inline constexpr std::string_view SETTINGS_MARKER = "Qox@#$%";
inline constexpr std::size_t RECORD_SIZE = sizeof(InstalledSettings);

struct ProgramImage {
    std::string bytes;
    std::size_t record_at = 0;  // where the marker begins
    unsigned mode = 0;          // permission bits of the file read
};

// Reads the file at path and finds its record. Returns 0, or 1 with why
// saying what is wrong. The file is taken for the calculator only when the
// marker occurs in it exactly once, every field of the record after it
// holds a value the calculator takes, and SETTINGS_OWNER follows the
// record, and the file is a whole executable, as long as its own headers
// say (check_whole_program); anything else holding the marker (another
// program, a text, a copy cut short) is refused.
int load_image(const std::string& path, ProgramImage& image, std::string& why);

InstalledSettings image_record(const ProgramImage& image);

// Puts record into the image. Returns 0; a record the image could not be
// read with again (one holding the marker a second time) is refused with 1
// and why, and the image is unchanged.
int set_image_record(ProgramImage& image, const InstalledSettings& record, std::string& why);

// Writes the image to path with the mode it was read with, through a
// temporary file in the same directory renamed over path, so a failure
// leaves the old file whole. A symbolic link is followed: the file it names
// is replaced and the link stays. Returns 0, or 1 with why.
int save_image(const ProgramImage& image, const std::string& path, std::string& why);
