// A fresh directory for a test's files, removed with what it holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
    // Writes bytes to the file name inside the directory; returns its path.
    std::string write(const std::string& name, std::string_view bytes) const;
    std::string write(const std::string& name, const std::vector<uint8_t>& bytes) const;
};

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Writes text to path and makes it executable: a stand-in program.
void write_script(const std::string& path, const std::string& text);
