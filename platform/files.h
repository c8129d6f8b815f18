// Files read, and directories made: a program image and a settings file
// read, a help file opened. Only regular files are read, and opening one
// never waits on a named pipe or a device. Each operation returns 0, or the
// errno value saying why it failed. Writing a file: file_output.h.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

// The value an operation returns for a path that names something other than
// a regular file (a directory, a named pipe, a device): a code of its own,
// above every errno value, so that no failure of the system reads as it.
inline constexpr int NOT_A_REGULAR_FILE = 4096;

// What a failure code means, for a message: "not a regular file" or the
// system's text.
std::string file_error_text(int code);

// Whether a failure code says that nothing is at the path (it, or a
// directory on the way to it, does not exist).
bool missing_file(int code);

// Reads the whole regular file at path into bytes, its permission bits into
// mode. Never waits on a named pipe or a device: those are refused.
int read_regular_file(const std::string& path, std::string& bytes, unsigned& mode);

// 0 when path is a regular file this process may use as how asks
// (access(2)'s R_OK, X_OK...), else why not.
int regular_file_access(const char* path, int how);
// regular_file_access for reading.
int readable_regular_file(const char* path);

// Opens the regular file at path for reading as a stream ("rb"): 0 with
// *file set, else why not (*file then null).
int open_regular_file(const char* path, std::FILE** file);

// The names of what the directory at path holds ("." and ".." left out),
// in the order the system lists them, into names: 0, or why not.
int directory_names(const std::string& path, std::vector<std::string>& names);

// The directory a path names its file in ("." for a bare name, "/" for one
// at the root), and the name after its last '/'.
std::string path_directory(const std::string& path);
std::string path_base(const std::string& path);

// Makes the directory at path and any missing directories above it, each
// with mode whatever the umask: by default for its owner alone. An existing
// directory is fine, and keeps its mode.
int make_directories(const std::string& path, unsigned mode = 0700);
