// A fresh directory for a test's files, removed with what it holds.
#pragma once
#include <string>

struct TempDir {
    std::string path;
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    std::string file(const std::string& name) const { return path + "/" + name; }
};

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::string& path);
bool file_exists(const std::string& path);
// Writes text to path and makes it executable: a stand-in program.
void write_script(const std::string& path, const std::string& text);
