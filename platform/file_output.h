// Writing a whole file by name without ever leaving it half written and
// without removing anything that was not made here.
#pragma once

#include <cstddef>
#include <string>

// The mode argument of write_whole_file that keeps the old file's
// permission bits (a new file gets 0666 less the umask).
inline constexpr int KEEP_MODE = -1;

// Writes data as the whole content of the file path names.
// - A regular file (also one reached through symbolic links, which stay as
//   they are) and a name that does not exist yet: the data goes into a new
//   temporary file in the same directory, which is renamed over the name
//   once it is complete. The old file stays whole until then and keeps its
//   owner where the caller may give it; the new one gets mode, or with
//   KEEP_MODE the old one's permissions. On failure only the temporary file
//   is removed.
// - Anything else (a device, a FIFO, a terminal, /dev/stdout and the other
//   names of open descriptors): opened and written directly, never removed.
// Returns 0, or the errno value of the step that failed.
int write_whole_file(const char* path, const void* data, std::size_t size, int mode = KEEP_MODE);

// A file written in parts in the place of path, by the same rules as
// write_whole_file: begin_file_replacement opens fd on a temporary file
// beside path (temp names it), or on path itself when that is a device, a
// FIFO or an open descriptor's name (temp is empty); the caller writes to
// fd, then finish_file_replacement syncs, closes and renames it over path,
// or abandon_file_replacement closes it and removes the temporary file.
struct FileReplacement {
    int fd = -1;
    std::string path;  // the file written in the end, symbolic links followed
    std::string temp;
};
// Returns 0 with file open, else the errno value of the step that failed.
int begin_file_replacement(const char* path, FileReplacement& file, int mode = KEEP_MODE);
// Returns 0, or the errno value of the step that failed (the temporary file
// is then removed).
int finish_file_replacement(FileReplacement& file);
void abandon_file_replacement(FileReplacement& file);
