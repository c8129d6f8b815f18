// A program file held in memory with its one installed-settings record.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "amortacfg/settings_record.h"

struct ProgramImage {
    std::string bytes;
    std::size_t record_at = 0;  // where the marker begins
    mode_t mode = 0;            // permission bits of the file read
};

// Reads the file at path and finds its record. Returns "" when done, else a
// message. A file without the marker, or with it more than once, is refused:
// the record could not be told apart.
std::string load_image(const std::string& path, ProgramImage& image);

RecordBytes image_record(const ProgramImage& image);
void set_image_record(ProgramImage& image, const RecordBytes& record);

// Writes the image to path with the mode it was read with, through a
// temporary file in the same directory renamed over path, so a failure
// leaves the old file whole. A symbolic link is followed: the file it names
// is replaced and the link stays. Returns "" when done, else a message.
std::string save_image(const ProgramImage& image, const std::string& path);
