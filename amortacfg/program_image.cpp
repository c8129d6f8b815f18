#include "amortacfg/program_image.h"

#include <cstring>

#include "amortacfg/program_extent.h"
#include "platform/file_output.h"
#include "platform/files.h"
#include "settings/text.h"

namespace {

const std::string NOT_THE_CALCULATOR = "not an AMORTA calculator: ";

std::size_t marker_count(const std::string& bytes, std::size_t& first) {
    std::size_t count = 0;
    for (std::size_t at = bytes.find(SETTINGS_MARKER); at != std::string::npos;
         at = bytes.find(SETTINGS_MARKER, at + 1)) {
        if (count++ == 0) first = at;
    }
    return count;
}

// 0 when the bytes hold the calculator's record, else 1 with what is wrong.
int find_record(const std::string& bytes, std::size_t& record_at, std::string& why) {
    const std::size_t count = marker_count(bytes, record_at);
    if (count == 0) why = NOT_THE_CALCULATOR + "no installed-settings record (its marker is not in the file)";
    else if (count > 1)
        why = "the installed-settings marker occurs " + std::to_string(count) + " times; it must occur exactly once";
    else if (bytes.size() - record_at < RECORD_SIZE)
        why = NOT_THE_CALCULATOR + "the file ends inside its installed-settings record";
    if (!why.empty()) return 1;
    InstalledSettings record;
    std::memcpy(&record, bytes.data() + record_at, RECORD_SIZE);
    if (std::string bad; check_settings(record, bad) != 0)
        why = NOT_THE_CALCULATOR + "what follows its settings marker is no settings record (" + bad + ")";
    else if (bytes.compare(record_at + RECORD_SIZE, sizeof SETTINGS_OWNER, SETTINGS_OWNER, sizeof SETTINGS_OWNER) != 0)
        why = NOT_THE_CALCULATOR + "its settings record is not the calculator's";
    return why.empty() ? 0 : 1;
}

}  // namespace

int load_image(const std::string& path, ProgramImage& image, std::string& why) {
    std::string problem;
    if (const int code = read_regular_file(path, image.bytes, image.mode); code != 0)
        problem = file_error_text(code);
    else if (find_record(image.bytes, image.record_at, problem) == 0 && check_whole_program(image.bytes, problem) == 0)
        return 0;
    why = path + ": " + problem;
    return 1;
}

InstalledSettings image_record(const ProgramImage& image) {
    InstalledSettings record;
    std::memcpy(&record, image.bytes.data() + image.record_at, RECORD_SIZE);
    return record;
}

int set_image_record(ProgramImage& image, const InstalledSettings& record, std::string& why) {
    const InstalledSettings before = image_record(image);
    std::memcpy(image.bytes.data() + image.record_at, &record, RECORD_SIZE);
    std::size_t found = 0;
    if (marker_count(image.bytes, found) == 1) return 0;
    std::memcpy(image.bytes.data() + image.record_at, &before, RECORD_SIZE);
    why = "the program would hold the installed-settings marker " + std::string(SETTINGS_MARKER) +
          " a second time and could not be read again";
    return 1;
}

int save_image(const ProgramImage& image, const std::string& path, std::string& why) {
    const int code = write_whole_file(path.c_str(), image.bytes.data(), image.bytes.size(), static_cast<int>(image.mode));
    if (code == 0) return 0;
    why = path + ": " + file_error_text(code);
    return 1;
}
