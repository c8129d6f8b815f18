// Files the programs read. Only regular files are opened, and opening never
// waits: a FIFO or a device given as a file is refused at once.
#pragma once

#include <cstdio>
#include <string>

// 0 when path is a regular file this process may read; else the errno value
// saying why not: EISDIR for a directory, EINVAL for anything else that is
// not a regular file (a FIFO, a device), or what the system answered.
int readable_regular_file(const char* path);

// Opens path for reading ("rb") when readable_regular_file allows it, without
// waiting on the way; 0 with *file set, else the errno value.
int open_regular_file(const char* path, std::FILE** file);

// Why an operation failed, in words: for the EINVAL of the two above "not a
// regular file", else the system's words ("No such file or directory").
std::string error_text(int err);
