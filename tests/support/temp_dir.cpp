/*
 * Makes a uniquely named directory under the system's temporary path, writes and reads files in
 * binary so that bytes stay as they are, and deletes the whole tree when the object goes.
 */
#include "support/temp_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "amorta-test-XXXXXX").string();
    // mkdtemp fills in the X's within the string itself, so pattern holds the real name
    // afterwards.
    if (!mkdtemp(pattern.data())) std::abort();
    path = pattern;
}

TempDir::~TempDir() {
    // With an error_code a failed removal is dropped instead of thrown out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string TempDir::write(const std::string& name, std::string_view bytes) const {
    const std::string f = file(name);
    std::ofstream(f, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return f;
}

std::string TempDir::write(const std::string& name, const std::vector<uint8_t>& bytes) const {
    return write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

void write_script(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    chmod(path.c_str(), 0755);
}
